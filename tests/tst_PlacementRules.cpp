// Where units may stand: map edges, coordinate parity, the gold and oil distances, overlaps and
// their exceptions, the terrain under each kind of unit, and the two relaxing options.

#include "editor/PlacementRules.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

// Unit type numbers as the placement checks take them; Add stores them in the record's type byte,
// so each fits in eight bits.
constexpr int kFootman = 0, kPeasant = 2, kDestroyer = 30, kGryphon = 42, kShipyard = 72,
              kTownHall = 74, kOilPlatform = 86, kFarm = 58, kGoldMine = 92, kOilPatch = 93,
              kStart = 94;

// gtest builds a new fixture for each test, so every test starts on a fresh 64 x 64 era-0 map with
// default options; tests set the option fields themselves.
class PlacementTest : public ::testing::Test {
protected:
    TDocument doc;
    TPlacementOptions options;
    PlacementTest() { doc.NewMap(64, 0); }
    // Passing nullptr as the unit being checked means no listed unit is skipped, so every unit in
    // doc->Units takes part in the overlap and distance rules.
    bool Valid(int type, int x, int y, int owner = 0) {
        return IsValidUnitPosition(*doc.map, options, type, x, y, nullptr, owner);
    }
    // Fields go in record order x, y, type, owner, then a trailing zero; owner 0 is shown to the
    // user as Player 1, and owner 15 is used for neutral gold mines and oil.
    void Add(int type, int x, int y, int owner = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    }
    // Fills the half-open block [x0, x1) by [y0, y1), so Sqm(8, 8, 9, 9, v) sets only cell (8, 8).
    void Sqm(int x0, int y0, int x1, int y1, std::uint16_t value) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                doc->setSQM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), value);
    }
};

// A farm is two wide: at x = 62 it covers columns 62 and 63 of 64, while at 63 it would reach
// column 64. On all-water ground, ships and flyers need even cells and oil needs odd ones in both
// directions.
TEST_F(PlacementTest, MapEdgeAndParity) {
    EXPECT_TRUE(Valid(kFarm, 62, 10)); // 2 wide at width - 2
    EXPECT_FALSE(Valid(kFarm, 63, 10));
    EXPECT_FALSE(Valid(kFootman, -1, 0));
    Sqm(0, 0, 64, 64, 0x40);
    EXPECT_TRUE(Valid(kDestroyer, 10, 10));
    EXPECT_FALSE(Valid(kDestroyer, 11, 10));
    EXPECT_FALSE(Valid(kGryphon, 10, 11));
    EXPECT_TRUE(Valid(kOilPatch, 11, 11));
    EXPECT_FALSE(Valid(kOilPatch, 10, 11));
    EXPECT_FALSE(Valid(kOilPlatform, 11, 12));
}

// The town hall covers columns 10..13, so a gold mine at 16 leaves columns 14 and 15 free (two)
// and one at 17 leaves three, the least allowed.
TEST_F(PlacementTest, GoldMineNeedsThreeFreeTilesAndOilFour) {
    Add(kTownHall, 10, 10); // 4 x 4: columns 10..13
    EXPECT_FALSE(Valid(kGoldMine, 16, 10)) << "2 free columns (14, 15)";
    EXPECT_TRUE(Valid(kGoldMine, 17, 10)) << "3 free columns";
    doc->Units.clear();
    Sqm(0, 0, 64, 64, 0x40);
    // Columns 19..22 become coast, so both shipyard positions rest on water and coast; the ASSERTs
    // make the later failures come from distance alone.
    Sqm(19, 0, 23, 64, 0x02); // a coast strip: a shipyard at 17 or 18 stands on water and coast
    ASSERT_TRUE(Valid(kShipyard, 17, 11)) << "the terrain takes the shipyard";
    ASSERT_TRUE(Valid(kShipyard, 18, 11));
    Add(kOilPatch, 11, 11); // 3 x 3: columns 11..13
    EXPECT_FALSE(Valid(kShipyard, 17, 11)) << "3 free columns (14..16)";
    EXPECT_TRUE(Valid(kShipyard, 18, 11)) << "4 free columns (14..17)";
    options.AllowIllegalPositions = true;
    EXPECT_TRUE(Valid(kShipyard, 17, 11)) << "distances are off with illegal positions allowed";
    options.AllowIllegalPositions = false;
    doc->Units.clear();
    Add(kShipyard, 18, 11);
    // With the shipyard at 18, a patch at 11 covers 11..13 and leaves 14..17 free (four columns),
    // while a patch at 13 covers 13..15 and leaves only 16 and 17.
    EXPECT_TRUE(Valid(kOilPatch, 11, 11)) << "4 free columns (14..17)";
    EXPECT_FALSE(Valid(kOilPatch, 13, 11)) << "2 free columns (16..17)";
    // The oil distance is four, not the gold mine's three.
    doc->Units.clear();
    Add(kShipyard, 17, 11);
    EXPECT_FALSE(Valid(kOilPatch, 11, 11)) << "3 free columns are not enough for oil";
}

// The platform is accepted only at the patch's own corner; moving it two columns off the corner is
// refused.
TEST_F(PlacementTest, OilPlatformOnItsPatch) {
    Sqm(0, 0, 64, 64, 0x40);
    Add(kOilPatch, 11, 11);
    EXPECT_TRUE(Valid(kOilPlatform, 11, 11));
    EXPECT_FALSE(Valid(kOilPlatform, 13, 11));
    EXPECT_TRUE(Valid(kDestroyer, 12, 12)) << "ships sail over oil patches";
}

// A start location may cover Player 1's footman but not a neutral mine; a footman may stand on a
// start location only for owner 0 here, not for owner 15.
TEST_F(PlacementTest, StartLocationsOverUnits) {
    Add(kFootman, 5, 5, 0);
    Add(kGoldMine, 20, 20, 15);
    EXPECT_TRUE(Valid(kStart, 5, 5)) << "on Player 1's unit";
    EXPECT_FALSE(Valid(kStart, 21, 21)) << "not on the gold mine";
    Add(kStart, 30, 30, 1);
    EXPECT_TRUE(Valid(kFootman, 30, 30, 0)) << "players' units may stand on start locations";
    EXPECT_FALSE(Valid(kFootman, 30, 30, 15));
    EXPECT_FALSE(Valid(kStart, 30, 30));
    EXPECT_FALSE(Valid(kFootman, 5, 5));
    EXPECT_TRUE(Valid(kGryphon, 4, 4)) << "flyers and walkers do not collide";
}

// The comma operator paints cell (8, 8) first and then checks it, all inside one EXPECT; the
// streamed value names the failing movement value.
TEST_F(PlacementTest, TerrainUnderEachKind) {
    for (std::uint16_t value : {0x01, 0x11, 0x00})
        EXPECT_TRUE((Sqm(8, 8, 9, 9, value), Valid(kPeasant, 8, 8))) << value;
    for (std::uint16_t value : {0x40, 0x81, 0x82, 0x0101})
        EXPECT_FALSE((Sqm(8, 8, 9, 9, value), Valid(kPeasant, 8, 8))) << value;
    Sqm(8, 8, 9, 9, 0x01);
    EXPECT_TRUE(Valid(kFarm, 8, 8));
    // The farm at (8, 8) also covers (9, 9), so rough dirt on that one cell refuses it.
    Sqm(9, 9, 10, 10, 0x11);
    EXPECT_FALSE(Valid(kFarm, 8, 8)) << "no buildings on rough dirt";
    Sqm(0, 0, 64, 64, 0x40);
    // Column 30 is the coast, so a shipyard at 28 reaches it and one at 24 sees only open water.
    Sqm(30, 0, 31, 64, 0x82);
    EXPECT_TRUE(Valid(kShipyard, 28, 10)) << "water and coast";
    EXPECT_FALSE(Valid(kShipyard, 24, 10)) << "no coast";
    Sqm(0, 0, 64, 64, 0x0240);
    EXPECT_FALSE(Valid(kGryphon, 10, 10)) << "No Flyers";
}

// With illegal positions allowed, rock is accepted but overlap is still refused. Stacking lifts
// only the overlap rule, as the last check shows.
TEST_F(PlacementTest, TheTwoOptions) {
    Sqm(0, 0, 64, 64, 0x81);
    Add(kFootman, 5, 5);
    EXPECT_FALSE(Valid(kPeasant, 8, 8));
    options.AllowIllegalPositions = true;
    EXPECT_TRUE(Valid(kPeasant, 8, 8)) << "on rock";
    EXPECT_FALSE(Valid(kPeasant, 5, 5)) << "but not on another unit";
    options.AllowStacking = true;
    EXPECT_TRUE(Valid(kPeasant, 5, 5));
    options.AllowIllegalPositions = false;
    EXPECT_FALSE(Valid(kPeasant, 8, 8)) << "stacking alone relaxes nothing";
}

// Passing the farm's own record skips it in the overlap check, so a unit can be checked where it
// already stands; passing nullptr counts it as an obstacle.
TEST_F(PlacementTest, AUnitIsNeverComparedWithItself) {
    Add(kFarm, 10, 10);
    const TPudUnit& farm = doc->Units.back();
    EXPECT_TRUE(IsValidUnitPosition(*doc.map, options, kFarm, 10, 10, &farm, 0));
    EXPECT_FALSE(Valid(kFarm, 10, 10));
}

// The unit records hold values no map of this size can place, such as type 200 and position
// 0xFFFF. The checks must refuse or accept them without reading outside the map or the tables.
TEST_F(PlacementTest, ValuesFromFilesStayInside) {
    Add(200, 63, 63, 0x3F);
    Add(kFootman, 0xFFFF, 0xFFFF, 0xFF);
    // Type 250 has no table entry, and the test expects it to act as a 1 x 1 unit with no flags.
    EXPECT_TRUE(Valid(250, 10, 10)) << "an unknown type is 1 x 1 with no flags";
    EXPECT_FALSE(Valid(kFootman, 70000, 5));
    // The unit at 0xFFFF, 0xFFFF checked against itself is refused as off the map.
    EXPECT_FALSE(
        IsValidUnitPosition(*doc.map, options, kFootman, 0xFFFF, 0xFFFF, &doc->Units.back(), 15));
}

// Gold distance along rows mirrors the column case: the hall covers rows 10..13, so 16 leaves two
// free rows and 17 leaves three.
TEST_F(PlacementTest, EdgesRowsParityAndShores) {
    EXPECT_TRUE(Valid(kFootman, 0, 5)) << "column 0 is on the map";
    EXPECT_TRUE(Valid(kFootman, 5, 0)) << "row 0 too";
    // The gold distance holds across rows as across columns.
    Add(kTownHall, 10, 10); // rows 10..13
    EXPECT_FALSE(Valid(kGoldMine, 10, 16)) << "2 free rows (14, 15)";
    EXPECT_TRUE(Valid(kGoldMine, 10, 17)) << "3 free rows";
    doc->Units.clear();
    // Oil sits on odd cells in both directions.
    Sqm(0, 0, 64, 64, 0x40);
    EXPECT_TRUE(Valid(kOilPatch, 11, 13));
    EXPECT_FALSE(Valid(kOilPatch, 11, 14));
    // A shipyard needs water and land under it, land may be a bridge, and the row below it does
    // not matter.
    Sqm(19, 0, 20, 64, 0x0002); // a coast column
    // Movement value 0 is used here as bridge ground; the shipyard rules accept it as the land
    // side.
    Sqm(20, 0, 64, 64, 0x0000); // bridges from column 20 on
    Sqm(0, 13, 64, 14, 0x0940); // a restricted row just below the shipyard
    // A shipyard at y = 10 covers rows 10..12, so the restricted row 13 lies outside it. At x = 19
    // it covers coast and bridges, and at x = 20 bridges alone, which lacks water.
    EXPECT_TRUE(Valid(kShipyard, 18, 10));
    EXPECT_TRUE(Valid(kShipyard, 19, 10)) << "coast and bridges only";
    EXPECT_FALSE(Valid(kShipyard, 20, 10)) << "bridges only";
}

// Owner byte 8 is shown as owner 9 and has no player; byte 7 is player 8. Start locations may
// cover only player-owned units unless illegal positions are allowed.
TEST_F(PlacementTest, StartLocationsOverNeutralAndOtherOwners) {
    Add(kGoldMine, 20, 20, 15);
    Add(kFootman, 5, 5, 8); // owner 9: no player
    Add(kFootman, 8, 8, 7); // player 8
    EXPECT_FALSE(Valid(kStart, 5, 5)) << "not on a unit of owner 9";
    EXPECT_TRUE(Valid(kStart, 8, 8)) << "on player 8's unit";
    options.AllowIllegalPositions = true;
    EXPECT_TRUE(Valid(kStart, 21, 21)) << "illegal positions allowed: over a neutral mine too";
}

// These types have a (0, 0) tile size, yet each is still checked at its own cell, so x = width and
// y = height stay off the map.
TEST_F(PlacementTest, TypesWithoutASizeStandOnTheirOwnCell) {
    for (int type : {34, 48, 54}) {
        ASSERT_EQ(doc->UnitTileSize(type), std::make_pair(0, 0)) << type;
        EXPECT_TRUE(Valid(type, 63, 63)) << type;
        EXPECT_FALSE(Valid(type, 64, 63)) << type << ": x = width is off the map";
        EXPECT_FALSE(Valid(type, 0, 64)) << type << ": y = height is off the map";
    }
}

// Looks up single role bits per type; numbers outside the table, such as 110 and -1, have no
// roles.
TEST(UnitRolesTest, TheRoleTable) {
    EXPECT_TRUE(HasRole(57, roleMobile));
    EXPECT_FALSE(HasRole(58, roleMobile));
    EXPECT_TRUE(HasRole(36, roleRaceFree));
    EXPECT_FALSE(HasRole(26, roleRaceFree));
    EXPECT_TRUE(HasRole(101, roleNeutralKind));
    EXPECT_FALSE(HasRole(103, roleNeutralKind));
    EXPECT_TRUE(HasRole(91, roleKeepsFromGold));
    EXPECT_TRUE(HasRole(85, roleKeepsFromOil));
    EXPECT_TRUE(HasRole(95, roleStartLocation));
    EXPECT_TRUE(HasRole(104, roleWallUnit));
    EXPECT_EQ(UnitRoles(110), 0);
    EXPECT_EQ(UnitRoles(-1), 0);
}

// One position per refusal reason, each checked three ways: the code, its text, and Valid agreeing
// that only None is accepted.
TEST_F(PlacementTest, EachRuleNamesItsReason) {
    using R = TPlacementRefusal;
    Add(kTownHall, 10, 10);
    Add(kGoldMine, 40, 10);
    Add(kFootman, 30, 30);
    Sqm(0, 50, 64, 64, 0x40);    // water from row 50
    Sqm(20, 20, 22, 22, 0x0901); // grass no unit may stand on
    Sqm(24, 20, 26, 22, 0x0281); // rough ground flyers may not cross
    struct TCase {
        int type, x, y;
        R refusal;
        const char* text;
    };
    const TCase cases[] = {
        {kFarm, 63, 5, R::MapEdge, "at the map edge"},
        {kGryphon, 5, 5, R::EvenCell, "not on an even cell"},
        {kOilPatch, 10, 52, R::OddCell, "not on an odd cell"},
        {kGoldMine, 15, 10, R::NearTownHall, "too close to a town hall"},
        {kTownHall, 42, 14, R::NearGoldMine, "too close to a gold mine"},
        {kFootman, 30, 30, R::OverUnit, "over another unit"},
        {kPeasant, 5, 55, R::OnWater, "on water"},
        {kDestroyer, 4, 4, R::OnLand, "on land"},
        {kShipyard, 4, 4, R::NotOnCoast, "not on a coast"},
        {kOilPlatform, 5, 5, R::NotOnOpenWater, "not on open water"},
        {kFootman, 21, 21, R::Restricted, "where no units may stand"},
        {kGryphon, 24, 20, R::NoFlyers, "where no flyers may go"},
        {kFarm, 24, 20, R::Impassable, "on impassable terrain"},
        {kFootman, 5, 5, R::None, ""},
    };
    for (const TCase& c : cases) {
        const R refusal = CheckUnitPosition(*doc.map, options, c.type, c.x, c.y, nullptr, 0);
        EXPECT_EQ(refusal, c.refusal) << c.type << " at " << c.x << "," << c.y;
        EXPECT_STREQ(RefusalText(refusal), c.text);
        EXPECT_EQ(Valid(c.type, c.x, c.y), c.refusal == R::None);
    }
    // Oil and the buildings that keep from it.
    doc->Units.clear();
    Sqm(0, 0, 64, 64, 0x40);
    Sqm(19, 0, 23, 64, 0x02);
    // The patch covers columns 23..25, so a shipyard at 17 refused here is refused for oil
    // distance, not for terrain.
    Add(kOilPatch, 23, 11);
    EXPECT_EQ(CheckUnitPosition(*doc.map, options, kShipyard, 17, 11, nullptr, 0), R::NearOil);
    // Assigning a braced list replaces every unit with the lone shipyard, and the reverse check
    // then names the building.
    doc->Units = {{17, 11, static_cast<std::uint8_t>(kShipyard), 0, 0}};
    EXPECT_EQ(CheckUnitPosition(*doc.map, options, kOilPatch, 23, 11, nullptr, 0),
              R::NearOilBuilding);
}

// The whole-map answer equals the cell-by-cell one for every kind of unit, owner and option, on
// a map with every kind of ground and units that bring in each distance and overlap rule.
TEST_F(PlacementTest, TheGridAnswersAsEachCell) {
    constexpr int kSide = 32;
    // NewMap replaces the fixture's 64 x 64 map with a 32 x 32 one before any ground or units are
    // set.
    doc.NewMap(kSide, 0);
    Sqm(0, 0, kSide, kSide, 0x01);
    Sqm(20, 0, kSide, kSide, 0x40); // open water from column 20
    Sqm(18, 0, 20, kSide, 0x02);    // a coast band
    Sqm(3, 22, 7, 26, 0x81);        // rock
    Sqm(8, 22, 10, 26, 0x0101);
    Sqm(24, 24, 28, 28, 0x0240); // water no flyer crosses
    Sqm(12, 28, 16, 30, 0x00);   // bridges
    Add(kTownHall, 4, 4, 0);
    Add(kGoldMine, 10, 10, 15);
    Add(kOilPatch, 23, 5, 15);
    Add(kShipyard, 16, 14, 1);
    Add(kStart, 2, 16, 1);
    Add(kFootman, 12, 2, 0);
    Add(kGryphon, 6, 14, 2);
    Add(kDestroyer, 24, 12, 0);
    Add(kFootman, 30, 31, 8);
    // Makes sure at least one cell accepts an oil platform, so the comparison below also covers
    // accepted cells.
    ASSERT_TRUE(Valid(kOilPlatform, 23, 5, 1)) << "on its patch";
    for (const bool illegal : {false, true})
        for (const bool stacking : {false, true})
            for (const int type : {kFootman, kPeasant, kGryphon, kDestroyer, kFarm, kTownHall,
                                   kShipyard, kGoldMine, kOilPatch, kOilPlatform, kStart, 34})
                for (const int owner : {1, 8}) {
                    // The braced pair fills the fields in declaration order, so illegal goes to
                    // AllowIllegalPositions and stacking to AllowStacking.
                    options = {illegal, stacking};
                    // The grid is row-major, one byte per cell at y * width + x, and nonzero means
                    // allowed. The test counts every cell where that differs from the single-cell
                    // check.
                    const std::vector<std::uint8_t> grid =
                        PlacementGrid(*doc.map, options, type, owner);
                    ASSERT_EQ(grid.size(), std::size_t{kSide * kSide});
                    int differ = 0;
                    for (int y = 0; y < kSide; ++y)
                        for (int x = 0; x < kSide; ++x)
                            differ += (grid[static_cast<std::size_t>(y) * kSide + x] != 0) !=
                                      Valid(type, x, y, owner);
                    EXPECT_EQ(differ, 0) << "type " << type << ", owner " << owner << ", illegal "
                                         << illegal << ", stacking " << stacking;
                }
}

} // namespace
} // namespace tarnwick
