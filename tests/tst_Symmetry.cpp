// Symmetric terrain steps: random strokes of every terrain and size in every symmetry on every
// map size leave no black cell, no mismatched neighbours, and a map equal to its own images.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/BrushStroke.h"
#include "terrain/CopiedArea.h"
#include "terrain/FillSelection.h"
#include "terrain/Symmetry.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnwick {
namespace {

int Mismatches(const TMapData& map) {
    int found = 0;
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            TMatchcodes c, n;
            found += map.getMTXM(x, y) == 0;
            map.GetMatchcodes(map.getMTXM(x, y), c);
            if (x + 1 < map.Width()) {
                map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), n);
                found += c.Code[4] != n.Code[0] || c.Code[5] != n.Code[1];
            }
            if (y + 1 < map.Height()) {
                map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), n);
                found += c.Code[6] != n.Code[2] || c.Code[7] != n.Code[3];
            }
        }
    }
    return found;
}

// Cells whose image does not hold the turned tile, the same movement and the same oil byte.
int Asymmetries(const TMapData& map, TSymmetry symmetry) {
    int found = 0;
    const int w = map.Width(), h = map.Height();
    for (const TMapImage& image : SymmetryImages(symmetry, w, h)) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto [ix, iy] = ImageCell(image, w, h, x, y);
                const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
                const auto vx = static_cast<std::uint16_t>(ix), vy = static_cast<std::uint16_t>(iy);
                found += map.getMTXM(vx, vy) != ImageTile(map, image, map.getMTXM(ux, uy)) ||
                         map.getSQM(vx, vy) != map.getSQM(ux, uy) ||
                         map.getOILM(vx, vy) != map.getOILM(ux, uy);
            }
        }
    }
    return found;
}

// A new map's plain cells have random variants: one variant everywhere makes it symmetric.
void MakeUniform(TMapData& map) {
    const std::uint16_t tile = map.getMTXM(0, 0);
    for (std::uint16_t y = 0; y < map.Height(); ++y)
        for (std::uint16_t x = 0; x < map.Width(); ++x)
            map.setMTXM(x, y, tile);
}

constexpr std::array<std::uint16_t, 7> kTerrains = {0x10, 0x30, 0x50, 0x70, 0x80, 0xB0, 0xC0};

// `before` plain strokes, then `after` symmetric ones at random cells.
void PaintRandomly(TMapData& map, TSymmetry symmetry, int before, int after, unsigned seed) {
    const int size = map.Width();
    std::mt19937 random(seed);
    TBrushStroke stroke;
    for (int k = 0; k < before + after; ++k) {
        TBrushSettings brush;
        brush.Tile = kTerrains[random() % kTerrains.size()];
        brush.Size = 1 + 2 * static_cast<int>(random() % 3);
        brush.Player = static_cast<std::uint8_t>(random() % 8);
        const int x = static_cast<int>(random() % size), y = static_cast<int>(random() % size);
        TSymmetricStep step(map, k < before ? TSymmetry::None : symmetry, x, y);
        step.AtEachImage([&](std::size_t, const TMapImage& image) {
            const auto [ix, iy] = ImageCell(image, size, size, x, y);
            const TTileRect rect = stroke.Paint(map, ix, iy, brush);
            stroke.EndStroke();
            return rect;
        });
        step.Finish();
    }
}

TEST(SymmetryTest, RandomStrokesStayLegalAndSymmetricInEveryModeAndSize) {
    for (const TSymmetryName& name : kSymmetryNames) {
        for (int size : {32, 64, 96, 128}) {
            testing::TDocument doc(static_cast<std::uint32_t>(size));
            doc->NewMap(size, size / 32 - 1);
            MakeUniform(*doc.map);
            PaintRandomly(*doc.map, name.Symmetry, 0, 150, static_cast<unsigned>(size) * 7 + 1);
            EXPECT_EQ(Mismatches(*doc.map), 0) << name.Key << " " << size;
            EXPECT_EQ(Asymmetries(*doc.map, name.Symmetry), 0) << name.Key << " " << size;
        }
    }
}

// Symmetry switched on over a map that is not symmetric: the images are fitted to whatever
// terrain is around them, or the step keeps the plain strokes' result where they cannot be.
TEST(SymmetryTest, ImagesFitTheTerrainOfAnUnsymmetricMap) {
    for (const TSymmetryName& name : kSymmetryNames) {
        testing::TDocument doc(3);
        doc->NewMap(64, 1);
        PaintRandomly(*doc.map, name.Symmetry, 300, 150, 11);
        EXPECT_EQ(Mismatches(*doc.map), 0) << name.Key;
    }
}

} // namespace
} // namespace tarnwick
