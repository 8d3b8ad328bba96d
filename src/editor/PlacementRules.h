#pragma once

#include "scenario/PudUnit.h"

#include <cstdint>
#include <vector>

namespace tarnwick {

class TMapData;

// The two options of the Options menu that relax the rules.
struct TPlacementOptions {
    bool AllowIllegalPositions = false; // "Allow placing units at illegal positions"
    bool AllowStacking = false;         // "Allow even placing units on top of each other"
};

// Why a unit may not stand somewhere, as the status bar says it.
enum class TPlacementRefusal {
    None,
    MapEdge,
    EvenCell,
    OddCell,
    NearGoldMine,
    NearTownHall,
    NearOil,
    NearOilBuilding,
    OverUnit,
    OnWater,
    OnLand,
    NotOnCoast,
    NotOnOpenWater,
    Restricted,
    NoFlyers,
    Impassable,
};

// The cells a unit type may stand on: flyers and ships on even ones, oil patches and platforms
// on odd ones (both coordinates), the others anywhere.
enum class TCellParity { Any, Even, Odd };
TCellParity CellParityOf(const TMapData& map, int type);

// "too close to a gold mine", "on water", ...; empty for None.
const char* RefusalText(TPlacementRefusal refusal);

// Whether the terrain alone (whatever units stand there) lets a one-cell land unit, or a ship,
// stand on the cell.
bool LandUnitMayStand(const TMapData& map, int x, int y);
bool ShipMayStand(const TMapData& map, int x, int y);

// The first rule that refuses a unit of `type` with its top-left cell at (x, y), or None.
TPlacementRefusal CheckUnitPosition(const TMapData& map, const TPlacementOptions& options, int type,
                                    int x, int y, const TPudUnit* self, int owner);

// Whether a unit of `type` may stand with its top-left cell at (x, y) for `owner`: map edges,
// coordinate parity, the distance rules, overlaps with the other units and the terrain. `self`
// is the unit being tested when it is already on the map (never compared with itself).
bool IsValidUnitPosition(const TMapData& map, const TPlacementOptions& options, int type, int x,
                         int y, const TPudUnit* self, int owner);

// The same question for every top-left cell of the map at once, for a unit not yet on it: row by
// row, 1 where IsValidUnitPosition holds. Its time grows with the cells plus the units.
std::vector<std::uint8_t> PlacementGrid(const TMapData& map, const TPlacementOptions& options,
                                        int type, int owner);

} // namespace tarnwick
