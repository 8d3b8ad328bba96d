// The region map: numbering of water and land areas in row-major order, 8-connected areas,
// blocked ground by kind, and coast cells taking the number of the land beside them.

#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

// A 32 x 32 map drawn with movement values only: '.' land, '~' water, 'c' coast, 'b' bridge,
// 'n' "No Flyers" land, 'r' rough ground on a rock tile, 't' rough on a tree tile, 'w' a wall.
class RegionMapTest : public ::testing::Test {
protected:
    TDocument doc;
    void Draw(const std::vector<std::string>& rows) {
        doc.NewMap(32, 0);
        for (std::uint16_t y = 0; y < 32; ++y) {
            for (std::uint16_t x = 0; x < 32; ++x) {
                const char c = y < rows.size() && x < rows[y].size() ? rows[y][x] : '.';
                std::uint16_t sqm = 0x01, tile = 0x50;
                switch (c) {
                case '~':
                    sqm = 0x40;
                    tile = 0x10;
                    break;
                case 'c':
                    sqm = 0x82;
                    tile = 0x200;
                    break;
                case 'b':
                    sqm = 0x00;
                    break;
                case 'n':
                    sqm = 0x0201;
                    break;
                case 'r':
                    sqm = 0x81;
                    tile = 0x80;
                    break;
                case 't':
                    sqm = 0x81;
                    tile = 0x70;
                    break;
                case 'w':
                    sqm = 0x8D;
                    tile = 0xB0;
                    break;
                default:
                    break;
                }
                doc->setSQM(x, y, sqm);
                doc->setMTXM(x, y, tile);
            }
        }
        doc->RebuildRegions();
    }
    std::uint16_t At(int x, int y) {
        return doc->getREGM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
};

TEST_F(RegionMapTest, LakesAreNumberedInRowOrderAndJoinAtCorners) {
    Draw({
        "........",
        ".~~.....",
        ".~~.....",
        "...~....", // touches the first lake at a corner only
        "........",
        ".....~~.",
        ".....~~.",
    });
    EXPECT_EQ(At(1, 1), 0);
    EXPECT_EQ(At(3, 3), 0);
    EXPECT_EQ(At(5, 5), 1);
    EXPECT_EQ(At(0, 0), 0x4000);
    EXPECT_EQ(At(31, 31), 0x4000);
}

// Each of the eight directions joins, and none reaches further: a U of single cells needs the
// step straight up, cells two apart stay apart.
TEST_F(RegionMapTest, EveryDirectionJoinsAndNothingFurther) {
    Draw({
        ".....~....~.........~.~",
        "...~.~......~.......~.~",
        "....................~.~",
        ".....................~",
    });
    EXPECT_EQ(At(5, 0), 0);
    EXPECT_EQ(At(5, 1), 0);
    EXPECT_EQ(At(10, 0), 1);
    EXPECT_EQ(At(20, 0), 2);
    EXPECT_EQ(At(21, 3), 2);
    EXPECT_EQ(At(22, 0), 2) << "reached only by climbing the right arm";
    EXPECT_EQ(At(3, 1), 3) << "two to the left of the first lake";
    EXPECT_EQ(At(12, 1), 4) << "two to the right and one down from the second";
}

TEST_F(RegionMapTest, LandAreasTouchingAtACornerShareANumber) {
    Draw({
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~..~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~.~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~.~~~~~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    });
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(1, 1), 0x4000);
    EXPECT_EQ(At(3, 3), 0x4000);
    EXPECT_EQ(At(7, 5), 0x4001);
    EXPECT_EQ(At(0, 7), 0x4002) << "the land below the water strip";
}

TEST_F(RegionMapTest, CoastBridgesBlockedGroundAndRestrictions) {
    Draw({
        "~~~~c...",
        "~~~~c.b.",
        "~~~~cc..",
        "~~~~~~cc",
        "~~~~~~~~",
        "rrtt....",
        "ww..n...",
    });
    EXPECT_EQ(At(4, 0), 0x4000) << "coast takes its first land neighbour's number";
    EXPECT_EQ(At(6, 1), 0x4000) << "a bridge is land";
    EXPECT_EQ(At(0, 5), 0xFFFD);
    EXPECT_EQ(At(2, 5), 0xFFFE);
    EXPECT_EQ(At(0, 6), 0xFFFB);
    EXPECT_EQ(At(4, 6), 1) << "\"No Flyers\" land counts as water: a second water area";
    EXPECT_EQ(At(6, 3), 0x4000);
}

TEST_F(RegionMapTest, CoastBetweenTwoLandAreasTakesTheFirstNeighbour) {
    // The outer land (found first, from (10, 0)) is 0x4000 and the island 0x4001. The coast
    // cell sees the island at its north-west before the outer land at its south-east.
    Draw({
        "~~~~~~~~~~",
        "~..~~~~~~~",
        "~~~c~~~~~~",
        "~~~~",
    });
    ASSERT_EQ(At(10, 0), 0x4000);
    ASSERT_EQ(At(1, 1), 0x4001);
    ASSERT_EQ(At(4, 3), 0x4000);
    EXPECT_EQ(At(3, 2), 0x4001);
}

TEST_F(RegionMapTest, CoastWithoutLandKeepsItsMark) {
    Draw({
        "~~~~~",
        "~~c~~",
        "~~~~~",
    });
    EXPECT_EQ(At(2, 1), 0xFFFA);
}

TEST_F(RegionMapTest, RoughGroundTakesTheKindOfAnyOfItsCorners) {
    // A rough cell on a boundary tile with rock or tree at one corner only joins the area of the
    // plain rock or tree beside it: the kind counts at each of the four corners.
    const std::pair<std::uint16_t, std::uint16_t> cells[] = {
        {0x400, 0x80}, {0x410, 0x80}, {0x430, 0x80}, {0x470, 0x80}, // rock at NW, NE, SW, SE
        {0x700, 0x70}, {0x710, 0x70}, {0x730, 0x70}, {0x770, 0x70}, // tree at NW, NE, SW, SE
    };
    for (const auto& [tile, plain] : cells) {
        Draw({});
        for (const auto& [x, t] :
             {std::pair{3, tile}, std::pair{4, plain}, std::pair{6, std::uint16_t{0x50}}}) {
            doc->setMTXM(static_cast<std::uint16_t>(x), 3, t);
            doc->setSQM(static_cast<std::uint16_t>(x), 3, 0x81);
        }
        doc->setMTXM(7, 3, plain);
        doc->setSQM(7, 3, 0x81);
        doc->RebuildRegions();
        EXPECT_EQ(At(3, 3), At(4, 3)) << std::hex << tile;
        EXPECT_NE(At(6, 3), At(7, 3)) << "rough grass is other blocked ground";
    }
}

} // namespace
} // namespace tarnwick
