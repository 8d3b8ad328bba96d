#pragma once

#include "terrain/TileMatching.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace tarnwick {

class TMapData;

enum class TBrushVariant { Plain, Filler, Random };

// The brush as the main window's toolbar and menus set it.
struct TBrushSettings {
    std::uint16_t Tile = kTileLightGrass; // the current terrain tile (menu or custom brush)
    bool Dark = false;
    TBrushVariant Variant = TBrushVariant::Plain;
    int Size = 1; // 1, 3 or 5
    std::uint8_t Player = 0;
    bool AdjustSurroundings = true; // "Adjust surrounding Terrain when editing"
    bool CustomBrush = false;       // the custom brush is the current tool
};

// One stroke of the terrain brush after another; it remembers the previous cell and tile of
// the stroke and the filler variant between calls.
class TBrushStroke {
public:
    // Paints the footprint around (x, y); returns the changed rectangle for repainting.
    TTileRect Paint(TMapData& map, int x, int y, const TBrushSettings& settings);
    // The mouse was released: the next call starts a new stroke.
    void EndStroke();
    std::uint8_t FillerVariant() const { return fillerVariant_; }

private:
    std::uint16_t ChooseVariant(const TMapData& map, int x, int y, std::uint16_t t,
                                TBrushVariant variant);

    std::optional<std::pair<int, int>> previousCell_;
    std::optional<std::uint16_t> previousTile_;
    std::uint8_t fillerVariant_ = 0;
    bool newStroke_ = true;
};

} // namespace tarnwick
