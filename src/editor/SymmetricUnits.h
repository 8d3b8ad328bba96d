#pragma once

// Units under the map's symmetry: where the images of a placement go and for which player, and
// which units on the map are a unit's counterparts (for deleting and giving).

#include "editor/PlacementRules.h"
#include "terrain/Symmetry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {

class TMapData;

// One place of a symmetric placement. `Offset` counts the parts from the pointer's part
// clockwise (0 for the pointer's own place).
struct TUnitImagePlace {
    int X = 0, Y = 0;
    int Owner = 0;
    int Offset = 0;
};

// The player `offset` places after `player` among the players the map has (those whose
// controller is not "nobody"), or -1 when the map has too few players for the offset. Neutral
// stays neutral.
int ImagePlayer(const TMapData& map, int player, int offset);

// The top-left cell of the image of a unit's footprint, snapped to its type's cell parity.
std::pair<int, int> UnitImageCell(const TMapData& map, const TMapImage& image, int type, int x,
                                  int y);

// The places of a placement of `type` at (x, y) for `player` and of its images, the pointer's
// own first; images that coincide with an earlier place are left out. A start location's image
// goes to the next player (the offset), images beyond the map's players are left out; other
// units keep the owner.
std::vector<TUnitImagePlace> UnitImagePlaces(const TMapData& map, TSymmetry symmetry, int type,
                                             int x, int y, int player);

// The first place the placement rules refuse (with the other places counted as units already
// there), or none.
struct TImageRefusal {
    TPlacementRefusal Refusal = TPlacementRefusal::None;
    int X = 0, Y = 0;
};
TImageRefusal CheckImagePlaces(const TMapData& map, const TPlacementOptions& options, int type,
                               const std::vector<TUnitImagePlace>& places);

// The units standing where the images of unit `index` would, of its type, with their offsets.
struct TCounterpart {
    std::size_t Index = 0;
    int Offset = 0;
};
std::vector<TCounterpart> UnitCounterparts(const TMapData& map, TSymmetry symmetry,
                                           std::size_t index);

// For every cell at once, row by row: 1 where CheckImagePlaces finds no refusal for the places of a
// placement at the cell (the pointer's own and its images).
std::vector<std::uint8_t> ImagePlacementGrid(const TMapData& map, const TPlacementOptions& options,
                                             TSymmetry symmetry, int type, int player);

} // namespace tarnwick
