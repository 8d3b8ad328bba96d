// Symmetric terrain steps: random strokes of every terrain and size in every symmetry on every
// map size leave no black cell, no mismatched neighbours, and a map equal to its own images.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/TerrainChecks.h"
#include "terrain/BrushStroke.h"
#include "terrain/CopiedArea.h"
#include "terrain/FillSelection.h"
#include "terrain/Symmetry.h"

#include <gtest/gtest.h>

#include <random>

namespace tarnwick {
namespace {

using testing::Asymmetries;
using testing::MakeUniform;
using testing::Mismatches;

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
            doc.NewMap(size, size / 32 - 1);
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
        doc.NewMap(64, 1);
        PaintRandomly(*doc.map, name.Symmetry, 300, 150, 11);
        EXPECT_EQ(Mismatches(*doc.map), 0) << name.Key;
    }
}

} // namespace
} // namespace tarnwick
