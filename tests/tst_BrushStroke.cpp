// The brush stroke of the main window: footprints and their order, light and dark, the variant
// modes, the custom brush and the memory between calls.

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/BrushStroke.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick {
namespace {

using testing::TDocument;

class BrushStrokeTest : public ::testing::Test {
protected:
    TDocument doc;
    TBrushStroke stroke;
    TBrushSettings settings;
    BrushStrokeTest() { doc.NewMap(32, 0); }
};

TEST_F(BrushStrokeTest, FootprintsArePaintedInTheirOrder) {
    // Plain variants come from the random generator cell by cell, so the same seed and the
    // same order of PlaceTile calls give the same map.
    const std::vector<std::pair<int, int>> order5 = {
        {0, 0},  {-1, 0},  {-1, -1}, {0, -1},  {1, -1}, {1, 0},  {1, 1},  {0, 1},  {-1, 1},
        {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}, {2, 0},
        {2, 1},  {2, 2},   {1, 2},   {0, 2},   {-1, 2}, {-2, 2}, {-2, 1}};
    settings.Tile = 0x10;
    settings.Size = 5;
    TRandom::Seed(77);
    stroke.Paint(*doc.map, 12, 12, settings);
    const std::vector<std::uint16_t> painted = doc->MtxmLayer();

    TDocument by(1); // the same seed as the fixture: the same light-grass map
    by->NewMap(32, 0);
    TRandom::Seed(77);
    for (const auto& [dx, dy] : order5)
        by->PlaceTile(static_cast<std::uint16_t>(12 + dx), static_cast<std::uint16_t>(12 + dy),
                      0x10, 0);
    EXPECT_EQ(painted, by->MtxmLayer());
}

TEST_F(BrushStrokeTest, FiveByFiveAtTheCornerPaintsTheNineCellsInside) {
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    settings.Tile = 0x30;
    settings.Size = 5;
    settings.AdjustSurroundings = false;
    const TTileRect rect = stroke.Paint(*doc.map, 0, 0, settings);
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Top, 0);
    EXPECT_EQ(rect.Right, 3);
    EXPECT_EQ(rect.Bottom, 3);
    int changed = 0;
    for (std::uint16_t y = 0; y < 32; ++y)
        for (std::uint16_t x = 0; x < 32; ++x)
            if (doc->getMTXM(x, y) != before[static_cast<std::size_t>(32 * y + x)]) {
                ++changed;
                EXPECT_TRUE(x < 3 && y < 3);
                EXPECT_EQ(doc->getMTXM(x, y) >> 4, 3);
            }
    EXPECT_EQ(changed, 9);
    EXPECT_FALSE(doc->NoAdjust) << "the engine's flags hold only during the step";
}

TEST_F(BrushStrokeTest, DarkAndTheSameCellTwice) {
    settings.Tile = 0x50;
    settings.Dark = true;
    stroke.Paint(*doc.map, 5, 5, settings);
    EXPECT_EQ(doc->getMTXM(5, 5) >> 4, 6);
    doc->setMTXM(5, 5, 0x0051);
    EXPECT_TRUE(stroke.Paint(*doc.map, 5, 5, settings).Empty()) << "same cell, same tile: nothing";
    EXPECT_EQ(doc->getMTXM(5, 5), 0x0051);
    stroke.EndStroke();
    stroke.Paint(*doc.map, 5, 5, settings);
    EXPECT_EQ(doc->getMTXM(5, 5) >> 4, 6);
}

TEST_F(BrushStrokeTest, FillerVariantIsTheSameAcrossAStroke) {
    settings.Tile = 0x50;
    settings.Variant = TBrushVariant::Filler;
    settings.AdjustSurroundings = false;
    stroke.Paint(*doc.map, 3, 3, settings);
    const std::uint16_t first = doc->getMTXM(3, 3);
    const int plain = doc->PlainCount(5);
    EXPECT_GT(first & 15, plain) << "a filler variant lies after the gap";
    EXPECT_NE(doc->Terrain().Megatile(first), 0);
    for (int x = 4; x < 10; ++x) {
        stroke.Paint(*doc.map, x, 3, settings);
        EXPECT_EQ(doc->getMTXM(static_cast<std::uint16_t>(x), 3), first);
    }
    settings.Variant = TBrushVariant::Plain;
    stroke.Paint(*doc.map, 11, 3, settings);
    EXPECT_LT(doc->getMTXM(11, 3) & 15, plain);
    EXPECT_EQ(stroke.FillerVariant(), 0);
    // Random forgets the remembered filler too.
    settings.Variant = TBrushVariant::Filler;
    stroke.Paint(*doc.map, 12, 3, settings);
    ASSERT_NE(stroke.FillerVariant(), 0);
    settings.Variant = TBrushVariant::Random;
    stroke.Paint(*doc.map, 13, 3, settings);
    EXPECT_EQ(stroke.FillerVariant(), 0);
    // A group without fillers (the void tile's) paints its plain picture, never the next
    // group's first one.
    settings.Tile = 0x00;
    settings.Variant = TBrushVariant::Filler;
    stroke.Paint(*doc.map, 14, 3, settings);
    EXPECT_EQ(doc->getMTXM(14, 3), 0x0000);
    EXPECT_EQ(stroke.FillerVariant(), 0);
}

TEST_F(BrushStrokeTest, AWallOrACustomTileForgetsTheRememberedFiller) {
    settings.Variant = TBrushVariant::Filler;
    settings.AdjustSurroundings = false;
    for (const bool custom : {false, true}) {
        settings.Tile = 0x50;
        settings.CustomBrush = false;
        stroke.EndStroke();
        stroke.Paint(*doc.map, 3, 3, settings);
        ASSERT_NE(stroke.FillerVariant(), 0);
        settings.Tile = custom ? std::uint16_t{0x0051} : std::uint16_t{0x0090}; // picked, or a wall
        settings.CustomBrush = custom;
        stroke.EndStroke();
        stroke.Paint(*doc.map, 8, 8, settings);
        EXPECT_EQ(stroke.FillerVariant(), 0) << (custom ? "custom" : "wall");
    }
}

TEST_F(BrushStrokeTest, FillerDrawsAnewWhenTheTerrainChanges) {
    settings.Variant = TBrushVariant::Filler;
    settings.AdjustSurroundings = false;
    // Find two solid groups whose filler runs differ, so that one's slot is empty in the other.
    for (std::uint16_t from : {0x50, 0x30, 0x10, 0x70, 0x80}) {
        for (std::uint16_t to : {0x50, 0x30, 0x10, 0x70, 0x80}) {
            for (int round = 0; round < 20; ++round) {
                settings.Tile = from;
                stroke.EndStroke();
                stroke.Paint(*doc.map, 3, 3, settings);
                const int remembered = stroke.FillerVariant();
                if (doc->Terrain().Megatile(static_cast<std::uint16_t>(to | remembered)) != 0)
                    continue;
                settings.Tile = to;
                stroke.Paint(*doc.map, 4, 3, settings);
                const std::uint16_t painted = doc->getMTXM(4, 3);
                EXPECT_NE(doc->Terrain().Megatile(painted), 0)
                    << std::hex << from << " -> " << to << ": a black cell";
                return;
            }
        }
    }
    GTEST_SKIP() << "the tilesets have no two groups with different filler runs";
}

TEST_F(BrushStrokeTest, CustomBrushPaintsExactlyThePickedTile) {
    settings.CustomBrush = true;
    settings.Dark = true; // left over from the map brush
    settings.Variant = TBrushVariant::Filler;
    settings.Tile = 0x0011; // light water, variant 1
    settings.AdjustSurroundings = false;
    stroke.Paint(*doc.map, 6, 6, settings);
    EXPECT_EQ(doc->getMTXM(6, 6), 0x0011);
}

TEST_F(BrushStrokeTest, FillerStrokesDrawEveryFillerVariant) {
    settings.Tile = 0x50;
    settings.Variant = TBrushVariant::Filler;
    settings.AdjustSurroundings = false;
    std::set<int> filler; // the slots after the first gap of the group
    bool gap = false;
    for (int slot = 0; slot < 16; ++slot) {
        const bool used = doc->Terrain().Megatile(static_cast<std::uint16_t>(0x50 | slot)) != 0;
        gap = gap || !used;
        if (gap && used)
            filler.insert(slot);
    }
    ASSERT_GE(filler.size(), 2u);
    std::set<int> drawn;
    for (int stroke = 0; stroke < 200; ++stroke) {
        this->stroke.EndStroke();
        this->stroke.Paint(*doc.map, stroke % 30, 20, settings);
        drawn.insert(doc->getMTXM(static_cast<std::uint16_t>(stroke % 30), 20) & 15);
        settings.Variant = TBrushVariant::Plain; // Plain forgets the remembered variant
        this->stroke.Paint(*doc.map, 31, 31, settings);
        settings.Variant = TBrushVariant::Filler;
    }
    EXPECT_EQ(drawn, filler) << "every filler variant, the last one too, and nothing else";
}

// Clicking again on a cell that shows the remembered filler draws a new one, so a map maker can
// click through the fillers; the cells on the map's edges are cells like any other.
TEST_F(BrushStrokeTest, ANewStrokeOnTheSameFillerDrawsAgainOnEveryCell) {
    settings.Tile = 0x50;
    settings.Variant = TBrushVariant::Filler;
    settings.AdjustSurroundings = false;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {31, 31}, {9, 9}}) {
        std::set<int> drawn;
        for (int click = 0; click < 40; ++click) {
            stroke.EndStroke();
            stroke.Paint(*doc.map, x, y, settings);
            drawn.insert(
                doc->getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) & 15);
        }
        EXPECT_GE(drawn.size(), 2u) << x << "," << y;
    }
}

TEST_F(BrushStrokeTest, RandomVariantsCanBeAnyPicture) {
    settings.Tile = 0x50;
    settings.Variant = TBrushVariant::Random;
    settings.AdjustSurroundings = false;
    std::set<int> seen;
    for (int x = 0; x < 32; ++x) {
        stroke.Paint(*doc.map, x, 7, settings);
        const std::uint16_t tile = doc->getMTXM(static_cast<std::uint16_t>(x), 7);
        EXPECT_NE(doc->Terrain().Megatile(tile), 0);
        seen.insert(tile & 15);
    }
    EXPECT_GT(*seen.rbegin(), doc->PlainCount(5)) << "fillers come up too";
}

TEST_F(BrushStrokeTest, TheCustomBrushPlacesWallsExactly) {
    settings.CustomBrush = true;
    settings.Tile = 0x0843; // human wall connected north and south, variant 3
    stroke.Paint(*doc.map, 10, 10, settings);
    EXPECT_EQ(doc->getMTXM(10, 10), 0x0843);
    EXPECT_FALSE(doc->NoWallConnect);
    // Without the custom brush the wall connects to what is around it instead.
    settings.CustomBrush = false;
    settings.Tile = 0xB0;
    stroke.Paint(*doc.map, 20, 20, settings);
    EXPECT_EQ(doc->getMTXM(20, 20) >> 4, 9);
}

} // namespace
} // namespace tarnwick
