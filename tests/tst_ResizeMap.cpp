// A new map size: every old cell that stays is where the offset puts it, tile and movement as
// they were (the transition to the new terrain is made in the new cells), every unit that stays
// moved by the offset, and the ones that no longer fit are named before and gone after.
#include "terrain/ResizeMap.h"

#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

// Every pair of neighbouring cells fits: the codes along their common edge agree.
void ExpectEveryEdgeFits(const TMapData& map, const std::string& what) {
    for (std::uint16_t y = 0; y < map.Height(); ++y)
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            TMatchcodes here, right, below;
            // Codes 4 and 5 of a cell must equal codes 0 and 1 of its right neighbour, and codes 6
            // and 7 must equal codes 2 and 3 of the cell below. The last column and the last row
            // have no neighbour on that side.
            map.GetMatchcodes(map.getMTXM(x, y), here);
            if (x + 1 < map.Width()) {
                map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), right);
                ASSERT_TRUE(here.Code[4] == right.Code[0] && here.Code[5] == right.Code[1])
                    << what << " at " << x << "," << y;
            }
            if (y + 1 < map.Height()) {
                map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), below);
                ASSERT_TRUE(here.Code[6] == below.Code[2] && here.Code[7] == below.Code[3])
                    << what << " at " << x << "," << y;
            }
        }
}

// Every pair of game sizes is checked with all nine anchors.
TEST(ResizeMapTest, OldCellsAndUnitsMoveByTheOffsetAndTheEdgeFitsTheNewTerrain) {
    testing::TDocument doc;
    for (const int from : kGameMapSizes)
        for (const int to : kGameMapSizes)
            for (int anchor = 0; anchor < 9; ++anchor) {
                doc.NewMap(from, 0);
                // Rock, water and trees at the old edge, for the new terrain to meet.
                doc->PlaceTile(static_cast<std::uint16_t>(from / 2), 1, 0x80, 0);
                doc->PlaceTile(0, static_cast<std::uint16_t>(from / 2), 0x10, 0);
                doc->PlaceTile(static_cast<std::uint16_t>(from - 2),
                               static_cast<std::uint16_t>(from - 2), 0x70, 0);
                // The units sit at the top-left corner, near the top-right edge, in the centre and
                // at the bottom-right corner, so most shrinking anchors leave some of them out.
                doc->Units = {{0, 0, 94, 0, 0},
                              {static_cast<std::uint16_t>(from - 3), 5, 92, 15, 10},
                              {static_cast<std::uint16_t>(from / 2),
                               static_cast<std::uint16_t>(from / 2), 1, 1, 0},
                              {static_cast<std::uint16_t>(from - 1),
                               static_cast<std::uint16_t>(from - 1), 94, 2, 0}};
                // The old layers are kept before the resize and are read at index y * from + x.
                const std::vector<std::uint16_t> old = doc->MtxmLayer();
                const std::vector<std::uint16_t> oldMovement = doc->SqmLayer();
                const std::vector<TPudUnit> oldUnits = doc->Units;
                // The fill cycles with anchor and size. For example, from 64 with anchor 3 uses
                // entry (3 + 2) % count.
                const TResizeFill fill =
                    kResizeFills[static_cast<std::size_t>(anchor + from / 32) % kResizeFills.size()]
                        .Fill;
                TResizePlan plan{to, 0, 0, fill};
                std::tie(plan.OffsetX, plan.OffsetY) = AnchorOffset(from, to, anchor);
                const std::string what = std::to_string(from) + " to " + std::to_string(to) +
                                         ", anchor " +
                                         kResizeAnchors[static_cast<std::size_t>(anchor)];
                // The units left out must be named before ResizeMap, because afterwards they are
                // gone.
                const std::vector<std::size_t> out = UnitsLeftOut(*doc.map, plan);
                ResizeMap(*doc.map, plan);

                ASSERT_EQ(doc->Width(), to) << what;
                ASSERT_EQ(doc->Height(), to) << what;
                for (int y = 0; y < from; ++y)
                    for (int x = 0; x < from; ++x) {
                        // Old cells moved outside the new map are skipped. For example, 128 to 32
                        // at offset -96 keeps old x 100 as 4 and drops old x 50, which would land
                        // at -46.
                        const int nx = x + plan.OffsetX, ny = y + plan.OffsetY;
                        if (nx < 0 || ny < 0 || nx >= to || ny >= to)
                            continue;
                        const auto ux = static_cast<std::uint16_t>(nx),
                                   uy = static_cast<std::uint16_t>(ny);
                        const auto at = static_cast<std::size_t>(y * from + x);
                        ASSERT_EQ(doc->getMTXM(ux, uy), old[at])
                            << what << ": old cell " << x << "," << y;
                        ASSERT_EQ(doc->getSQM(ux, uy), oldMovement[at]) << what;
                    }
                ExpectEveryEdgeFits(*doc.map, what);
                // The units that stay moved by the offset, in their order; the others were named.
                std::size_t next = 0, outAt = 0;
                // This walk assumes the left-out indices are ascending. It skips each one and
                // expects the remaining units in their old order, each moved by the offset.
                for (std::size_t i = 0; i < oldUnits.size(); ++i) {
                    if (outAt < out.size() && out[outAt] == i) {
                        ++outAt;
                        continue;
                    }
                    ASSERT_LT(next, doc->Units.size()) << what;
                    EXPECT_EQ(doc->Units[next].x, oldUnits[i].x + plan.OffsetX) << what;
                    EXPECT_EQ(doc->Units[next].y, oldUnits[i].y + plan.OffsetY) << what;
                    ++next;
                }
                EXPECT_EQ(next, doc->Units.size()) << what;
                // Units are left out exactly when the old map does not fit wholly inside the new
                // one at this offset.
                EXPECT_EQ(out.empty(), from <= to && plan.OffsetX >= 0 && plan.OffsetY >= 0 &&
                                           plan.OffsetX + from <= to && plan.OffsetY + from <= to)
                    << what;
            }
}

TEST(ResizeMapTest, NamesTheUnitsItWouldRemoveAndReadsAnchorsAndFills) {
    testing::TDocument doc;
    doc.NewMap(64, 0);
    doc->Units = {{40, 2, 92, 15, 1}, {1, 1, 94, 0, 0}, {60, 60, 74, 0, 0}};
    const TResizePlan plan{32, 0, 0, TResizeFill::Grass};
    // A 32 x 32 plan at offset 0 leaves out the units at (40, 2) and (60, 60), which are named in
    // unit order.
    EXPECT_EQ(LeftOutText(*doc.map, UnitsLeftOut(*doc.map, plan)),
              "2 units will be removed: Gold Mine, Town Hall");
    EXPECT_EQ(LeftOutText(*doc.map, {}), "");
    const auto isStart = [](int type) { return type == 94 || type == 95; };
    doc->Units = {{40, 2, 92, 15, 1}, {50, 50, 95, 2, 0}, {60, 1, 94, 0, 0}};
    // With the start predicate, start locations are listed before the other units and their
    // players are named, whatever the unit order.
    EXPECT_EQ(LeftOutText(*doc.map, UnitsLeftOut(*doc.map, plan), isStart),
              "3 units will be removed, including the start locations of players 1 and 3: Orc "
              "Start Location, Human Start Location, Gold Mine");
    // Keeping the first two units leaves a single start location, so the text switches to the
    // singular.
    doc->Units.resize(2);
    EXPECT_EQ(LeftOutText(*doc.map, UnitsLeftOut(*doc.map, plan), isStart),
              "2 units will be removed, including the start location of player 3: Orc Start "
              "Location, Gold Mine");
    doc->Units.assign(14, {40, 40, 92, 15, 1});
    // The list stops after twelve names and counts the rest as "and 2 more".
    EXPECT_EQ(LeftOutText(*doc.map, UnitsLeftOut(*doc.map, plan)),
              "14 units will be removed: Gold Mine, Gold Mine, Gold Mine, Gold Mine, Gold Mine, "
              "Gold Mine, Gold Mine, Gold Mine, Gold Mine, Gold Mine, Gold Mine, Gold Mine and 2 "
              "more");
    // The gold mine is 3 cells wide: at 29 it still fits a 32 x 32 map, at 30 it does not.
    doc->Units = {{29, 0, 92, 15, 1}};
    EXPECT_TRUE(UnitsLeftOut(*doc.map, plan).empty());
    doc->Units[0].x = 30;
    EXPECT_EQ(LeftOutText(*doc.map, UnitsLeftOut(*doc.map, plan)),
              "1 unit will be removed: Gold Mine");

    // Anchor 4 centres the map: (128 - 64) / 2 = 32 on each axis. Anchor 8 gives 32 - 128 = -96,
    // and anchor 2 gives (32, 0). This fits anchors numbered row by row over a 3 x 3 grid, with 6
    // as bottom-left.
    EXPECT_EQ(AnchorOffset(64, 128, 4), std::make_pair(32, 32));
    EXPECT_EQ(AnchorOffset(128, 32, 8), std::make_pair(-96, -96));
    // Centring 96 onto 32 gives (32 - 96) / 2 = -32.
    EXPECT_EQ(AnchorOffset(96, 32, 4), std::make_pair(-32, -32));
    EXPECT_EQ(AnchorOffset(32, 64, 2), std::make_pair(32, 0));
    EXPECT_EQ(ResizeAnchorNamed("bottom-left"), 6);
    // Unknown anchor and fill names give nullopt rather than a default.
    EXPECT_EQ(ResizeAnchorNamed("middle"), std::nullopt);
    EXPECT_EQ(ResizeFillNamed("tree"), TResizeFill::Tree);
    EXPECT_EQ(ResizeFillNamed("lava"), std::nullopt);
    // 48 is not a game map size.
    EXPECT_FALSE(IsGameMapSize(48));
}

} // namespace
} // namespace tarnwick
