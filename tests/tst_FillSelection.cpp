// Filling the terrain selection with the brush, with and without adjusted edges, and with the
// movement brush.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/FillSelection.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

// Each test starts from a fresh 32 by 32 map of era 0 and a brush that paints tile 0x10, whose
// high nibble 1 is the group later checked in the filled cells.
class FillSelectionTest : public ::testing::Test {
protected:
    TDocument doc;
    TFillBrush brush;
    FillSelectionTest() {
        doc.NewMap(32, 0);
        brush.Terrain.Tile = 0x10;
    }
};

TEST_F(FillSelectionTest, WithoutAdjustingExactlyTheSelectedCellsChange) {
    doc->setOILM(6, 6, 9);
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    // The corners are given as (7,7) then (5,5), so their order does not matter; the returned
    // rectangle's Right is one past the last filled column, 8 for columns 5 to 7.
    const TTileRect rect = FillSelection(*doc.map, 7, 7, 5, 5, brush, false);
    EXPECT_EQ(rect.Left, 5);
    EXPECT_EQ(rect.Right, 8);
    for (std::uint16_t y = 0; y < 32; ++y)
        for (std::uint16_t x = 0; x < 32; ++x) {
            const bool inside = x >= 5 && x <= 7 && y >= 5 && y <= 7;
            if (inside) {
                // A filled cell holds a tile of group 1 whose low nibble picks one of that group's
                // plain variants, and its movement low byte becomes 0x40.
                EXPECT_EQ(doc->getMTXM(x, y) >> 4, 1);
                EXPECT_LT(doc->getMTXM(x, y) & 15, doc->PlainCount(1));
                EXPECT_EQ(doc->getSQM(x, y) & 0xFF, 0x40);
            } else {
                // MtxmLayer is stored row by row, so cell (x,y) sits at index 32 * y + x.
                EXPECT_EQ(doc->getMTXM(x, y), before[static_cast<std::size_t>(32 * y + x)]);
            }
        }
    EXPECT_EQ(doc->getOILM(6, 6), 9) << "a fill leaves the oil alone";
}

TEST_F(FillSelectionTest, AdjustedEdgesJoinTheSurroundings) {
    FillSelection(*doc.map, 10, 10, 10, 10, brush, true); // a single cell: PlaceTile twice
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 1);
    EXPECT_EQ(doc->getMTXM(9, 10) >> 8, 2) << "a coast grew around it";
    FillSelection(*doc.map, 20, 20, 25, 24, brush, true);
    // Only the seams between left and right neighbours are checked, over a band two cells wider
    // than the filled rectangle, so that edge code 4 of each tile must equal edge code 0 of the
    // tile to its right.
    for (std::uint16_t y = 18; y < 28; ++y)
        for (std::uint16_t x = 18; x < 28; ++x) {
            TMatchcodes c, r;
            doc->GetMatchcodes(doc->getMTXM(x, y), c);
            doc->GetMatchcodes(doc->getMTXM(static_cast<std::uint16_t>(x + 1), y), r);
            ASSERT_EQ(c.Code[4], r.Code[0]) << x << "," << y;
        }
}

TEST_F(FillSelectionTest, MovementBrushChangesOnlyMovement) {
    const std::vector<std::uint16_t> tiles = doc->MtxmLayer();
    brush.Movement = 0x0240;
    FillSelection(*doc.map, 0, 0, 3, 3, brush, true);
    EXPECT_EQ(doc->MtxmLayer(), tiles);
    // The movement brush writes its value whole, while (4,4), outside the rectangle, keeps 0x01.
    EXPECT_EQ(doc->getSQM(3, 3), 0x0240);
    EXPECT_EQ(doc->getSQM(4, 4), 0x01);
}

TEST_F(FillSelectionTest, FillerUsesTheRememberedVariant) {
    brush.Terrain.Tile = 0x50;
    brush.Terrain.Variant = TBrushVariant::Filler;
    brush.RememberedFiller = 7;
    FillSelection(*doc.map, 1, 1, 2, 2, brush, false);
    // The remembered slot 7 joins the group 0x50, giving 0x57 in every cell.
    EXPECT_EQ(doc->getMTXM(1, 1), 0x57);
    EXPECT_EQ(doc->getMTXM(2, 2), 0x57);
    brush.Terrain.Tile = 0xB0; // walls are written exactly
    FillSelection(*doc.map, 5, 1, 6, 1, brush, false);
    EXPECT_EQ(doc->getMTXM(5, 1), 0xB0);
}

TEST_F(FillSelectionTest, RememberedFillerEmptyInTheGroupIsDrawnAnew) {
    brush.Terrain.Variant = TBrushVariant::Filler;
    for (std::uint16_t tile : {0x10, 0x30, 0x50, 0x70, 0x80}) {
        for (int slot = 1; slot < 16; ++slot) {
            // Only slots with no megatile are tried, since those are the ones that would leave a
            // black cell.
            if (doc->Terrain().Megatile(static_cast<std::uint16_t>(tile | slot)) != 0)
                continue;
            brush.Terrain.Tile = tile;
            brush.RememberedFiller = static_cast<std::uint8_t>(slot); // from another terrain
            FillSelection(*doc.map, 2, 2, 6, 6, brush, false);
            for (std::uint16_t y = 2; y <= 6; ++y)
                for (std::uint16_t x = 2; x <= 6; ++x)
                    ASSERT_NE(doc->Terrain().Megatile(doc->getMTXM(x, y)), 0)
                        << std::hex << tile << " slot " << slot << ": a black cell";
        }
    }
}

} // namespace
} // namespace tarnwick
