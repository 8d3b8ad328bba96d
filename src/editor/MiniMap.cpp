/*
 * Builds the minimap as a grid of palette indices, scale x scale pixels per map cell, each copied
 * from samples of its tile number's picture. The samples are taken once per tileset generation and
 * scale by PrepareSamples, which both Rebuild and UpdateCells call first, so filling a cell is a
 * plain copy. Rebuild fills the whole picture, and UpdateCells refreshes a rectangle of cells,
 * falling back to Rebuild when the picture no longer fits the map. Compose turns the indices into
 * true colour through the terrain's colour table, paints unit rectangles with ground units under
 * flyers, and outlines the main view. ScrollForPixel and MiniMapMagnification convert between
 * minimap pixels, scroll positions and window size.
 */
#include "editor/MiniMap.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <array>

namespace tarnwick {

namespace {

// Which tile pixels a cell's minimap pixels show, by scale.
constexpr std::array<std::array<int, 3>, 4> kSamples = {
    {{0, 0, 0}, {15, 0, 0}, {8, 24, 0}, {10, 21, 31}}};

// Indexed by the owner after masking with kOwnerPlayerBits; only the RGB part is stored, and
// MiniMapUnitColor adds the opaque alpha.
constexpr std::array<std::uint32_t, 16> kOwnerColors = {
    0xA00000, 0x0090FF, 0x2FB090, 0x9040AF, 0xF08F10, 0x20203F, 0xFFFFFF, 0xFFCF00,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFF00,
};

// Fills the half-open rectangle [x0, x1) x [y0, y1), clipped to the picture, so an empty or wholly
// outside rectangle writes nothing; x0 = -3, x1 = 2 fills columns 0 and 1.
void FillRect(TRgbImage& out, int x0, int y0, int x1, int y1, std::uint32_t color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, out.Width);
    y1 = std::min(y1, out.Height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = color;
}

// A one-pixel frame along the inside edges of the half-open rectangle, drawn as four clipped
// fills, so any side off the picture is simply dropped.
void Outline(TRgbImage& out, int x0, int y0, int x1, int y1, std::uint32_t color) {
    FillRect(out, x0, y0, x1, y0 + 1, color);
    FillRect(out, x0, y1 - 1, x1, y1, color);
    FillRect(out, x0, y0, x0 + 1, y1, color);
    FillRect(out, x1 - 1, y0, x1, y1, color);
}

} // namespace

std::uint32_t MiniMapUnitColor(int type, int owner) {
    owner &= kOwnerPlayerBits;
    // Oil patches owned by 8 or above come out opaque black instead of in an owner's colour.
    if (HasRole(type, roleOilPatch) && owner >= 8)
        return 0xFF000000u;
    return 0xFF000000u | kOwnerColors[static_cast<std::size_t>(owner)];
}

void TMiniMap::Release() {
    picture_.clear();
    width_ = height_ = 0;
}

void TMiniMap::PrepareSamples(const TMapData& map) {
    const unsigned generation = map.Terrain().TilesGeneration();
    // The samples are kept only when they were made for this same non-zero generation and this
    // scale.
    if (generation != 0 && generation == samplesGeneration_ && scale_ == samplesScale_)
        return;
    const auto& at = kSamples[static_cast<std::size_t>(scale_)];
    // Each tile number takes scale_ * scale_ bytes, row by row: at scale 3, tile 10 starts at byte
    // 90.
    const auto perTile = static_cast<std::size_t>(scale_ * scale_);
    samples_.assign((kLastTileWithPicture + 1) * perTile, 0);
    for (int tile = 0; tile <= kLastTileWithPicture; ++tile)
        for (int b = 0; b < scale_; ++b)
            for (int a = 0; a < scale_; ++a)
                samples_[static_cast<std::size_t>(tile) * perTile +
                         static_cast<std::size_t>(b * scale_ + a)] =
                    map.Terrain().ColorOfTile(static_cast<std::uint16_t>(tile),
                                              at[static_cast<std::size_t>(a)],
                                              at[static_cast<std::size_t>(b)]);
    // Without a tile image there is no generation to tell tilesets apart: sample every time.
    samplesGeneration_ = generation;
    samplesScale_ = scale_;
}

void TMiniMap::ComputeCell(const TMapData& map, int cx, int cy) {
    const std::uint16_t tile =
        map.getMTXM(static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy));
    const auto perTile = static_cast<std::size_t>(scale_ * scale_);
    // Tile numbers past the last one with a picture have no samples, so all their pixels get index
    // 0.
    if (tile > kLastTileWithPicture) {
        for (int b = 0; b < scale_; ++b)
            for (int a = 0; a < scale_; ++a)
                picture_[static_cast<std::size_t>(cy * scale_ + b) * width_ + cx * scale_ + a] = 0;
        return;
    }
    const std::uint8_t* sample = &samples_[static_cast<std::size_t>(tile) * perTile];
    // row walks down the cell's pixel rows in the picture and sample down the tile's rows in
    // samples_; at scale 2, cell (3, 1) starts at picture row 2, column 6.
    std::uint8_t* row = &picture_[static_cast<std::size_t>(cy * scale_) * width_ + cx * scale_];
    for (int b = 0; b < scale_; ++b, row += width_, sample += scale_)
        for (int a = 0; a < scale_; ++a)
            row[a] = sample[a];
}

void TMiniMap::Rebuild(const TMapData& map) {
    Release();
    if (!map.HasMap())
        return;
    // The picture is scale_ pixels per cell on each axis: a 128 x 96 map at scale 2 gives 256 x
    // 192.
    width_ = map.Width() * scale_;
    height_ = map.Height() * scale_;
    picture_.resize(static_cast<std::size_t>(width_) * height_);
    PrepareSamples(map);
    if (scale_ == 1) {
        // One byte per cell: the whole map in one pass over the tile layer.
        const std::vector<std::uint16_t>& tiles = map.MtxmLayer();
        // Copying by index assumes the tile layer holds the cells row by row with the map's width,
        // the same order as picture_.
        for (std::size_t i = 0; i < tiles.size(); ++i)
            picture_[i] = tiles[i] <= kLastTileWithPicture ? samples_[tiles[i]] : 0;
        return;
    }
    for (int cy = 0; cy < map.Height(); ++cy)
        for (int cx = 0; cx < map.Width(); ++cx)
            ComputeCell(map, cx, cy);
}

void TMiniMap::UpdateCells(const TMapData& map, const TTileRect& cells) {
    // A missing picture, or one made for another map size or scale, cannot be patched, so the
    // whole picture is rebuilt.
    if (!HasPicture() || width_ != map.Width() * scale_ || height_ != map.Height() * scale_) {
        Rebuild(map);
        return;
    }
    PrepareSamples(map);
    // The rectangle is clipped to the map, with Right and Bottom exclusive.
    const int left = std::max(cells.Left, 0), top = std::max(cells.Top, 0);
    const int right = std::min<int>(cells.Right, map.Width()),
              bottom = std::min<int>(cells.Bottom, map.Height());
    for (int cy = top; cy < bottom; ++cy)
        for (int cx = left; cx < right; ++cx)
            ComputeCell(map, cx, cy);
}

void TMiniMap::Compose(const TMapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight,
                       TRgbImage& out) const {
    // Resize clears to opaque black, so with no picture the result is a black image of the stored
    // size, 0 x 0 after Release.
    out.Resize(width_, height_);
    if (!HasPicture())
        return;
    const auto& colors = map.Terrain().ColorTable();
    for (std::size_t i = 0; i < picture_.size(); ++i)
        out.Pixels[i] = 0xFF000000u | colors[picture_[i]];
    // Everything that does not fly in list order, then the flyers on top. (Buildings first
    // as well would change no pixel: each is drawn again with the ground units, in its order.)
    auto draw = [&](const TPudUnit& unit) {
        // Each unit covers its default tile size, scaled like the cells, and is clipped by
        // FillRect.
        const auto [w, h] = map.DefaultUnitTileSize(unit.type);
        FillRect(out, unit.x * scale_, unit.y * scale_, (unit.x + w) * scale_,
                 (unit.y + h) * scale_, MiniMapUnitColor(unit.type, unit.owner));
    };
    // flyers_ is mutable scratch so that Compose can stay const; its pointers into map.Units are
    // used only within this call.
    flyers_.clear();
    for (const TPudUnit& unit : map.Units) {
        if ((map.DefaultUnitFlags(unit.type) & ufFlying) != 0)
            flyers_.push_back(&unit);
        else
            draw(unit);
    }
    for (const TPudUnit* unit : flyers_)
        draw(*unit);
    // A negative view size leaves the frame out.
    if (viewWidth < 0 || viewHeight < 0)
        return;
    // The frame starts at the cell holding the scroll position and ends one cell past the cell
    // holding the view's far edge.
    Outline(out, (scrollX / kTileSize) * scale_, (scrollY / kTileSize) * scale_,
            ((scrollX + viewWidth) / kTileSize + 1) * scale_,
            ((scrollY + viewHeight) / kTileSize + 1) * scale_, 0xFFFFFFFFu);
}

std::pair<int, int> TMiniMap::ScrollForPixel(const TMapData& map, int px, int py, int viewWidth,
                                             int viewHeight) const {
    auto axis = [&](int p, int view, int cells) {
        const int cell = p / scale_;
        // The view starts half its size in cells, rounded up, before the clicked cell: a view 10
        // cells wide clicked on cell 20 gives (20 - 5) * kTileSize.
        int pos = (cell - ((view / kTileSize) + 1) / 2) * kTileSize;
        if (pos < 0)
            pos = 0;
        // Near the far edge the view is pulled back so that it ends at the map's edge.
        if (pos + view > cells * kTileSize)
            pos = cells * kTileSize - view;
        return pos;
    };
    return {axis(px, viewWidth, map.Width()), axis(py, viewHeight, map.Height())};
}

// Narrow maps get the smallest whole factor that reaches 128 pixels: a 32-cell map gives ceil(128
// / 32) = 4 at scale 1 and ceil(128 / 96) = 2 at scale 3.
int MiniMapMagnification(int mapWidth, int scale) {
    constexpr int kSmallMap = 64, kLeastPixels = 128;
    const int pixels = mapWidth * scale;
    if (mapWidth >= kSmallMap || pixels <= 0)
        return 1;
    return (kLeastPixels + pixels - 1) / pixels;
}

} // namespace tarnwick
