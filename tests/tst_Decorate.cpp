// Terrain decoration: shares of decorated pictures per solid group, the modify modes, and the
// cells it never touches.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/Decorate.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

class DecorateTest : public ::testing::Test {
protected:
    TDocument doc;
    TDecorateOptions options;
    DecorateTest() {
        doc.NewMap(32, 0);
        options.Groups[4] = true; // light grass
    }
    // Counts the cells whose picture number (the low four bits of the MTXM value) is at or past
    // the plain-picture count of group 5, that is, the cells showing a decorated picture. For
    // example, with three plain pictures, variants 3 to 15 count and 0 to 2 do not.
    int CountDecorated() {
        const int plain = doc->PlainCount(5);
        int decorated = 0;
        for (std::uint16_t y = 0; y < 32; ++y)
            for (std::uint16_t x = 0; x < 32; ++x)
                decorated += (doc->getMTXM(x, y) & 15) >= plain;
        return decorated;
    }
};

// A share of 100 decorates all 1024 cells. A second run with share 0 brings every one back to
// plain, so a run also rewrites cells that an earlier run decorated.
TEST_F(DecorateTest, SharesOfZeroAndAHundred) {
    options.Shares[4] = 100;
    DecorateTerrain(*doc.map, options);
    EXPECT_EQ(CountDecorated(), 32 * 32);
    options.Shares[4] = 0;
    DecorateTerrain(*doc.map, options);
    EXPECT_EQ(CountDecorated(), 0);
}

// On a new map no cell is decorated yet, so in Decorated mode even a share of 100 must leave the
// whole layer as it was.
TEST_F(DecorateTest, DecoratedModeLeavesPlainCellsAlone) {
    options.Shares[4] = 100;
    options.Modify = TDecorateOptions::TModify::Decorated;
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    DecorateTerrain(*doc.map, options);
    EXPECT_EQ(doc->MtxmLayer(), before);
}

// The placed tile makes boundary tiles around it. The movement layer must stay unchanged, cell
// (14,14) must be decorated, and cell (20,20) must not be.
TEST_F(DecorateTest, OtherTilesMovementAndTheSelection) {
    doc->PlaceTile(10, 10, 0x10, 0); // water with boundary tiles around
    const std::uint16_t boundary = doc->getMTXM(9, 10);
    const std::vector<std::uint16_t> movement = doc->SqmLayer();
    options.Shares[4] = 100;
    options.Selection = std::array<int, 4>{14, 14, 8, 8};
    DecorateTerrain(*doc.map, options);
    EXPECT_EQ(doc->getMTXM(9, 10), boundary) << "boundary tiles are never touched";
    EXPECT_EQ(doc->SqmLayer(), movement);
    EXPECT_GE(doc->getMTXM(14, 14) & 15, doc->PlainCount(5));
    EXPECT_LT(doc->getMTXM(20, 20) & 15, doc->PlainCount(5)) << "outside the selection";
}

} // namespace
} // namespace tarnwick
