#pragma once

#include "terrain/TileMatching.h"

#include <cstdint>
#include <vector>

namespace tarnwick {

class TMapData;

// The shape index of a boundary or wall tile turned with the picture: flips and a clockwise
// quarter turn. Tiles below 0x100 are never changed.
enum class TShapeTransform { FlipLeftRight, MirrorTopBottom, Rotate90 };
std::uint16_t TransformTile(std::uint16_t tile, TShapeTransform transform);

// A copied rectangle of terrain: tile numbers, movement values and oil bytes, no units.
class TCopiedArea {
public:
    // Copies the cells between two corners (inclusive, in either order). The corners must lie
    // inside the map.
    TCopiedArea(const TMapData& map, int x1, int y1, int x2, int y2);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint16_t TileAt(int column, int row) const { return mtxm_[Index(column, row)]; }
    std::uint16_t MovementAt(int column, int row) const { return sqm_[Index(column, row)]; }
    std::uint8_t OilAt(int column, int row) const { return oilm_[Index(column, row)]; }

    void Flip(bool leftRight, bool topBottom);
    void Rotate();
    // Writes the copy with its top-left cell at (x, y), which may lie outside the map; with
    // `adjust` the border is first painted so that the terrain around joins. Returns the
    // changed rectangle.
    TTileRect Paste(TMapData& map, int x, int y, bool adjust) const;

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * width_ + column;
    }

    int width_, height_;
    std::vector<std::uint16_t> mtxm_, sqm_;
    std::vector<std::uint8_t> oilm_;
};

// The order in which the border of a rectangle (inclusive corners) is painted by pastes and
// fills: the left column without its top cell, the top row without its right cell, the right
// column without its bottom cell, the bottom row without its left cell; a single cell alone.
std::vector<std::pair<int, int>> BorderCells(int x0, int y0, int x1, int y1);

} // namespace tarnwick
