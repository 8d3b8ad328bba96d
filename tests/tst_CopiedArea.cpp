// The terrain clipboard: copying a rectangle, turning boundary and wall shapes with flips and
// rotations, and pasting with and without adjusted edges.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/CopiedArea.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick {
namespace {

using testing::TDocument;

// Bits 4 to 7 of a tile are its shape index; for example 0x0843 gives (0x84) & 0x0F = 4.
std::uint16_t Shape(std::uint16_t tile) {
    return (tile >> 4) & 0x0F;
}

// Each table gives, for shape s (corner mask s + 1), the shape after one transform; for example,
// FlipLeftRight turns shape 0 into shape 1, and shape 15 stays 15 under all three.
TEST(ShapeTransformTest, CornerTablesOfBoundaryTiles) {
    // The corner permutations as tables, shape index s of mask s + 1.
    const std::array<std::array<int, 16>, 3> tables = {{
        {1, 0, 2, 7, 9, 8, 10, 3, 5, 4, 6, 11, 13, 12, 14, 15},
        {3, 7, 11, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 15},
        {1, 7, 9, 0, 2, 8, 10, 3, 5, 11, 13, 4, 6, 12, 14, 15},
    }};
    const std::array<TShapeTransform, 3> kinds = {TShapeTransform::FlipLeftRight,
                                                  TShapeTransform::MirrorTopBottom,
                                                  TShapeTransform::Rotate90};
    for (std::size_t k = 0; k < 3; ++k)
        for (int s = 0; s < 16; ++s) {
            // Block 3 and variant 5 are fixed, so only the shape nibble may change, which the
            // 0xFF0F mask checks.
            const auto tile = static_cast<std::uint16_t>(0x300 | (s << 4) | 0x5);
            const std::uint16_t turned = TransformTile(tile, kinds[k]);
            EXPECT_EQ(Shape(turned), tables[k][static_cast<std::size_t>(s)])
                << "table " << k << " shape " << s;
            EXPECT_EQ(turned & 0xFF0F, 0x305) << "block and variant stay";
        }
    // Dark water in the north-west corner.
    EXPECT_EQ(TransformTile(0x100, TShapeTransform::FlipLeftRight), 0x110);
    // Mirroring moves shape 0 to shape 3 (mask 4), where flipping and rotating both move it to
    // shape 1.
    EXPECT_EQ(TransformTile(0x100, TShapeTransform::MirrorTopBottom), 0x130);
    EXPECT_EQ(TransformTile(0x100, TShapeTransform::Rotate90), 0x110);
    // These four values, all with a high byte of zero, come back unchanged from a rotation.
    for (std::uint16_t solid : {0x0000, 0x0053, 0x00B0, 0x00FF})
        EXPECT_EQ(TransformTile(solid, TShapeTransform::Rotate90), solid);
}

TEST(ShapeTransformTest, WallsTurnTheirConnectedSides) {
    // A human wall connected north and south (mask 5, shape 4).
    const std::uint16_t northSouth = 0x840;
    // A north-south wall is its own mirror image both ways, but rotation gives shape 9, whose mask
    // 10 is east plus west.
    EXPECT_EQ(TransformTile(northSouth, TShapeTransform::FlipLeftRight), northSouth);
    EXPECT_EQ(TransformTile(northSouth, TShapeTransform::MirrorTopBottom), northSouth);
    EXPECT_EQ(Shape(TransformTile(northSouth, TShapeTransform::Rotate90)) + 1, 2 | 8)
        << "east and west";
    // Connected north only (mask 4) turns to east (mask 2), flips to south with a mirror.
    EXPECT_EQ(Shape(TransformTile(0x930, TShapeTransform::Rotate90)) + 1, 2);
    EXPECT_EQ(Shape(TransformTile(0x930, TShapeTransform::MirrorTopBottom)) + 1, 1);
}

// Every cell gets a value traceable to its position: tile block 1, shape x % 14 and variant y % 3;
// movement x * 100 + y; oil x + y. Cell (3, 4) thus holds movement 304 and oil 7.
class CopiedAreaTest : public ::testing::Test {
protected:
    TDocument doc;
    CopiedAreaTest() {
        doc.NewMap(32, 0);
        for (std::uint16_t y = 0; y < 32; ++y)
            for (std::uint16_t x = 0; x < 32; ++x) {
                doc->setMTXM(x, y, static_cast<std::uint16_t>(0x100 + (x % 14) * 16 + y % 3));
                doc->setSQM(x, y, static_cast<std::uint16_t>(x * 100 + y));
                doc->setOILM(x, y, static_cast<std::uint8_t>(x + y));
            }
    }
    // Reads row by row, so two areas compare equal only if their tiles match in the same row-major
    // order.
    static std::vector<std::uint16_t> Tiles(const TCopiedArea& a) {
        std::vector<std::uint16_t> tiles;
        for (int r = 0; r < a.Height(); ++r)
            for (int c = 0; c < a.Width(); ++c)
                tiles.push_back(a.TileAt(c, r));
        return tiles;
    }
};

// Corners (2, 3) and (6, 4) are both inclusive: 6 - 2 + 1 = 5 columns and 2 rows. MovementAt(1, 1)
// is map cell (3, 4), giving 304; OilAt(4, 0) is cell (6, 3), giving 9.
TEST_F(CopiedAreaTest, CornersInEitherOrderGiveTheSameCopy) {
    const TCopiedArea forward(*doc.map, 2, 3, 6, 4), backward(*doc.map, 6, 4, 2, 3);
    EXPECT_EQ(forward.Width(), 5);
    EXPECT_EQ(forward.Height(), 2);
    EXPECT_EQ(Tiles(forward), Tiles(backward));
    EXPECT_EQ(forward.MovementAt(1, 1), 3 * 100 + 4);
    EXPECT_EQ(forward.OilAt(4, 0), 6 + 3);
}

// The area covers columns 0 to 2 and rows 0 to 1, 3 wide and 2 tall, so one rotation swaps the
// sizes.
TEST_F(CopiedAreaTest, RotationsAndFlipsComeBackToTheStart) {
    TCopiedArea area(*doc.map, 0, 0, 2, 1);
    const auto start = Tiles(area);
    area.Rotate();
    EXPECT_EQ(area.Width(), 2);
    EXPECT_EQ(area.Height(), 3);
    // (column, row) went to (height - 1 - row, column): the old (0, 0) is now at (1, 0).
    EXPECT_EQ(area.TileAt(1, 0), TransformTile(start[0], TShapeTransform::Rotate90));
    // Movement values move with their cells but keep their values, unlike tiles, which are turned.
    EXPECT_EQ(area.MovementAt(1, 0), doc->getSQM(0, 0));
    area.Rotate();
    area.Rotate();
    area.Rotate();
    EXPECT_EQ(Tiles(area), start);
    area.Flip(true, false);
    area.Flip(true, false);
    EXPECT_EQ(Tiles(area), start);
    // Flipping both ways puts the old bottom-right cell, map (2, 1), at (0, 0).
    area.Flip(true, true);
    EXPECT_EQ(area.MovementAt(0, 0), doc->getSQM(2, 1));
}

TEST_F(CopiedAreaTest, PastingClipsAtTheMapEdges) {
    const TCopiedArea area(*doc.map, 10, 10, 14, 15);
    // The map is replaced after the copy, so the area must hold its own tiles, movement and oil.
    doc.NewMap(32, 0);
    // The 5 by 6 area at (-2, -3) loses its first two columns and three rows; copy columns 2 to 4
    // and rows 3 to 5 land on map cells 0 to 2, so Right and Bottom are 3.
    const TTileRect rect = area.Paste(*doc.map, -2, -3, false);
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Top, 0);
    EXPECT_EQ(rect.Right, 3);
    EXPECT_EQ(rect.Bottom, 3);
    EXPECT_EQ(doc->getMTXM(0, 0), area.TileAt(2, 3));
    EXPECT_EQ(doc->getSQM(2, 2), area.MovementAt(4, 5));
    // Cell (3, 0) keeps the fresh map's tile, whose value >> 4 is 5.
    EXPECT_EQ(doc->getMTXM(3, 0) >> 4, 5) << "nothing beyond the copy";
    EXPECT_TRUE(area.Paste(*doc.map, 40, 2, false).Empty()) << "wholly outside: nothing";
    // Only the first row fits on the bottom row of the map.
    const TTileRect bottom = area.Paste(*doc.map, 20, 31, false);
    EXPECT_EQ(bottom.Top, 31);
    EXPECT_EQ(bottom.Bottom, 32);
    EXPECT_EQ(doc->getMTXM(21, 31), area.TileAt(1, 0));
    // At x = -10 all five columns end left of 0, so nothing is pasted.
    EXPECT_TRUE(area.Paste(*doc.map, -10, 2, false).Empty());
}

TEST_F(CopiedAreaTest, ACopyOfOneColumnOrOneRowPastes) {
    // Equal corners in one axis give a single column (1 by 5) and a single row (5 by 1).
    const TCopiedArea column(*doc.map, 10, 10, 10, 14), row(*doc.map, 10, 10, 14, 10);
    for (const TCopiedArea* strip : {&column, &row}) {
        doc.NewMap(32, 0);
        const TTileRect rect = strip->Paste(*doc.map, 3, 4, false);
        EXPECT_EQ(rect.Right - rect.Left, strip->Width());
        EXPECT_EQ(rect.Bottom - rect.Top, strip->Height());
        // For each strip, the cell at its far end is checked: (0, 4) for the column, (4, 0) for
        // the row.
        const int last = strip->Width() == 1 ? strip->Height() - 1 : strip->Width() - 1;
        const int cx = strip->Width() == 1 ? 0 : last, cy = strip->Width() == 1 ? last : 0;
        EXPECT_EQ(
            doc->getMTXM(static_cast<std::uint16_t>(3 + cx), static_cast<std::uint16_t>(4 + cy)),
            strip->TileAt(cx, cy));
    }
}

TEST_F(CopiedAreaTest, AdjustedPasteJoinsTheSurroundings) {
    doc.NewMap(32, 0);
    doc->PlaceTile(3, 3, 0x10, 0); // a pond: water with its coast
    // A 3 by 3 copy around the placed water, holding its coast.
    const TCopiedArea pond(*doc.map, 2, 2, 4, 4);
    doc.NewMap(32, 0);
    pond.Paste(*doc.map, 20, 20, true);
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_EQ(doc->getMTXM(static_cast<std::uint16_t>(20 + dx),
                                   static_cast<std::uint16_t>(20 + dy)),
                      pond.TileAt(dx, dy));
    // Around the pasted coast the grass gave way to dirt, so every neighbour matches.
    for (std::uint16_t y = 18; y < 25; ++y)
        for (std::uint16_t x = 18; x < 25; ++x) {
            TMatchcodes c, r;
            doc->GetMatchcodes(doc->getMTXM(x, y), c);
            doc->GetMatchcodes(doc->getMTXM(static_cast<std::uint16_t>(x + 1), y), r);
            // Code 4 is the right edge, top half, of a cell; it must equal code 0 of the cell to
            // its right.
            EXPECT_EQ(c.Code[4], r.Code[0]) << x << "," << y;
        }
}

TEST_F(CopiedAreaTest, AnAdjustedPasteOverTheTopLeftEdgeJoinsWithItsOwnBorderCells) {
    doc.NewMap(32, 0);
    doc->PlaceTile(4, 6, 0x10, 0); // a pond low in the copy, so that its rows differ
    doc->PlaceTile(5, 6, 0x10, 0);
    // A 6 by 7 copy whose lower rows differ from its upper ones.
    const TCopiedArea area(*doc.map, 2, 2, 7, 8);
    doc.NewMap(32, 0);
    // Copy column 0 and rows 0 to 2 are cut off, so the map's top-left cells come from the copy's
    // inner cells, and those must join their neighbours both to the right and below.
    area.Paste(*doc.map, -1, -3, true); // one column and three rows hang off the map
    for (std::uint16_t y = 0; y < 6; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) {
            TMatchcodes c, right, below;
            doc->GetMatchcodes(doc->getMTXM(x, y), c);
            doc->GetMatchcodes(doc->getMTXM(static_cast<std::uint16_t>(x + 1), y), right);
            doc->GetMatchcodes(doc->getMTXM(x, static_cast<std::uint16_t>(y + 1)), below);
            EXPECT_EQ(c.Code[4], right.Code[0]) << x << "," << y; // right edge, top half
            EXPECT_EQ(c.Code[5], right.Code[1]) << x << "," << y;
            EXPECT_EQ(c.Code[6], below.Code[2]) << x << "," << y; // bottom edge, left half
            EXPECT_EQ(c.Code[7], below.Code[3]) << x << "," << y;
        }
}

TEST(BorderCellsTest, TheOrderOfTheEdgePasses) {
    // A one-cell range gives just that cell, and a 3 by 3 ring gives its 8 edge cells in this
    // fixed order, starting down the left column.
    EXPECT_EQ(BorderCells(5, 5, 5, 5), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(BorderCells(0, 0, 2, 2),
              (std::vector<std::pair<int, int>>{
                  {0, 1}, {0, 2}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(BorderCells(0, 0, 1, 1).size(), 4u);
    // A single row or column still visits every one of its cells.
    const auto row = BorderCells(3, 7, 6, 7);
    const std::set<std::pair<int, int>> rowCells(row.begin(), row.end());
    EXPECT_EQ(rowCells, (std::set<std::pair<int, int>>{{3, 7}, {4, 7}, {5, 7}, {6, 7}}));
    const auto column = BorderCells(2, 0, 2, 2);
    const std::set<std::pair<int, int>> columnCells(column.begin(), column.end());
    EXPECT_EQ(columnCells, (std::set<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
}

// Oil marks and movement travel with their tiles through every turn, and a paste puts them on
// the map.
TEST(CopiedAreaMarksTest, OilAndMovementMoveWithTheirTiles) {
    testing::TDocument doc;
    doc.NewMap(32, 0);
    // Only these two cells have oil, so the copy holds exactly two nonzero marks.
    doc->setOILM(2, 3, 0x11); // top-left of a 3 x 2 area (2..4, 3..4)
    doc->setOILM(4, 4, 0x22); // bottom-right
    doc->setSQM(2, 3, 0x0140);
    TCopiedArea area(*doc.map, 2, 3, 4, 4);
    ASSERT_EQ(area.Width(), 3);
    ASSERT_EQ(area.Height(), 2);
    EXPECT_EQ(area.OilAt(0, 0), 0x11);
    EXPECT_EQ(area.OilAt(2, 1), 0x22);
    area.Flip(true, false); // left-right
    // Flipping left to right moves column 0 to 2 and column 2 to 0 within each row.
    EXPECT_EQ(area.OilAt(2, 0), 0x11);
    EXPECT_EQ(area.OilAt(0, 1), 0x22);
    EXPECT_EQ(area.MovementAt(2, 0), 0x0140);
    area.Flip(false, true); // top-bottom
    // Flipping top to bottom then swaps the rows, so the marks sit at (2, 1) and (0, 0).
    EXPECT_EQ(area.OilAt(2, 1), 0x11);
    EXPECT_EQ(area.OilAt(0, 0), 0x22);
    area.Rotate(); // now 2 x 3
    ASSERT_EQ(area.Width(), 2);
    ASSERT_EQ(area.Height(), 3);
    int marks = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            marks += area.OilAt(column, row) != 0;
    EXPECT_EQ(marks, 2) << "no mark lost or doubled by the turn";
    // The 2 by 3 area covers map columns 20 to 21 and rows 20 to 22, where both marks must arrive.
    area.Paste(*doc.map, 20, 20, false);
    int pasted = 0;
    for (std::uint16_t y = 20; y < 23; ++y)
        for (std::uint16_t x = 20; x < 22; ++x)
            pasted += doc->getOILM(x, y) == 0x11 || doc->getOILM(x, y) == 0x22;
    EXPECT_EQ(pasted, 2);
}

} // namespace
} // namespace tarnwick
