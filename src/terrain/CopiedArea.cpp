/*
 * Holds a copied rectangle of terrain, with the tile, movement and oil value of each cell in
 * row-major arrays, so it can be flipped, turned a quarter clockwise and pasted back. Each
 * transform rebuilds the three arrays and runs every tile through TransformTile, which rewrites
 * the shape bits of boundary and wall tiles so their corners or connected sides follow the moved
 * picture; movement and oil values move unchanged. Paste clips the copy to the map and, when
 * asked, first paints the border through the map's tile placement so the terrain around it
 * adjusts, then writes the raw values over the whole area. BorderCells fixes the order of that
 * border painting.
 */
#include "terrain/CopiedArea.h"

#include "platform/Errors.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>
#include <new>

namespace tarnwick {

namespace {

constexpr std::uint16_t kFirstBoundaryTile = 0x100;
constexpr int kFirstWallBlock = 8;

// Corner bits of boundary masks and side bits of wall masks.
enum : int { cornerNW = 1, cornerNE = 2, cornerSW = 4, cornerSE = 8 };
enum : int { sideS = 1, sideE = 2, sideN = 4, sideW = 8 };

struct TBitMove {
    int from, to;
};

// Each move maps one source bit to one target bit, so a mask is carried bit by bit; e.g.
// cornerNW|cornerSE under the left-right flip gives cornerNE|cornerSW.
int MoveBits(int mask, const std::array<TBitMove, 4>& moves) {
    int result = 0;
    for (const TBitMove& m : moves)
        if (mask & m.from)
            result |= m.to;
    return result;
}

// Where each corner or side goes under a transform.
constexpr std::array<std::array<TBitMove, 4>, 3> kCornerMoves = {{
    {{{cornerNW, cornerNE}, {cornerNE, cornerNW}, {cornerSW, cornerSE}, {cornerSE, cornerSW}}},
    {{{cornerNW, cornerSW}, {cornerSW, cornerNW}, {cornerNE, cornerSE}, {cornerSE, cornerNE}}},
    {{{cornerNW, cornerNE}, {cornerNE, cornerSE}, {cornerSE, cornerSW}, {cornerSW, cornerNW}}},
}};
// Each row is a permutation of the four bits, so a mask keeps its bit count and shapes 0–13 (masks
// 1–14) stay within 0–13.
constexpr std::array<std::array<TBitMove, 4>, 3> kSideMoves = {{
    {{{sideE, sideW}, {sideW, sideE}, {sideN, sideN}, {sideS, sideS}}},
    {{{sideN, sideS}, {sideS, sideN}, {sideE, sideE}, {sideW, sideW}}},
    {{{sideN, sideE}, {sideE, sideS}, {sideS, sideW}, {sideW, sideN}}},
}};

} // namespace

std::uint16_t TransformTile(std::uint16_t tile, TShapeTransform transform) {
    if (tile < kFirstBoundaryTile)
        return tile;
    // Bits 4–7 hold the shape; the mask is shape + 1, so shape 0 is cornerNW alone.
    const int shape = (tile >> 4) & 0x0F;
    if (shape >= 14)
        return tile; // shapes 14 and 15 are no masks and stay
    const auto kind = static_cast<std::size_t>(transform);
    // Boundary blocks turn their corners; wall blocks turn their connected sides, so that a
    // turned wall still connects where its picture does.
    const bool wall = (tile >> 8) >= kFirstWallBlock;
    // Example: tile 0x100 (shape 0, mask cornerNW) flipped left-right gives mask cornerNE = 2,
    // shape 1, result 0x110; the 0xFF0F mask keeps every bit outside 4–7.
    const int mask = MoveBits(shape + 1, wall ? kSideMoves[kind] : kCornerMoves[kind]);
    return static_cast<std::uint16_t>((tile & 0xFF0F) | ((mask - 1) << 4));
}

TCopiedArea::TCopiedArea(const TMapData& map, int x1, int y1, int x2, int y2)
    : width_(std::abs(x2 - x1) + 1), height_(std::abs(y2 - y1) + 1) {
    const std::size_t cells = static_cast<std::size_t>(width_) * height_;
    try {
        mtxm_.resize(cells);
        sqm_.resize(cells);
        oilm_.resize(cells);
    } catch (const std::bad_alloc&) {
        // An allocation failure for a very large selection is reported as the program's own error
        // type rather than as bad_alloc.
        throw ETarnwickError("Out of memory");
    }
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            const auto x = static_cast<std::uint16_t>(left + column),
                       y = static_cast<std::uint16_t>(top + row);
            mtxm_[Index(column, row)] = map.getMTXM(x, y);
            sqm_[Index(column, row)] = map.getSQM(x, y);
            oilm_[Index(column, row)] = map.getOILM(x, y);
        }
    }
}

void TCopiedArea::Flip(bool leftRight, bool topBottom) {
    std::vector<std::uint16_t> mtxm(mtxm_.size()), sqm(sqm_.size());
    std::vector<std::uint8_t> oilm(oilm_.size());
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Both flips may apply in one call, which turns the copy half a turn; the tile is
            // transformed once per flip applied.
            const std::size_t to = Index(leftRight ? width_ - 1 - column : column,
                                         topBottom ? height_ - 1 - row : row);
            std::uint16_t tile = mtxm_[Index(column, row)];
            if (leftRight)
                tile = TransformTile(tile, TShapeTransform::FlipLeftRight);
            if (topBottom)
                tile = TransformTile(tile, TShapeTransform::MirrorTopBottom);
            mtxm[to] = tile;
            sqm[to] = sqm_[Index(column, row)];
            oilm[to] = oilm_[Index(column, row)];
        }
    }
    // New arrays are needed because writing a flipped cell in place would overwrite a cell not yet
    // read.
    mtxm_.swap(mtxm);
    sqm_.swap(sqm);
    oilm_.swap(oilm);
}

void TCopiedArea::Rotate() {
    std::vector<std::uint16_t> mtxm(mtxm_.size()), sqm(sqm_.size());
    std::vector<std::uint8_t> oilm(oilm_.size());
    // Cell (column, row) goes to (height - 1 - row, column) in arrays `height` columns wide.
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Example: in a copy 3 wide and 2 tall, cell (0, 0) goes to index 0 * 2 + 1 = 1, the
            // top-right of the new 2-wide array, which is a clockwise turn.
            const std::size_t to = static_cast<std::size_t>(column) * height_ + (height_ - 1 - row);
            mtxm[to] = TransformTile(mtxm_[Index(column, row)], TShapeTransform::Rotate90);
            sqm[to] = sqm_[Index(column, row)];
            oilm[to] = oilm_[Index(column, row)];
        }
    }
    mtxm_.swap(mtxm);
    sqm_.swap(sqm);
    oilm_.swap(oilm);
    // Swapped only after the loop, because Index reads the old layout through width_.
    std::swap(width_, height_);
}

std::vector<std::pair<int, int>> BorderCells(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> cells;
    // Example: (0,0)-(1,1) yields (0,1), (0,0), (1,0), (1,1); in a one-row or one-column rectangle
    // some cells come out twice.
    if (x0 == x1 && y0 == y1) {
        cells.emplace_back(x0, y0);
        return cells;
    }
    for (int y = y0 + 1; y <= y1; ++y)
        cells.emplace_back(x0, y);
    for (int x = x0; x <= x1 - 1; ++x)
        cells.emplace_back(x, y0);
    for (int y = y0; y <= y1 - 1; ++y)
        cells.emplace_back(x1, y);
    for (int x = x0 + 1; x <= x1; ++x)
        cells.emplace_back(x, y1);
    return cells;
}

TTileRect TCopiedArea::Paste(TMapData& map, int x, int y, bool adjust) const {
    // skipX and skipY count the copy's columns and rows lying left of or above the map; e.g. a
    // paste at x = -1 starts reading at column 1 and writes from map column 0.
    const int skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width_ - 1, map.Width() - 1),
              y1 = std::min(y + height_ - 1, map.Height() - 1);
    // Nothing is written without a map or when the copy lies wholly outside it.
    if (!map.HasMap() || x0 > x1 || y0 > y1)
        return {};
    TTileRect rect{x0, y0, x1 + 1, y1 + 1};
    if (adjust) {
        // Border tiles go through PlaceTile so the cells outside the area are adjusted to join
        // them; the owner passed is taken from the tile's group flags.
        for (const auto& [cx, cy] : BorderCells(x0, y0, x1, y1)) {
            const std::uint16_t tile = mtxm_[Index(skipX + cx - x0, skipY + cy - y0)];
            const auto owner = static_cast<std::uint8_t>((map.GroupFlags(tile) & kWallBits) & 7);
            rect.Unite(map.PlaceTile(static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy),
                                     tile, owner));
        }
    }
    // The raw copy then overwrites every cell, the border included, so the pasted area ends
    // exactly as copied while only its surroundings keep the adjustment.
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            const std::size_t from = Index(skipX + cx - x0, skipY + cy - y0);
            const auto ux = static_cast<std::uint16_t>(cx), uy = static_cast<std::uint16_t>(cy);
            map.setMTXM(ux, uy, mtxm_[from]);
            map.setSQM(ux, uy, sqm_[from]);
            map.setOILM(ux, uy, oilm_[from]);
        }
    }
    // The pasted area united with any cells that PlaceTile changed around it.
    return rect;
}

} // namespace tarnwick
