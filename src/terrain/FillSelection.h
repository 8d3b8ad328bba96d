#pragma once

#include "terrain/BrushStroke.h"
#include "terrain/TileMatching.h"

#include <cstdint>
#include <optional>

namespace tarnwick {

class TMapData;

// What a fill of the terrain selection paints with.
struct TFillBrush {
    TBrushSettings Terrain;                // tile, Light/Dark, Plain/Filler/Random, player, custom
    std::optional<std::uint16_t> Movement; // the movement brush's value when it is the tool
    std::uint8_t RememberedFiller = 0;     // the brush stroke's remembered filler variant
};

// Fills the selection (inclusive corners in either order) with the brush; with `adjustEdges`
// the border is painted with PlaceTile before and after the interior. Returns the changed
// rectangle. Units are the caller's to re-check.
TTileRect FillSelection(TMapData& map, int x1, int y1, int x2, int y2, const TFillBrush& brush,
                        bool adjustEdges);

} // namespace tarnwick
