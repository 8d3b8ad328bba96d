/*
 * Small pictures of whole maps as TRgbImage, with each pixel packed as opaque alpha in the top
 * byte, then red, green and blue. TerrainClassPicture colours each cell by its terrain class from
 * a per-era table and draws the units over it, needing no game data. MiniMapPicture renders the
 * editor's minimap at one pixel per cell. ScaledToFit then brings either picture to a size,
 * averaging boxes of source pixels when shrinking and repeating pixels when enlarging.
 */
#include "editor/Thumbnail.h"

#include "editor/MiniMap.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

// Per era, in the order of TTerrainClass: water, coast, grass, trees, rock, walls, dirt.
constexpr std::array<std::array<std::uint32_t, 7>, 4> kClassColors = {{
    {0x2850A8, 0xA08850, 0x3C7828, 0x1C4014, 0x6C6C6C, 0xB0B0B0, 0x8C6C40}, // Forest
    {0x304C8C, 0x8890A0, 0xE8ECF0, 0x2C4838, 0x707880, 0xC8B8A0, 0xB8C4D0}, // Winter
    {0x30406C, 0x7C6440, 0x8C7C48, 0x4C5420, 0x5C4C3C, 0xB4ACA0, 0xA4845C}, // Wasteland
    {0x284838, 0x6C6C40, 0x4C7C2C, 0x203818, 0x585048, 0xA8A8A0, 0x6C5C38}, // Swamp
}};

void FillCells(TRgbImage& out, int x, int y, int w, int h, std::uint32_t color) {
    // The rectangle is clipped to the image, so a unit at the edge is drawn in part: a 2 by 2 unit
    // at (63, 63) on a 64 by 64 picture sets one pixel.
    for (int cy = std::max(y, 0); cy < std::min(y + h, out.Height); ++cy)
        for (int cx = std::max(x, 0); cx < std::min(x + w, out.Width); ++cx)
            out.Pixels[static_cast<std::size_t>(cy) * out.Width + cx] = color;
}

// Averages the box from (x0, y0) up to but not including (x1, y1), rounded to nearest: red 10 and
// 13 give (23 + 1) / 2 = 12.
std::uint32_t Average(const TRgbImage& picture, int x0, int y0, int x1, int y1) {
    std::uint32_t r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    // An empty box gives opaque black.
    if (n == 0)
        return 0xFF000000u;
    return 0xFF000000u | ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
}

} // namespace

std::uint32_t TerrainClassColor(int era, TTerrainClass kind) {
    // An era outside 0 to 3 uses the first row.
    const auto row = static_cast<std::size_t>(era >= 0 && era < 4 ? era : 0);
    return 0xFF000000u | kClassColors[row][static_cast<std::size_t>(kind)];
}

TRgbImage TerrainClassPicture(const TPudLayers& layers, const TUnitShapes& shapes) {
    TRgbImage out;
    out.Resize(layers.Size, layers.Size);
    // Pixel i is cell i, so Tiles, when not empty, must hold Size × Size entries.
    for (std::size_t i = 0; i < out.Pixels.size(); ++i)
        out.Pixels[i] =
            TerrainClassColor(layers.Era, layers.Tiles.empty() ? TTerrainClass::Grass
                                                               : TerrainClassOf(layers.Tiles[i]));
    // Two passes over the units, ground ones first, so that flyers are drawn over them.
    for (const bool flyers : {false, true})
        for (const TPudUnit& unit : layers.Units) {
            const TUnitShape shape = shapes(unit.type);
            if (shape.Flying == flyers)
                FillCells(out, unit.x, unit.y, shape.Width, shape.Height,
                          MiniMapUnitColor(unit.type, unit.owner));
        }
    return out;
}

TRgbImage MiniMapPicture(const TMapData& map) {
    TMiniMap miniMap;
    miniMap.SetScale(1);
    miniMap.Rebuild(map);
    TRgbImage out;
    miniMap.Compose(map, 0, 0, -1, -1, out);
    return out;
}

TRgbImage ScaledToFit(const TRgbImage& picture, int size) {
    TRgbImage out;
    // Both sides use the larger side's factor, rounded: 128 by 64 to 32 gives width (4096 + 64) /
    // 128 = 32 and height (2048 + 64) / 128 = 16.
    const int larger = std::max(picture.Width, picture.Height);
    if (larger <= 0 || size <= 0)
        return out;
    const auto scaled = [&](int side) {
        // No side drops below one pixel: 100 by 3 to 16 gives a height of (48 + 50) / 100 = 0,
        // raised to 1.
        return std::max(1,
                        static_cast<int>((static_cast<long>(side) * size + larger / 2) / larger));
    };
    out.Resize(scaled(picture.Width), scaled(picture.Height));
    // Source pixel a output pixel starts at, and the one after the last it covers.
    const auto from = [&](int p, int outSide, int inSide) {
        // The first source pixel is rounded down: when enlarging 64 to 256, output pixel 5 starts
        // at 5 × 64 / 256 = 1.
        return static_cast<int>(static_cast<long>(p) * inSide / outSide);
    };
    const auto to = [&](int p, int outSide, int inSide) {
        // At equal sizes from is p and to is p + 1, so the picture is copied pixel for pixel.
        if (outSide >= inSide)
            return from(p, outSide, inSide) + 1; // a block of one cell's colour
        // When shrinking, the end is rounded up, so neighbouring boxes can share a pixel: 100 to
        // 16 gives output 0 the range 0 to 7 and output 1 the range 6 to 13.
        const long end = (static_cast<long>(p + 1) * inSide + outSide - 1) / outSide;
        return std::max(static_cast<int>(end), from(p, outSide, inSide) + 1);
    };
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = Average(
                picture, from(x, out.Width, picture.Width), from(y, out.Height, picture.Height),
                to(x, out.Width, picture.Width), to(y, out.Height, picture.Height));
    return out;
}

} // namespace tarnwick
