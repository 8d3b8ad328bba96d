/*
 * Turns a map's tiles and units into opaque 32-bit colour images for the editor: at the tileset's
 * size, reduced by a power of two, or magnified. PrepareTiles caches the tileset's pixels and
 * Sprite caches each unit frame in its owner's colours. Both caches are dropped whenever the tile
 * bitmap, its generation or the colour table changes. Reduced tiles are averaged lazily from the
 * full-size cache. Each render draws tiles first, then buildings, then mobile units, and collects
 * unit marks (letters or numbers) for the caller to write as text. RenderMagnified renders at full
 * size and stretches the result.
 */
#include "editor/MapRenderer.h"

#include "editor/UnitRoles.h"
#include "editor/ViewZoom.h"
#include "platform/TextCodec.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kPortraitFacing = 4; // a unit's picture on its own looks at the user

// A movement-grid value's low byte paired with its colour; MovementGridColor scans these entries
// in order.
struct TGridColor {
    std::uint8_t low;
    std::uint32_t color;
};
constexpr std::array<TGridColor, 9> kGridColors = {{
    {0x00, 0xFFFFFF},
    {0x01, 0x00FF00},
    {0x02, 0x008080},
    {0x11, 0x808000},
    {0x40, 0x000080},
    {0x81, 0x008000},
    {0x82, 0x0000FF},
    {0x89, 0xC0C0C0},
    {0x8D, 0xC0C0C0},
}};

// Player colour ramps: 208..211 for owner 0, then one ramp of four per owner 1..6; owners 7..15
// share the ramp at 12.
constexpr std::array<int, 16> kOwnerRampBase = {208, 212, 216, 220, 224, 228, 232, 12,
                                                12,  12,  12,  12,  12,  12,  12,  12};

// Types whose first letter is written over them when special units are marked.
bool MarkedByLetter(int t) {
    return t == 12 || t == 13 || (t >= 16 && t <= 25) || t == 35 || t == 44 || t == 46 || t == 47 ||
           (t >= 49 && t <= 53);
}

// Each pixel is clipped on its own, so a rectangle partly off the image still draws its visible
// edges.
void FrameRect(TRgbImage& out, int x0, int y0, int x1, int y1, std::uint32_t color) {
    // Outline of the rectangle x0..x1-1, y0..y1-1, clipped.
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < out.Width && y < out.Height)
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = color;
    };
    for (int x = x0; x < x1; ++x) {
        put(x, y0);
        put(x, y1 - 1);
    }
    for (int y = y0; y < y1; ++y) {
        put(x0, y);
        put(x1 - 1, y);
    }
}

// Moves one row down per pixel and dx columns sideways (+1 goes down-right, -1 down-left),
// clipping each pixel.
void Diagonal(TRgbImage& out, int x0, int y0, int dx, int length, std::uint32_t color) {
    for (int k = 0; k < length; ++k) {
        const int x = x0 + dx * k, y = y0 + k;
        if (x >= 0 && y >= 0 && x < out.Width && y < out.Height)
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = color;
    }
}

// The letter or player number written over a special unit.
void AddMark(const TMapData& map, const TPudUnit& unit, int x, int y,
             std::vector<TUnitMark>& marks) {
    // The name is looked up at type + 1. Only its first byte is kept, converted from code page 437
    // to UTF-8; a type with an empty name gets no mark.
    if (MarkedByLetter(unit.type)) {
        const std::string name = map.getUnitString(unit.type + 1);
        if (!name.empty())
            marks.push_back({x, y, Cp437ToUtf8(name.substr(0, 1))});
    } else if (HasRole(unit.type, roleNeutralKind) && unit.Player() <= 7) {
        marks.push_back({x, y, std::to_string(unit.Player() + 1)});
    }
}

} // namespace

// Only indices 208..211 are recoloured, moving to the owner's ramp at the same offset. For
// example, index 210 for owner 3 becomes 210 - 208 + 220 = 222; owner & 15 keeps the table index
// in range.
std::uint8_t PlayerColorIndex(std::uint8_t index, int owner) {
    if (index < 208 || index > 211)
        return index;
    return static_cast<std::uint8_t>(index - 208 +
                                     kOwnerRampBase[static_cast<std::size_t>(owner & 15)]);
}

// Only the low byte of sqm decides; the first matching entry wins, and an unlisted byte gives
// opaque black.
std::uint32_t MovementGridColor(std::uint16_t sqm) {
    for (const TGridColor& g : kGridColors)
        if (g.low == (sqm & 0xFF))
            return kOpaque | g.color;
    return kOpaque;
}

// The graphic cell's centre is put on the footprint centre (w * 16 + x * kTileSize), then the
// frame's offset inside the cell gives Left and Top. The selection box is centred on the same
// point.
TUnitPlacement PlaceUnitPicture(const TMapData& map, const TPudUnit& unit, const TUnitGfx& gfx) {
    const auto [w, h] = map.DefaultUnitTileSize(unit.type);
    const auto [bw, bh] = map.DefaultUnitBoxSize(unit.type);
    const bool mobile = unit.type < kMobileUnitTypes;
    // Only mobile units use their facing; buildings always take frame 0, unmirrored.
    const auto [frame, mirrored] = mobile ? FrameOfFacing(unit.Facing()) : std::pair(0, false);
    // The frame is clamped to the last frame the graphics has, and to 0 when FrameCount is 0.
    const auto f = static_cast<std::size_t>(std::min(frame, std::max(gfx.FrameCount - 1, 0)));
    const int ox = w * 16 + unit.x * kTileSize - gfx.CellWidth / 2;
    const int oy = h * 16 + unit.y * kTileSize - gfx.CellHeight / 2;
    TUnitPlacement p{};
    p.Frame = static_cast<int>(f);
    p.Mirrored = mirrored;
    p.Width = gfx.FrameWidth[f];
    p.Height = gfx.FrameHeight[f];
    p.Top = oy + gfx.FrameY[f];
    // A mirrored frame is placed from the cell's right edge. For example, frame X 4 and width 20
    // in a 72-wide cell land at ox + 72 - 4 - 20 = ox + 48.
    p.Left = mirrored ? ox + gfx.CellWidth - gfx.FrameX[f] - gfx.FrameWidth[f] : ox + gfx.FrameX[f];
    p.BoxLeft = w * 16 + unit.x * kTileSize - bw / 2;
    p.BoxTop = h * 16 + unit.y * kTileSize - bh / 2;
    p.BoxWidth = bw;
    p.BoxHeight = bh;
    return p;
}

// Buildings (types from kMobileUnitTypes up) follow ShowBuildings. Mobile units follow ShowFlying
// or ShowNonFlying by their type's default ufFlying flag.
bool UnitShown(const TMapData& map, int type, const TViewOptions& options) {
    if (type >= kMobileUnitTypes)
        return options.ShowBuildings;
    return (map.DefaultUnitFlags(type) & ufFlying) ? options.ShowFlying : options.ShowNonFlying;
}

void TMapRenderer::Invalidate() {
    // Nulling tilesSource_ makes the next PrepareTiles rebuild for a map with a tile bitmap, even
    // when generation and colours compare equal.
    tilesSource_ = nullptr;
    tiles_.clear();
    for (auto& scaled : scaledTiles_)
        scaled.clear();
    sprites_.clear();
}

const std::vector<std::uint32_t>& TMapRenderer::Sprite(const TUnitGfx& gfx, int type, int owner,
                                                       int frame) {
    // Packs type, owner, frame and graphics number into one key. Owner is masked to four bits as
    // in PlayerColorIndex, so owners 16 apart share a sprite.
    const std::uint64_t key = static_cast<std::uint64_t>(type) |
                              (static_cast<std::uint64_t>(owner & 15) << 8) |
                              (static_cast<std::uint64_t>(frame) << 12) |
                              (static_cast<std::uint64_t>(gfx.GraphicsNumber) << 16);
    auto found = sprites_.find(key);
    if (found != sprites_.end())
        return found->second;
    const int w = gfx.CellWidth, h = gfx.CellHeight;
    // The sprite covers the whole cell. Pixels the mask leaves out stay 0, which the drawing loops
    // skip as transparent, since every drawn pixel carries kOpaque.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    const int imageRow = gfx.ImageRowLength(), maskRow = gfx.MaskRowLength();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Frames lie side by side in one strip, so column i of frame f is bit w*f+i of the
            // row. Mask bits are read highest first: bit 13 is byte 1, tested with 0x80 >> 5 =
            // 0x04.
            const int bit = w * frame + i;
            if (!(gfx.Mask[static_cast<std::size_t>(j * maskRow + bit / 8)] & (0x80 >> (bit & 7))))
                continue;
            const std::uint8_t index = gfx.Image[static_cast<std::size_t>(j * imageRow + bit)];
            pixels[static_cast<std::size_t>(j) * w + i] =
                kOpaque | colors_[PlayerColorIndex(index, owner)];
        }
    }
    return sprites_.emplace(key, std::move(pixels)).first->second;
}

// Leaves out at 0x0 when the type has no graphics or the cell or frame is empty. Otherwise it is
// the south-facing frame in the owner's colours, cut to the frame's size and flipped when that
// facing is mirrored.
void TMapRenderer::UnitPortrait(const TMapData& map, int type, int owner, TRgbImage& out) {
    out.Resize(0, 0);
    const TUnitGfx* gfx = map.UnitGfx(type);
    if (gfx == nullptr || gfx->CellWidth <= 0 || gfx->CellHeight <= 0)
        return;
    PrepareTiles(map); // the era's colours
    TPudUnit unit{};
    unit.type = static_cast<std::uint8_t>(type);
    // The facing goes in the owner byte's high four bits and the owner in the low four, as the
    // unit on the map carries them.
    unit.owner = static_cast<std::uint8_t>((owner & 15) | kPortraitFacing << 4); // facing south
    const TUnitPlacement p = PlaceUnitPicture(map, unit, *gfx);
    const std::vector<std::uint32_t>& sprite = Sprite(*gfx, type, owner, p.Frame);
    // The frame's pixels stand at the top left of its cell, as the map draws them.
    const int width = std::min<int>(p.Width, gfx->CellWidth),
              height = std::min<int>(p.Height, gfx->CellHeight);
    if (width <= 0 || height <= 0)
        return;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = &out.Pixels[static_cast<std::size_t>(y) * width];
        // Sprite rows are CellWidth wide, so each row is read at its own offset and only the
        // frame's width is copied.
        std::memcpy(row, &sprite[static_cast<std::size_t>(y) * gfx->CellWidth],
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        if (p.Mirrored)
            std::reverse(row, row + width);
    }
}

// Skips all work while the same bitmap, generation and colour table are in use. Any difference
// drops the sprite and scaled caches as well, since their colours came from the old table.
void TMapRenderer::PrepareTiles(const TMapData& map) {
    const TMyBitmap* bmp = map.Terrain().TilesBmp();
    if (bmp == tilesSource_ && tilesGeneration_ == map.Terrain().TilesGeneration() &&
        colors_ == map.Terrain().ColorTable())
        return;
    tilesSource_ = bmp;
    tilesGeneration_ = map.Terrain().TilesGeneration();
    sprites_.clear(); // the colours may have changed with the tileset
    colors_ = map.Terrain().ColorTable();
    tiles_.clear();
    for (auto& scaled : scaledTiles_)
        scaled.clear();
    tileRows_ = 0;
    if (bmp == nullptr)
        return;
    tileRows_ = bmp->Height();
    // tiles_ is kTileSize pixels wide with one row per bitmap row. Tile pictures are stacked down
    // it and found by their first row.
    tiles_.resize(static_cast<std::size_t>(tileRows_) * kTileSize);
    // Where each tile number's picture lies, looked up once; numbers without one show the first.
    tileRow_.assign(kLastTileWithPicture + 1, 0);
    for (int t = 0; t <= kLastTileWithPicture; ++t)
        tileRow_[static_cast<std::size_t>(t)] =
            std::max(0, map.Terrain().GetTilePosInBmp(static_cast<std::uint16_t>(t)).second);
    for (int y = 0; y < tileRows_; ++y)
        for (int x = 0; x < kTileSize; ++x)
            tiles_[static_cast<std::size_t>(y) * kTileSize + x] = kOpaque | colors_[bmp->At(x, y)];
}

void TMapRenderer::DrawUnit(const TMapData& map, const TPudUnit& unit, const TUnitGfx& gfx,
                            int left, int top, TRgbImage& out) {
    const TUnitPlacement p = PlaceUnitPicture(map, unit, gfx);
    const int x0 = p.Left - left, y0 = p.Top - top;
    // Returns early when the picture lies wholly outside out; otherwise only its visible columns
    // and rows are copied.
    if (x0 >= out.Width || y0 >= out.Height || x0 + p.Width <= 0 || y0 + p.Height <= 0)
        return;
    const std::vector<std::uint32_t>& sprite = Sprite(gfx, unit.type, unit.Player(), p.Frame);
    const int rows = std::min<int>(p.Height, gfx.CellHeight),
              columns = std::min<int>(p.Width, gfx.CellWidth);
    // For a mirrored picture, sprite column i lands at x0 + Width - 1 - i. For example, with x0
    // -5, width 20 and an image 100 wide, columns 0..14 are drawn, and column 14 lands at x 0.
    const int firstColumn = p.Mirrored ? std::max(0, x0 + p.Width - out.Width) : std::max(0, -x0);
    const int lastColumn =
        p.Mirrored ? std::min(columns, x0 + p.Width) : std::min(columns, out.Width - x0);
    for (int j = std::max(0, -y0); j < rows && y0 + j < out.Height; ++j) {
        const std::uint32_t* source = &sprite[static_cast<std::size_t>(j) * gfx.CellWidth];
        std::uint32_t* row = &out.Pixels[static_cast<std::size_t>(y0 + j) * out.Width];
        for (int i = firstColumn; i < lastColumn; ++i) {
            const std::uint32_t color = source[i];
            if (color != 0)
                row[p.Mirrored ? x0 + p.Width - 1 - i : x0 + i] = color;
        }
    }
}

// Reads the image and mask directly and looks up each colour per pixel, bypassing the sprite
// cache; DrawUnits uses it in PaletteMode.
void TMapRenderer::DrawUnitPixelByPixel(const TMapData& map, const TPudUnit& unit,
                                        const TUnitGfx& gfx, int left, int top, TRgbImage& out) {
    const TUnitPlacement p = PlaceUnitPicture(map, unit, gfx);
    const int x0 = p.Left - left, y0 = p.Top - top;
    const int imageRow = gfx.ImageRowLength(), maskRow = gfx.MaskRowLength();
    const int cellStart = gfx.CellWidth * p.Frame;
    const int rows = std::min<int>(p.Height, gfx.CellHeight),
              columns = std::min<int>(p.Width, gfx.CellWidth);
    for (int j = 0; j < rows; ++j) {
        const int y = y0 + j;
        if (y < 0 || y >= out.Height)
            continue;
        for (int i = 0; i < columns; ++i) {
            const int x = p.Mirrored ? x0 + p.Width - 1 - i : x0 + i;
            const int bit = cellStart + i;
            if (x < 0 || x >= out.Width ||
                !(gfx.Mask[static_cast<std::size_t>(j * maskRow + bit / 8)] & (0x80 >> (bit & 7))))
                continue;
            const std::uint8_t index = gfx.Image[static_cast<std::size_t>(j * imageRow + bit)];
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] =
                kOpaque | colors_[PlayerColorIndex(index, unit.Player())];
        }
    }
}

void TMapRenderer::DrawUnits(const TMapData& map, int left, int top, const TViewOptions& options,
                             TRgbImage& out, std::vector<TUnitMark>* marks, bool buildings) {
    for (const TPudUnit& unit : map.Units) {
        // Each call draws one pass: buildings when buildings is true, mobile units otherwise, and
        // only those UnitShown allows.
        if ((unit.type >= kMobileUnitTypes) != buildings || !UnitShown(map, unit.type, options))
            continue;
        const TUnitGfx* gfx = map.UnitGfx(unit.type);
        if (gfx == nullptr)
            continue;
        if (options.PaletteMode)
            DrawUnitPixelByPixel(map, unit, *gfx, left, top, out);
        else
            DrawUnit(map, unit, *gfx, left, top, out);
        const TUnitPlacement p = PlaceUnitPicture(map, unit, *gfx);
        // The frame is drawn right after its unit, so units drawn later may cover it; units
        // without graphics get neither frame nor mark.
        if (unit.Selected() && options.SelectionFrames)
            FrameRect(out, p.BoxLeft - left, p.BoxTop - top, p.BoxLeft - left + p.BoxWidth,
                      p.BoxTop - top + p.BoxHeight, kWhite);
        if (marks != nullptr && options.MarkSpecialUnits)
            AddMark(map, unit, p.Left - left, p.Top - top, *marks);
    }
}

void TMapRenderer::Render(const TMapData& map, int left, int top, int width, int height,
                          const TViewOptions& options, TRgbImage& out,
                          std::vector<TUnitMark>* marks) {
    // The image always takes the requested size (negative sizes as 0) and old marks are dropped,
    // even when there is no map to draw.
    out.Resize(std::max(0, width), std::max(0, height));
    if (marks != nullptr)
        marks->clear();
    if (!map.HasMap())
        return;
    PrepareTiles(map);
    DrawTiles(map, left, top, 0, options, out);
    DrawUnits(map, left, top, options, out, marks, true);
    // Mobile units come after buildings, so they are drawn over them.
    DrawUnits(map, left, top, options, out, marks, false);
}

// ---- scaled drawing ----

const std::vector<std::uint32_t>& TMapRenderer::ScaledTiles(int shift) {
    // Shift 0 is tiles_ itself. Other shifts are built once from tiles_ and kept until
    // PrepareTiles or Invalidate clears them; nothing is built while tiles_ is empty.
    if (shift == 0)
        return tiles_;
    std::vector<std::uint32_t>& scaled = scaledTiles_[static_cast<std::size_t>(shift)];
    if (!scaled.empty() || tiles_.empty())
        return scaled;
    // Each scaled pixel averages a 2^shift square of source pixels per channel, rounding down. For
    // example, at shift 1, reds 10, 20, 30 and 41 give 101 / 4 = 25. Rows round down, so a last
    // partial block of bitmap rows is dropped.
    const int size = kTileSize >> shift, block = 1 << shift, count = block * block;
    const int rows = tileRows_ >> shift;
    scaled.resize(static_cast<std::size_t>(rows) * size);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (int j = 0; j < block; ++j)
                for (int i = 0; i < block; ++i) {
                    const std::uint32_t c =
                        tiles_[static_cast<std::size_t>((y << shift) + j) * kTileSize +
                               (x << shift) + i];
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            scaled[static_cast<std::size_t>(y) * size + x] =
                kOpaque | (r / count) << 16 | (g / count) << 8 | (b / count);
        }
    return scaled;
}

// Tiles at 1 / 2^shift (shift 0: the tileset's own pictures), with the movement grid: its
// diagonals at 100 %, the frames down to 8-pixel cells.
void TMapRenderer::DrawTiles(const TMapData& map, int left, int top, int shift,
                             const TViewOptions& options, TRgbImage& out) {
    const std::vector<std::uint32_t>& tiles = ScaledTiles(shift);
    // rows is the tile strip's height at this scale; copying stops there.
    const int size = kTileSize >> shift, rows = static_cast<int>(tiles.size()) / size;
    // Only cells meeting the output rectangle are visited, clamped to the map; for example, left
    // 100 with size 32 starts at column 3.
    const int firstColumn = std::max(0, left / size), firstRow = std::max(0, top / size);
    const int lastColumn = std::min<int>(map.Width() - 1, (left + out.Width - 1) / size);
    const int lastRow = std::min<int>(map.Height() - 1, (top + out.Height - 1) / size);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto cx = static_cast<std::uint16_t>(column),
                       cy = static_cast<std::uint16_t>(row);
            const std::uint16_t tile = map.getMTXM(cx, cy);
            // A tile without a picture shows the first one.
            const int ty = (tile <= kLastTileWithPicture ? tileRow_[tile] : 0) >> shift;
            const int x0 = column * size - left, y0 = row * size - top;
            // from and to clip the tile's columns to the image; the row loop clips rows and also
            // stops at the strip's end.
            const int from = std::max(0, -x0), to = std::min(size, out.Width - x0);
            for (int j = std::max(0, -y0); j < size && y0 + j < out.Height && ty + j < rows; ++j)
                std::memcpy(&out.Pixels[static_cast<std::size_t>(y0 + j) * out.Width + x0 + from],
                            &tiles[static_cast<std::size_t>(ty + j) * size + from],
                            sizeof(std::uint32_t) * static_cast<std::size_t>(to - from));
            if (!options.MovementGrid || size < 8)
                continue;
            const std::uint16_t sqm = map.getSQM(cx, cy);
            const std::uint32_t color = MovementGridColor(sqm);
            FrameRect(out, x0 + 1, y0 + 1, x0 + size - 1, y0 + size - 1, color);
            if (shift > 0)
                continue;
            if (sqm & 0x0200)
                Diagonal(out, x0 + 1, y0 + 1, 1, kTileSize - 2, color);
            if (sqm & 0x0900)
                Diagonal(out, x0 + kTileSize - 2, y0 + 1, -1, kTileSize - 2, color);
        }
    }
}

void TMapRenderer::DrawUnitsScaled(const TMapData& map, int left, int top, int shift,
                                   const TViewOptions& options, TRgbImage& out,
                                   std::vector<TUnitMark>* marks, bool buildings) {
    for (const TPudUnit& unit : map.Units) {
        if ((unit.type >= kMobileUnitTypes) != buildings || !UnitShown(map, unit.type, options))
            continue;
        const TUnitGfx* gfx = map.UnitGfx(unit.type);
        if (gfx == nullptr)
            continue;
        const TUnitPlacement p = PlaceUnitPicture(map, unit, *gfx);
        const std::vector<std::uint32_t>& sprite = Sprite(*gfx, unit.type, unit.Player(), p.Frame);
        const int rows = std::min<int>(p.Height, gfx->CellHeight),
                  columns = std::min<int>(p.Width, gfx->CellWidth);
        // Every device pixel whose map pixel falls inside the picture takes that pixel.
        const int x0 = (p.Left >> shift) - left, y0 = (p.Top >> shift) - top;
        const int x1 = ((p.Left + columns - 1) >> shift) - left,
                  y1 = ((p.Top + rows - 1) >> shift) - top;
        for (int y = std::max(0, y0); y <= std::min(y1, out.Height - 1); ++y) {
            const int j = ((y + top) << shift) - p.Top;
            if (j < 0 || j >= rows)
                continue;
            std::uint32_t* row = &out.Pixels[static_cast<std::size_t>(y) * out.Width];
            for (int x = std::max(0, x0); x <= std::min(x1, out.Width - 1); ++x) {
                const int m = ((x + left) << shift) - p.Left;
                if (m < 0 || m >= columns)
                    continue;
                // A mirrored frame reads its columns from the right end of the frame width.
                const int i = p.Mirrored ? p.Width - 1 - m : m;
                if (i < 0 || i >= columns)
                    continue;
                const std::uint32_t color =
                    sprite[static_cast<std::size_t>(j) * gfx->CellWidth + i];
                if (color != 0)
                    row[x] = color;
            }
        }
        if (unit.Selected() && options.SelectionFrames)
            FrameRect(out, (p.BoxLeft >> shift) - left, (p.BoxTop >> shift) - top,
                      ((p.BoxLeft + p.BoxWidth) >> shift) - left,
                      ((p.BoxTop + p.BoxHeight) >> shift) - top, kWhite);
        if (marks != nullptr && options.MarkSpecialUnits)
            AddMark(map, unit, (p.Left >> shift) - left, (p.Top >> shift) - top, *marks);
    }
}

// Here shift is negative: each map pixel becomes a square of factor x factor output pixels. left
// and top are in magnified pixels; the needed map pixels are rendered at full size into
// magnifySource_, then replicated.
void TMapRenderer::RenderMagnified(const TMapData& map, int left, int top, int width, int height,
                                   int shift, const TViewOptions& options, TRgbImage& out,
                                   std::vector<TUnitMark>* marks) {
    const int magnify = -shift, factor = 1 << magnify;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == 0 || height == 0) {
        out.Resize(width, height);
        if (marks != nullptr)
            marks->clear();
        return;
    }
    // The map pixels whose squares reach into the rectangle (arithmetic shifts round down).
    const int sourceLeft = left >> magnify, sourceTop = top >> magnify;
    const int sourceWidth = ((left + width - 1) >> magnify) - sourceLeft + 1;
    const int sourceHeight = ((top + height - 1) >> magnify) - sourceTop + 1;
    Render(map, sourceLeft, sourceTop, sourceWidth, sourceHeight, options, magnifySource_, marks);
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // skipX and skipY say how far into its first square the rectangle starts. For example, with
    // magnify 2 and left 10, sourceLeft is 2 and skipX is 2, so only two columns of map pixel 2's
    // square show.
    const int skipX = left - (sourceLeft << magnify), skipY = top - (sourceTop << magnify);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = &out.Pixels[static_cast<std::size_t>(y) * width];
        const int sourceY = (y + skipY) >> magnify;
        // An output row whose source row matches the row above is copied whole from it.
        if (y > 0 && sourceY == ((y - 1 + skipY) >> magnify)) {
            std::memcpy(row, row - width, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* source =
            &magnifySource_.Pixels[static_cast<std::size_t>(sourceY) * magnifySource_.Width];
        int x = 0;
        for (int sourceX = 0; x < width; ++sourceX) {
            const std::uint32_t color = source[sourceX];
            // end is the first output column of the next source pixel; the first source pixel
            // fills only factor - skipX columns.
            const int end = std::min(width, ((sourceX + 1) << magnify) - skipX);
            for (; x < end; ++x)
                row[x] = color;
        }
    }
    if (marks != nullptr)
        for (TUnitMark& mark : *marks) {
            // Render placed the marks in map pixels, so they are scaled and shifted into output
            // coordinates.
            mark.X = mark.X * factor - skipX;
            mark.Y = mark.Y * factor - skipY;
        }
}

void TMapRenderer::RenderScaled(const TMapData& map, int left, int top, int width, int height,
                                int shift, const TViewOptions& options, TRgbImage& out,
                                std::vector<TUnitMark>* marks) {
    // After ClampZoom, a negative shift magnifies, 0 is a plain Render, and a positive shift
    // reduces by 2^shift with averaged tiles and sampled sprites.
    shift = ClampZoom(shift);
    if (shift < 0) {
        RenderMagnified(map, left, top, width, height, shift, options, out, marks);
        return;
    }
    if (shift == 0) {
        Render(map, left, top, width, height, options, out, marks);
        return;
    }
    out.Resize(std::max(0, width), std::max(0, height));
    if (marks != nullptr)
        marks->clear();
    if (!map.HasMap())
        return;
    PrepareTiles(map);
    DrawTiles(map, left, top, shift, options, out);
    DrawUnitsScaled(map, left, top, shift, options, out, marks, true);
    DrawUnitsScaled(map, left, top, shift, options, out, marks, false);
}

} // namespace tarnwick
