// The terrain engine: finding tiles for edge codes, and painting with automatic transitions and
// wall connections on the demo tileset.

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/TerrainJoins.h"
#include "terrain/TileMatching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using testing::TDocument;

TMatchcodes Codes(std::array<std::uint8_t, 8> c, std::uint16_t flags = 0) {
    return {c, flags};
}

// Every pair of neighbouring cells agrees on its shared side, and no cell is left black.
void ExpectMapMatches(TMapData& map) {
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            ASSERT_NE(map.getMTXM(x, y), 0) << x << "," << y;
            TMatchcodes c, r, d;
            map.GetMatchcodes(map.getMTXM(x, y), c);
            if (x + 1 < map.Width()) {
                map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), r);
                ASSERT_EQ(c.Code[4], r.Code[0]) << x << "," << y;
                ASSERT_EQ(c.Code[5], r.Code[1]) << x << "," << y;
            }
            if (y + 1 < map.Height()) {
                map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), d);
                ASSERT_EQ(c.Code[6], d.Code[2]) << x << "," << y;
                ASSERT_EQ(c.Code[7], d.Code[3]) << x << "," << y;
            }
        }
    }
}

TEST(FindTileTest, ExamplesOfEachKind) {
    TDocument doc;
    doc.NewMap(32, 0);
    std::uint16_t tile = 0xFFFF;
    TMatchcodes water = Codes({2, 2, 2, 2, 2, 2, 2, 2});
    doc->FindTile(water, tile);
    EXPECT_EQ(tile >> 4, 1);
    EXPECT_LT(tile & 15, doc->PlainCount(1));
    EXPECT_EQ(water.Flags, 0x40);

    TMatchcodes wallPiece = Codes({6, 6, 6, 6, 6, 6, 6, 6}, 0x0C);
    doc->FindTile(wallPiece, tile);
    EXPECT_EQ(tile >> 4, 9) << "wall bits pick the unconnected human wall, not grass";

    TMatchcodes corner = Codes({1, 2, 1, 2, 2, 2, 2, 2});
    doc->FindTile(corner, tile);
    EXPECT_EQ(tile >> 4, 16) << "dark water in the north-west corner";

    TMatchcodes farApart = Codes({2, 6, 2, 6, 6, 6, 6, 6}, 0x1234);
    doc->FindTile(farApart, tile);
    EXPECT_EQ(tile, 0);
    EXPECT_EQ(farApart.Flags, 0x1234) << "a failed search leaves the record";

    TMatchcodes neither = Codes({2, 4, 6, 2, 4, 6, 2, 4});
    doc->FindTile(neither, tile);
    EXPECT_EQ(tile, 0);

    // One code of the south-east corner differs from its twin: no tile has that, and it is not
    // taken for plain water either.
    TMatchcodes torn = Codes({2, 2, 2, 2, 2, 1, 2, 2});
    doc->FindTile(torn, tile);
    EXPECT_EQ(tile, 0);

    // The plain runs of the demo groups; a group past the table has none.
    EXPECT_EQ(doc->PlainCount(1), 8);
    EXPECT_EQ(doc->PlainCount(8), 4);
    EXPECT_EQ(doc->PlainCount(5000), 0);
}

TEST(PlaceTileTest, WaterInGrassGrowsCoastAndDirtRings) {
    TDocument doc;
    doc.NewMap(32, 0);
    ExpectMapMatches(*doc.map);
    const TTileRect rect = doc->PlaceTile(16, 16, 0x10, 0);
    EXPECT_EQ(doc->getMTXM(16, 16) >> 4, 1);
    ExpectMapMatches(*doc.map);
    // The ring around the water is water-to-dirt coast, the next ring dirt-to-grass.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const auto x = static_cast<std::uint16_t>(16 + dx),
                       y = static_cast<std::uint16_t>(16 + dy);
            if (dx != 0 || dy != 0) {
                EXPECT_EQ(doc->getMTXM(x, y) >> 8, 2);
            }
        }
    }
    EXPECT_EQ(doc->getMTXM(14, 16) >> 8, 5);
    EXPECT_LE(rect.Left, 14);
    EXPECT_GE(rect.Right, 19);
    EXPECT_NE(doc->getSQM(16, 16) & 0x40, 0);
}

// Terrain that does not join: a tile written without the brush meets its four neighbours wrongly,
// each pair named once from its left or upper cell; what the brush made joins everywhere.
TEST(PlaceTileTest, TilesWrittenWithoutTheBrushDoNotJoin) {
    TDocument doc;
    doc.NewMap(32, 0);
    for (std::uint16_t y = 0; y < 32; ++y)
        for (std::uint16_t x = 0; x < 32; ++x)
            doc->setMTXM(x, y, 0x50);
    doc->setMTXM(5, 5, 0x10);
    std::vector<std::string> texts;
    for (const TUnjoined& cell : UnjoinedTerrain(*doc.map))
        texts.push_back(UnjoinedText(cell));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "terrain does not join at (5,4): tile 0x0050 beside 0x0010 below it",
                         "terrain does not join at (4,5): tile 0x0050 beside 0x0010 to its right",
                         "terrain does not join at (5,5): tile 0x0010 beside 0x0050 to its right",
                         "terrain does not join at (5,5): tile 0x0010 beside 0x0050 below it"}));
    ASSERT_TRUE(UnjoinedSide(*doc.map, 6, 5).has_value());
    EXPECT_EQ(UnjoinedText(*UnjoinedSide(*doc.map, 6, 5)),
              "terrain does not join at (6,5): tile 0x0050 beside 0x0010 to its left");
    doc->PlaceTile(5, 5, 0x10, 0);
    EXPECT_TRUE(UnjoinedTerrain(*doc.map).empty());
}

TEST(PlaceTileTest, GrassOnGrassChangesOnlyTheTarget) {
    TDocument doc;
    doc.NewMap(32, 0);
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    const TTileRect rect = doc->PlaceTile(5, 6, 0x50, 0);
    EXPECT_EQ(rect.Left, 5);
    EXPECT_EQ(rect.Top, 6);
    EXPECT_EQ(rect.Right, 6);
    EXPECT_EQ(rect.Bottom, 7);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i != 6 * 32 + 5) {
            ASSERT_EQ(doc->MtxmLayer()[i], before[i]);
        }
    }
}

TEST(PlaceTileTest, WithoutAdjustingExactlyOneCellChanges) {
    TDocument doc;
    doc.NewMap(32, 0);
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    doc->NoAdjust = true;
    doc->PlaceTile(8, 8, 0x10, 0);
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += doc->MtxmLayer()[i] != before[i];
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(doc->PlaceTile(32, 0, 0x10, 0).Empty()) << "outside the map";
    EXPECT_TRUE(doc->PlaceTile(0, 32, 0x10, 0).Empty()) << "below the last row";
}

TEST(PlaceTileTest, WallsConnectToTheSameKindAndOwnerOnly) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->PlaceTile(10, 10, 0xB0, 0); // the brush paints walls with the fully connected tile
    doc->PlaceTile(12, 10, 0xB0, 0);
    doc->PlaceTile(11, 9, 0xB0, 1); // another owner, above the middle
    doc->PlaceTile(11, 10, 0xB0, 0);
    // Sides: S 1, E 2, N 4, W 8; group 128 + mask - 1.
    EXPECT_EQ(doc->getMTXM(11, 10) >> 4, 128 + (8 | 2) - 1);
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 128 + 2 - 1);
    EXPECT_EQ(doc->getMTXM(12, 10) >> 4, 128 + 8 - 1);
    EXPECT_EQ(doc->getMTXM(11, 9) >> 4, 9) << "player 2's wall stays unconnected";
    EXPECT_EQ(doc->getOILM(11, 10), 0xF8);
    EXPECT_EQ(doc->getOILM(11, 9), 0xF9);
    ExpectMapMatches(*doc.map);
}

// Any sequence of brushes leaves a map whose neighbours all agree: each terrain painted over
// every other, singly and in clumps, near walls and at the edges.
TEST(PlaceTileTest, RandomPaintingAlwaysLeavesMatchingNeighbours) {
    TDocument doc;
    doc.NewMap(32, 0);
    TRandom::Seed(2024);
    const std::array<std::uint16_t, 9> brushes = {0x10, 0x20, 0x30, 0x40, 0x50,
                                                  0x60, 0x70, 0x80, 0x90};
    for (int step = 0; step < 400; ++step) {
        const auto tile = brushes[static_cast<std::size_t>(TRandom::Below(9))];
        const auto x = static_cast<std::uint16_t>(TRandom::Below(32));
        const auto y = static_cast<std::uint16_t>(TRandom::Below(32));
        doc->PlaceTile(x, y, tile, static_cast<std::uint8_t>(TRandom::Below(2)));
        if (step % 50 == 49) {
            ExpectMapMatches(*doc.map);
            if (::testing::Test::HasFatalFailure())
                FAIL() << "after step " << step;
        }
    }
}

TEST(PlaceTileTest, OilStaysUnderWaterPaintedOnWater) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->PlaceTile(16, 16, 0x10, 0);
    doc->setOILM(16, 16, 7);
    doc->PlaceTile(16, 16, 0x10, 0);
    EXPECT_EQ(doc->getOILM(16, 16), 7);
    doc->PlaceTile(16, 16, 0x30, 0);
    EXPECT_EQ(doc->getOILM(16, 16), 0);
}

TEST(PlaceTileTest, TileNumbersBeyondTheTableStayInside) {
    TDocument doc;
    doc.NewMap(32, 0);
    for (std::uint16_t x = 0; x < 32; ++x)
        doc->setMTXM(x, 3, static_cast<std::uint16_t>(0x9E0 + x * 997));
    auto inside = [](const TTileRect& r) {
        return r.Empty() ||
               (r.Left >= 0 && r.Top >= 0 && r.Right <= 32 && r.Bottom <= 32 && r.Left < r.Right);
    };
    const TTileRect water = doc->PlaceTile(4, 4, 0x10, 0);
    EXPECT_TRUE(inside(water));
    EXPECT_EQ(doc->getMTXM(4, 4) >> 4, 1) << "water beside unknown tiles is still water";
    EXPECT_TRUE(inside(doc->PlaceTile(4, 3, 0xFFFF, 7)));
    EXPECT_TRUE(inside(doc->PlaceTile(0, 0, 0x9F0, 0)));
    // Neighbours whose numbers have no group are left as they were, never rewritten to garbage.
    EXPECT_EQ(doc->getMTXM(20, 3), static_cast<std::uint16_t>(0x9E0 + 20 * 997));
}

TEST(PlaceTileTest, PlacingLandClearsTheOilMark) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->setOILM(8, 8, 0x55);
    doc->PlaceTile(8, 8, 0x50, 0);
    EXPECT_EQ(doc->getOILM(8, 8), 0) << "grass on grass";
    doc->setOILM(9, 9, 0x55);
    doc->PlaceTile(9, 9, 0x10, 0);
    EXPECT_EQ(doc->getOILM(9, 9), 0) << "water on land";
}

// SetTile on a cell whose settled neighbours are given: the group it ends up with.
int GroupAfterSetTile(TMapData& map, std::uint16_t own,
                      const std::vector<std::pair<int, std::uint16_t>>& fixed) {
    constexpr std::array<std::pair<int, int>, 4> kOffsets = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    for (std::uint16_t y = 0; y < map.Height(); ++y)
        for (std::uint16_t x = 0; x < map.Width(); ++x)
            map.setVis(x, y, false);
    map.setMTXM(5, 5, own);
    for (const auto& [side, tile] : fixed) {
        const auto [dx, dy] = kOffsets[static_cast<std::size_t>(side)];
        const auto x = static_cast<std::uint16_t>(5 + dx), y = static_cast<std::uint16_t>(5 + dy);
        map.setMTXM(x, y, tile);
        map.setVis(x, y, true);
    }
    map.SetTile(5, 5);
    return map.getMTXM(5, 5) >> 4;
}

TEST(PlaceTileTest, AFreeSideTakesItsCodesFromTheSettledSidesStepByStep) {
    TDocument doc;
    doc.NewMap(16, 0);
    enum { left, up, right, down };
    // Light water / light dirt boundaries (block 2): a set corner bit is water. 0x200: water at
    // NW, 0x210: NE, 0x230: SW, 0x270: SE.
    struct TCase {
        const char* rule;
        std::uint16_t own;
        std::vector<std::pair<int, std::uint16_t>> fixed;
        int group;
    };
    const TCase cases[] = {
        // Attempt 2: a free side copies the corner of the settled side next to it.
        {"above: water at its SW, dirt at its SE", 0x30, {{up, 0x230}}, 0x20},
        {"below: dirt at its NW, water at its NE", 0x30, {{down, 0x210}}, 0x27},
        {"left: water at its NE, dirt at its SE", 0x30, {{left, 0x210}}, 0x20},
        {"right: dirt at its NW, water at its SW", 0x30, {{right, 0x230}}, 0x27},
        // Attempts 3 and 4: water above grass needs dirt between; the far corners step from
        // water towards grass, and the sides facing the fixed one follow.
        {"water above grass", 0x50, {{up, 0x10}}, 0x22},
        {"water left of grass", 0x50, {{left, 0x10}}, 0x24},
        {"water right of grass", 0x50, {{right, 0x10}}, 0x29},
        {"water below grass", 0x50, {{down, 0x10}}, 0x2B},
        {"dirt left of water", 0x30, {{right, 0x10}}, 0x29},
        {"grass between water above and below", 0x50, {{up, 0x10}, {down, 0x10}}, 0x22},
        // Less common neighbours, each settled by a different step of the attempts.
        {"water above a wall", 0x10, {{down, 0xB0}}, 0x80},
        {"water left of a wall", 0x10, {{right, 0xB0}}, 0x81},
        {"water between a water edge above and an orc wall below",
         0x10,
         {{up, 0x100}, {down, 0xC0}},
         0x5B},
        {"dark water above a water edge", 0x20, {{down, 0x210}}, 0x2A},
        {"dark water left of a water edge", 0x20, {{right, 0x230}}, 0x2C},
        {"water between dark water left and right", 0x10, {{left, 0x20}, {right, 0x20}}, 0x14},
        {"water right of a dirt edge, below dirt", 0x10, {{left, 0x3B0}, {up, 0x30}}, 0x33},
        {"water and dirt left of grass", 0x50, {{left, 0x210}}, 0x20},
        // Free sides facing a wall become grass: a human wall joined on one side.
        {"a wall joined downwards above dirt", 0x30, {{up, 0x800}}, 0x83},
        {"a wall joined to the right, left of dirt", 0x30, {{left, 0x810}}, 0x87},
        // Everything settled as it is: attempt 1.
        {"dirt between dirt", 0x50, {{left, 0x30}, {up, 0x30}, {right, 0x30}, {down, 0x30}}, 3},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GroupAfterSetTile(*doc.map, c.own, c.fixed), c.group) << c.rule;
    // No picture joins water on the left and dark grass above: the cell is left without one,
    // and its movement value stays what it was.
    doc->setSQM(5, 5, 0x1234);
    EXPECT_EQ(GroupAfterSetTile(*doc.map, 0x10, {{left, 0x10}, {up, 0x60}}), 0);
    EXPECT_EQ(doc->getSQM(5, 5), 0x1234);
}

// Placing a wall again where the same wall of the same owner stands joins nothing new: with no
// wall around, it stays the lone post it was.
TEST(PlaceTileTest, AWallPaintedOverItselfStaysTheSamePiece) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->PlaceTile(10, 10, 0xB0, 2);
    ASSERT_EQ(doc->getMTXM(10, 10) >> 4, 9) << "the lone post";
    doc->PlaceTile(10, 10, 0xB0, 2);
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 9);
    EXPECT_EQ(doc->getOILM(10, 10), 0xFA);
}

// The neighbours that are fitted anew lose the oil mark of the land they were, except walls,
// whose mark is their owner. (A wall that gives way to a transition is no wall any more.)
TEST(PlaceTileTest, RefittedNeighboursKeepOnlyTheWallOwnersMark) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->setOILM(10, 10, 0x55);
    doc->PlaceTile(11, 10, 0x10, 0);
    EXPECT_NE(doc->getMTXM(10, 10) >> 4, 5) << "the grass beside the water became coast";
    EXPECT_EQ(doc->getOILM(10, 10), 0) << "and lost its oil mark";
    doc->PlaceTile(20, 20, 0xB0, 3);
    ASSERT_EQ(doc->getOILM(20, 20), 0xFB);
    doc->PlaceTile(21, 20, 0xB0, 3);
    EXPECT_EQ(doc->getMTXM(20, 20) >> 4, 128 + 2 - 1) << "joined to the new wall";
    EXPECT_EQ(doc->getOILM(20, 20), 0xFB) << "a wall keeps its owner";
}

TEST(NextCodeTest, EveryEntryIsTheNextStepAlongTheCodeTree) {
    // The tree of terrain codes: which codes a boundary tile can join.
    const std::vector<std::pair<int, int>> edges = {{1, 2}, {2, 4}, {3, 4}, {4, 6}, {4, 8},
                                                    {5, 6}, {6, 7}, {6, 9}, {6, 10}};
    auto adjacent = [&](int a, int b) {
        return std::any_of(edges.begin(), edges.end(), [&](auto e) {
            return (e.first == a && e.second == b) || (e.first == b && e.second == a);
        });
    };
    // The distance between two codes in the tree.
    std::array<std::array<int, 11>, 11> distance{};
    for (auto& row : distance)
        row.fill(99);
    for (int a = 1; a <= 10; ++a) {
        distance[static_cast<std::size_t>(a)][static_cast<std::size_t>(a)] = 0;
        for (int b = 1; b <= 10; ++b)
            if (adjacent(a, b))
                distance[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
    }
    for (int k = 1; k <= 10; ++k)
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j) {
                auto& d = distance[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                d = std::min(
                    d, distance[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] +
                           distance[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]);
            }
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            const int next = NextCode(10 * a + b);
            if (a == b) {
                EXPECT_EQ(next, a) << a << "->" << b;
                continue;
            }
            EXPECT_TRUE(adjacent(a, next)) << a << "->" << b << " gives " << next;
            EXPECT_EQ(distance[static_cast<std::size_t>(next)][static_cast<std::size_t>(b)],
                      distance[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] - 1)
                << a << "->" << b << " gives " << next;
        }
    for (int outside : {-1, 0, 5, 10, 111, 200})
        EXPECT_EQ(NextCode(outside), 0) << outside;
}

TEST(TileRectTest, IncludeAndUniteGrowToCoverEveryCell) {
    TTileRect rect;
    EXPECT_TRUE(rect.Empty());
    rect.Include(5, 7);
    EXPECT_EQ((std::array{rect.Left, rect.Top, rect.Right, rect.Bottom}), (std::array{5, 7, 6, 8}));
    rect.Include(2, 9);
    EXPECT_EQ((std::array{rect.Left, rect.Top, rect.Right, rect.Bottom}),
              (std::array{2, 7, 6, 10}));
    rect.Include(8, 1);
    EXPECT_EQ((std::array{rect.Left, rect.Top, rect.Right, rect.Bottom}),
              (std::array{2, 1, 9, 10}));
    rect.Unite({});
    rect.Unite({0, 4, 3, 12});
    EXPECT_EQ((std::array{rect.Left, rect.Top, rect.Right, rect.Bottom}),
              (std::array{0, 1, 9, 12}));
}

} // namespace
} // namespace tarnwick
