// Find and replace: which units and cells each criterion finds, what select, delete and replace
// do to them, the reports, and the undo step.

#include "editor/MapEditor.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "search/TerrainSearch.h"
#include "search/UnitSearch.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "terrain/CustomBrush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tarnwick {
namespace {

using testing::TDocument;

// Unit type numbers the tests use; IsResourceType accepts 92 and 93, and the critter is treated by
// the replacement table as the last mobile type.
constexpr std::uint8_t kFootman = 0, kGrunt = 1, kPeasant = 2, kKnight = 6, kFarm = 58,
                       kCritter = 57, kGoldMine = 92, kOilPatch = 93, kStartLocation = 94,
                       kBattleship = 32;

// Each test starts with a new map from NewMap(32, 0); the helpers read and write that map's unit
// vector directly, not through editor commands.
class SearchTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    SearchTest() { doc.NewMap(32, 0); }
    TMapData& Map() { return *doc.map; }
    std::vector<TPudUnit>& Units() { return doc->Units; }

    // Footmen of players 1 and 2 (active and passive), a grunt of player 3, a neutral critter,
    // a farm of player 1, a gold mine of 10 x 2500 and an oil patch of 3 x 2500.
    void PlaceMixedUnits() {
        // The cases below refer to these units by index 0 to 6; owner 15 is neutral, and the value
        // of the mine and of the oil patch is its amount.
        Units() = {{2, 2, kFootman, 0, 0},    {4, 2, kFootman, 1, 1}, {6, 2, kGrunt, 2, 0},
                   {8, 2, kCritter, 15, 0},   {10, 10, kFarm, 0, 1},  {2, 20, kGoldMine, 15, 10},
                   {20, 20, kOilPatch, 15, 3}};
    }
    // Indexes of marked units in vector order, to compare with the expected lists.
    std::vector<int> Selected() {
        std::vector<int> marked;
        for (std::size_t i = 0; i < Units().size(); ++i)
            if (Units()[i].Selected())
                marked.push_back(static_cast<int>(i));
        return marked;
    }
    // Empty when no message has been shown yet, otherwise the text of the latest one.
    std::string LastMessage() const {
        return doc.dialogs.messages.empty() ? "" : doc.dialogs.messages.back().text;
    }
};

// ---- the lists ----

TEST_F(SearchTest, TypeListIsSortedWithTheRaceMovedBehindTheName) {
    // Item 0 is "- ignore -" with -1; every other item pairs a display name, with any race put
    // behind the name in parentheses, and its type.
    const auto items = UnitTypeItems(Map());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], (std::pair<std::string, int>{"- ignore -", -1}));
    auto find = [&](int type) {
        return std::find_if(items.begin(), items.end(), [&](auto& i) { return i.second == type; });
    };
    EXPECT_EQ(find(60)->first, "Barracks (human)");
    EXPECT_EQ(find(61)->first, "Barracks (orc)");
    EXPECT_EQ(find(0)->first, "Footman");
    // These types are left out of the list.
    for (int missing : {34, 94, 95, 103, 104})
        EXPECT_EQ(find(missing), items.end()) << missing;
    // Starting at 2 compares each pair from item 1 onward, so the list is ordered
    // case-insensitively apart from the "- ignore -" item at its head.
    for (std::size_t i = 2; i < items.size(); ++i) {
        std::string a = items[i - 1].first, b = items[i].first;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        EXPECT_LE(a, b) << i;
    }
    // The owner lists: item k for player k, "Neutral" for owner 15.
    ASSERT_EQ(kOwnerItems.size(), 10u);
    // Owner item 0 is -1, items 1 to 8 stand for owners 0 to 7, and item 9 for owner 15.
    EXPECT_EQ(kOwnerItems[0].second, -1);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(kOwnerItems[static_cast<std::size_t>(k)].second, k - 1) << k;
    EXPECT_EQ(kOwnerItems[5].first, std::string("Player 5 (Orange)"));
    EXPECT_EQ(kOwnerItems[9], (std::pair<const char*, int>{kOwnerItems[9].first, 15}));
    // Among types 80 to 99 only 86, 87, 92 and 93 count as resources.
    for (int type = 80; type < 100; ++type)
        EXPECT_EQ(IsResourceType(type), type == 86 || type == 87 || type == 92 || type == 93)
            << type;
    // The replace side has 11 movement items with "- default for type -" at index 1; the search
    // side has Water, 0x40, at index 1 instead.
    const auto replaceMovement = MovementItems(true);
    EXPECT_EQ(replaceMovement[1].first, "- default for type -");
    EXPECT_EQ(replaceMovement.size(), 11u);
    EXPECT_EQ(MovementItems(false)[1], (std::pair<std::string, int>{"Water", 0x40}));
}

// ---- finding units ----

TEST_F(SearchTest, EachCriterionAloneAndCombinedFindsItsUnits) {
    // Each case names its criteria and the unit indexes a Select marks.
    struct TCase {
        const char* name;
        TUnitCriteria criteria;
        std::vector<int> found;
    };
    // A default TUnitCriteria sets no condition and finds every unit, as the "all" case shows.
    TUnitCriteria all, footmen, player1, neutral, passive, active, mine10, mine3, mineActive,
        passiveFootmanOfPlayer2;
    footmen.Type = kFootman;
    player1.Owner = 0;
    neutral.Owner = 15;
    passive.Passive = true;
    active.Active = true;
    mine10.Type = kGoldMine;
    mine10.Amount = 10;
    mine3.Type = kGoldMine;
    mine3.Amount = 3;
    mineActive.Type = kGoldMine;
    mineActive.Active = true;
    passiveFootmanOfPlayer2 = footmen;
    passiveFootmanOfPlayer2.Owner = 1;
    passiveFootmanOfPlayer2.Passive = true;
    // Passive means value 1 and active value 0, and the mine and oil patch are neither, so the
    // critter (unit 3) counts as active and the farm (unit 4) as passive.
    const TCase cases[] = {
        {"all", all, {0, 1, 2, 3, 4, 5, 6}},
        {"type", footmen, {0, 1}},
        {"owner", player1, {0, 4}},
        {"neutral", neutral, {3, 5, 6}},
        {"passive: value 1, no resources", passive, {1, 4}},
        {"active: value 0, no resources", active, {0, 2, 3}},
        {"amount", mine10, {5}},
        {"other amount", mine3, {}},
        {"a resource is never active", mineActive, {}},
        {"combined", passiveFootmanOfPlayer2, {1}},
    };
    // Each round lays the units out again, so marks left by one case cannot carry into the next.
    for (const TCase& c : cases) {
        PlaceMixedUnits();
        const TUnitSearchResult result =
            RunUnitAction(editor, TUnitAction::Select, c.criteria, TUnitReplacement{});
        EXPECT_EQ(Selected(), c.found) << c.name;
        EXPECT_EQ(result.Found, static_cast<int>(c.found.size())) << c.name;
        EXPECT_EQ(LastMessage(), std::to_string(c.found.size()) + " units selected.") << c.name;
    }
}

TEST_F(SearchTest, ConfinedSelectKeepsOnlyMarkedUnitsThatMeetTheConditions) {
    PlaceMixedUnits();
    // The mark lives in the owner byte, set through kOwnerSelectedBit.
    Units()[0].owner |= kOwnerSelectedBit; // a footman of player 1
    Units()[2].owner |= kOwnerSelectedBit; // the grunt
    Units()[4].owner |= kOwnerSelectedBit; // the farm
    TUnitCriteria criteria;
    criteria.Owner = 0;
    criteria.Confine = true;
    // With Confine only already-marked units are candidates: of units 0, 2 and 4 the owner 0 ones,
    // 0 and 4, keep their mark and the grunt loses it; the status count follows.
    RunUnitAction(editor, TUnitAction::Select, criteria, {});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 4}));
    EXPECT_EQ(editor.Status().SelectedCount(), 2);
    EXPECT_EQ(LastMessage(), "2 units selected.");
}

TEST_F(SearchTest, DeleteRemovesTheFoundUnitsInOneUndoStep) {
    PlaceMixedUnits();
    // The oil patch is marked but is not a footman.
    Units()[6].owner |= kOwnerSelectedBit; // marked but not found: stays
    const std::vector<TPudUnit> before = Units();
    TUnitCriteria criteria;
    criteria.Type = kFootman;
    // Both footmen, indexes 0 and 1, go, so the grunt moves to index 0.
    EXPECT_EQ(RunUnitAction(editor, TUnitAction::Delete, criteria, {}).Found, 2);
    EXPECT_EQ(LastMessage(), "2 units deleted.");
    ASSERT_EQ(Units().size(), 5u);
    EXPECT_EQ(Units()[0].type, kGrunt);
    EXPECT_FALSE(Units().back().Selected()) << "delete unmarks what it does not find";
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.History().Caption(), "&Undo Search/Replace");
    // One undo brings every unit back, including the mark bits in the owner bytes.
    editor.Document().Undo();
    ASSERT_EQ(Units().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Units()[i].owner, before[i].owner) << i;

    // Nothing found: no undo step, nothing modified.
    editor.Document().Reset();
    // There are no knights, so Delete finds nothing: the report still appears, but no undo step is
    // made and the editor stays unmodified.
    criteria.Type = kKnight;
    RunUnitAction(editor, TUnitAction::Delete, criteria, {});
    EXPECT_EQ(LastMessage(), "0 units deleted.");
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_FALSE(editor.Modified());
}

// ---- replacing units ----

TEST_F(SearchTest, ReplacementSetsTypeOwnerAndTheValueWordByTheRules) {
    // Each case starts from one unit with its type, owner byte and value word and states what the
    // replacement leaves.
    struct TCase {
        const char* name;
        std::uint8_t type, owner;
        std::uint16_t value;
        TUnitReplacement replace;
        std::uint8_t newType, newOwner;
        std::uint16_t newValue;
    };
    // A type or owner of -1 keeps the old one, and Amount 0 leaves the amount to the value rules.
    auto to = [](int type, int owner = -1, int amount = 0, bool active = false,
                 bool passive = false) {
        TUnitReplacement r;
        r.Type = type;
        r.Owner = owner;
        r.Amount = amount;
        r.Active = active;
        r.Passive = passive;
        r.KeepValid = false; // the rules of the value word, wherever the unit stands
        return r;
    };
    // The owner byte keeps the facing above the owner: 0x30 given owner 4 becomes 0x34, and 0x20
    // given owner 15 becomes 0x2F; a building drops the facing and starts passive, value 1; a
    // resource without an amount gets 6 as a gold mine and 2 as an oil patch here, while one made
    // from another resource keeps its 9.
    const TCase cases[] = {
        {"owner only, facing kept", kFootman, 0x30, 1, to(-1, 4), kFootman, 0x34, 1},
        {"to a gold mine", kFootman, 0x00, 0, to(kGoldMine, 15), kGoldMine, 15, 6},
        {"to an oil patch", kFarm, 0x00, 1, to(kOilPatch, 15), kOilPatch, 15, 2},
        {"to a gold mine with an amount", kFootman, 0, 0, to(kGoldMine, 15, 5), kGoldMine, 15, 5},
        {"resource to resource keeps the amount", kGoldMine, 15, 9, to(kOilPatch), kOilPatch, 15,
         9},
        {"to a building: passive, no facing", kFootman, 0x20, 0, to(kFarm), kFarm, 0x00, 1},
        {"active box", kFootman, 0, 1, to(kGrunt, -1, 0, true), kGrunt, 0, 0},
        {"passive box", kFootman, 0, 0, to(kGrunt, -1, 0, false, true), kGrunt, 0, 1},
        {"from a building", kFarm, 0, 0, to(kFootman), kFootman, 0, 1},
        {"from the critter, the last mobile type", kCritter, 15, 0, to(kFootman), kFootman, 15, 0},
        {"unit to unit keeps the value", kFootman, 0, 1, to(kGrunt), kGrunt, 0, 1},
        {"to the critter keeps value and facing", kFootman, 0x20, 0, to(kCritter, 15), kCritter,
         0x2F, 0},
    };
    for (const TCase& c : cases) {
        // A single unit at 12,12, which the default criteria always find.
        Units() = {{12, 12, c.type, c.owner, c.value}};
        TUnitCriteria all;
        RunUnitAction(editor, TUnitAction::Replace, all, c.replace);
        ASSERT_EQ(Units().size(), 1u) << c.name;
        EXPECT_EQ(Units()[0].type, c.newType) << c.name;
        EXPECT_EQ(Units()[0].owner, c.newOwner) << c.name;
        EXPECT_EQ(Units()[0].value, c.newValue) << c.name;
    }
}

TEST_F(SearchTest, AReplacementAtAnInvalidPositionIsUndoneOrCountedAsTheBoxSays) {
    // Two footmen on land; a battleship cannot stand there.
    Units() = {{2, 2, kFootman, 0, 0}, {8, 8, kFootman, 0, 0}, {14, 14, kPeasant, 0, 0}};
    TUnitCriteria footmen;
    footmen.Type = kFootman;
    TUnitReplacement ship;
    ship.Type = kBattleship;
    // KeepValid starts on, so a battleship that cannot stand where a footman stood is put back:
    // both footmen are found and none is replaced.
    RunUnitAction(editor, TUnitAction::Replace, footmen, ship);
    EXPECT_EQ(LastMessage(), "2 units found. Only 0 where replaced because the position would "
                             "have been invalid for the other 2.");
    EXPECT_EQ(Units()[0].type, kFootman);

    // With KeepValid off the battleships stay and Invalid counts them; the peasant is not a
    // footman and keeps its type.
    ship.KeepValid = false;
    const TUnitSearchResult result = RunUnitAction(editor, TUnitAction::Replace, footmen, ship);
    EXPECT_EQ(result.Invalid, 2);
    EXPECT_EQ(LastMessage(),
              "2 units replaced. 2 of the replacements are now at invalid positions.");
    EXPECT_EQ(Units()[1].type, kBattleship);
    EXPECT_EQ(Units()[2].type, kPeasant);
}

TEST_F(SearchTest, OnlyAReplacementTidiesTheStartLocations) {
    // A file may bring two start locations of one player; selecting or giving units to
    // player 1 leaves them to the save check.
    Units() = {{2, 2, kStartLocation, 1, 0}, {10, 10, kStartLocation, 1, 0}, {20, 20, 0, 3, 0}};
    // Selecting every unit leaves both start locations of owner 1 in place.
    RunUnitAction(editor, TUnitAction::Select, TUnitCriteria{}, {});
    EXPECT_EQ(Units().size(), 3u);
    TUnitCriteria footmen;
    footmen.Type = kFootman;
    TUnitReplacement toPlayer1;
    toPlayer1.Owner = 0;
    // Only unit 2, owner 3, is a footman, yet this replacement tidies the start locations: one of
    // the two goes, and the footman, now owner 0, moves to index 1.
    RunUnitAction(editor, TUnitAction::Replace, footmen, toPlayer1);
    ASSERT_EQ(Units().size(), 2u) << "a replacement tidies them";
    EXPECT_EQ(Units()[1].Player(), 0) << "player 1 is owner 0";
}

TEST_F(SearchTest, GivingStartLocationsToOnePlayerLeavesOnlyOne) {
    Units() = {{2, 2, kStartLocation, 0, 0}, {10, 10, kStartLocation, 1, 0}};
    TUnitReplacement toPlayer3;
    toPlayer3.Owner = 2;
    // Both start locations would belong to owner 2, so one is deleted and the message comes
    // through the dialogs.
    RunUnitAction(editor, TUnitAction::Replace, TUnitCriteria{}, toPlayer3);
    ASSERT_EQ(Units().size(), 1u);
    EXPECT_EQ(Units()[0].Player(), 2);
    EXPECT_EQ(doc.dialogs.Texts().front(),
              "There are too many start locations for one player. All but one will be deleted.");
}

TEST_F(SearchTest, ReplacingAByBThenBByARestoresTheUnitsOnRandomMaps) {
    const std::array<std::uint8_t, 8> landTypes = {0, 1, 2, 3, 4, 6, 8, 10};
    // Seed 7 makes every run repeat the same 30 rounds; each round tries 40 units, every other one
    // of type a.
    std::mt19937 random(7);
    int compared = 0;
    for (int round = 0; round < 30; ++round) {
        const std::uint8_t a = landTypes[random() % 8];
        std::uint8_t b = landTypes[random() % 8];
        // b has to differ from a; when it does not, the critter takes its place.
        if (b == a)
            b = kCritter;
        Units().clear();
        for (int i = 0; i < 40; ++i) {
            const auto x = static_cast<std::uint16_t>(random() % 30),
                       y = static_cast<std::uint16_t>(random() % 30);
            const auto type = i % 2 ? a : landTypes[random() % 8];
            // Units of type b are never placed, and only where UnitMayStand allows, so the second
            // pass turns back exactly the units the first pass changed.
            if (type == b || !editor.UnitMayStand(type, x, y, nullptr, 0))
                continue;
            // The owner byte has 0x10 set above a player 0 to 7, and the value is 0 or 1, so
            // facing and both value meanings go through the two passes.
            Units().push_back({x, y, type, static_cast<std::uint8_t>(random() % 8 | 0x10),
                               static_cast<std::uint16_t>(random() % 2)});
        }
        const std::vector<TPudUnit> before = Units();
        TUnitCriteria findA, findB;
        findA.Type = a;
        findB.Type = b;
        TUnitReplacement toB, toA;
        toB.Type = b;
        toA.Type = a;
        const int refusedThere = RunUnitAction(editor, TUnitAction::Replace, findA, toB).Invalid;
        const int refusedBack = RunUnitAction(editor, TUnitAction::Replace, findB, toA).Invalid;
        // Rounds with a position refusal, or with the critter as b, are not compared; at least 11
        // of the 30 must be, so the check cannot pass on skipped rounds alone.
        if (refusedThere + refusedBack > 0 || b == kCritter)
            continue; // a rule refused a unit, or the critter's value rules differ
        ++compared;
        ASSERT_EQ(Units().size(), before.size()) << round;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(Units()[i].type, before[i].type) << round << "/" << i;
            EXPECT_EQ(Units()[i].owner, before[i].owner) << round << "/" << i;
            EXPECT_EQ(Units()[i].value, before[i].value) << round << "/" << i;
        }
    }
    EXPECT_GT(compared, 10);
}

TEST_F(SearchTest, ReportsNameTheCounts) {
    // The second argument is {found, invalid} and the third the KeepValid box: with it on, 5 found
    // minus 2 invalid gives "Only 3"; with it off all 5 count as replaced and the 2 are reported
    // as now invalid.
    EXPECT_EQ(UnitActionReport(TUnitAction::Select, {3, 0}, true), "3 units selected.");
    EXPECT_EQ(UnitActionReport(TUnitAction::Delete, {4, 0}, true), "4 units deleted.");
    EXPECT_EQ(UnitActionReport(TUnitAction::Replace, {5, 0}, true), "5 units replaced.");
    EXPECT_EQ(UnitActionReport(TUnitAction::Replace, {5, 2}, true),
              "5 units found. Only 3 where replaced because the position would have been "
              "invalid for the other 2.");
    EXPECT_EQ(UnitActionReport(TUnitAction::Replace, {5, 2}, false),
              "5 units replaced. 2 of the replacements are now at invalid positions.");
}

// ---- terrain ----

TEST_F(SearchTest, WallSearchTypesAlsoFindTheirPiecesAndShapes) {
    // A tile code carries its group from bit 4 up, so group 9 with shape 1 is 0x91; search type 9
    // also finds groups 11, 128 and 141, and type 10 finds 10, 12, 144 and 157.
    for (int group : {9, 11, 128, 141})
        EXPECT_TRUE(TileOfSearchType(static_cast<std::uint16_t>(group << 4 | 1), 9)) << group;
    for (int group : {10, 12, 127, 142, 144})
        EXPECT_FALSE(TileOfSearchType(static_cast<std::uint16_t>(group << 4), 9)) << group;
    for (int group : {10, 12, 144, 157})
        EXPECT_TRUE(TileOfSearchType(static_cast<std::uint16_t>(group << 4), 10)) << group;
    EXPECT_TRUE(TileOfSearchType(0x52, 5));
    EXPECT_FALSE(TileOfSearchType(0x510, 5)) << "boundary tiles of other types never match";
    EXPECT_FALSE(TileOfSearchType(0x62, 5));
}

TEST_F(SearchTest, TileConversionTurnsTheSearchedCodesIntoTheReplacement) {
    // Dark water into light water: every dark/light water boundary becomes plain light water.
    for (std::uint16_t shape = 0; shape < 14; ++shape)
        EXPECT_EQ(ConvertTile(Map(), static_cast<std::uint16_t>(0x100 | shape << 4 | 2), 2, 1),
                  std::optional<std::uint16_t>(0x10))
            << shape;
    // Each dark/light water boundary, groups 0x10 to 0x1D, converts to 0x10, the solid light water
    // code, and so does the solid dark water code 0x23.
    EXPECT_EQ(ConvertTile(Map(), 0x23, 2, 1), std::optional<std::uint16_t>(0x10));
    // Light into dark grass at a dirt/grass boundary keeps the dirt: a dirt/dark grass boundary
    // tile does not exist, so the cell is left.
    EXPECT_EQ(ConvertTile(Map(), 0x510, 5, 6), std::nullopt);
    // Light dirt into rock at a water/dirt boundary: no such group either.
    EXPECT_EQ(ConvertTile(Map(), 0x230, 3, 8), std::nullopt);
    // Light grass into light dirt at a grass/dark grass boundary: dirt/dark grass has no group.
    // No code of the search type at all: no conversion.
    EXPECT_EQ(ConvertTile(Map(), 0x55, 1, 3), std::nullopt);
    // Without a search type every tile becomes the replacement's solid group.
    EXPECT_EQ(ConvertTile(Map(), 0x712, -1, 8), std::optional<std::uint16_t>(0x80));
    // With -1 as search type the replacement's solid group is written whatever the tile: 0x712
    // becomes 0x80, and 0x10 becomes 0x50.
    EXPECT_EQ(ConvertTile(Map(), 0x10, -1, 5), std::optional<std::uint16_t>(0x50));
    // Dark dirt into light dirt at a dark/light dirt boundary.
    EXPECT_EQ(ConvertTile(Map(), 0x345, 4, 3), std::optional<std::uint16_t>(0x30));
}

// Columns x 0 to 9 are dark water 0x20, x 10 the boundary 0x150, x 11 to 31 light grass 0x50; each
// cell's movement is its tile's group flags masked by kMovementTileBits, so tiles and movement
// agree from the start.
class TerrainSearchTest : public SearchTest {
protected:
    TerrainSearchTest() {
        // Left half dark water, a column of dark/light water boundary, the rest light grass.
        for (std::uint16_t y = 0; y < 32; ++y)
            for (std::uint16_t x = 0; x < 32; ++x) {
                const std::uint16_t tile = x < 10 ? 0x20 : x == 10 ? 0x150 : 0x50;
                Map().setMTXM(x, y, tile);
                Map().setSQM(x, y, Map().GroupFlags(tile) & kMovementTileBits);
            }
    }
    // Counts cells holding exactly this code in the MTXM layer.
    int CountTiles(std::uint16_t tile) {
        return static_cast<int>(
            std::count(Map().MtxmLayer().begin(), Map().MtxmLayer().end(), tile));
    }
};

TEST_F(TerrainSearchTest, TypeReplacementAsksFirstAndIsOneUndoStep) {
    TTerrainCriteria dark;
    dark.Group = 2;
    TTerrainReplacement light;
    light.Group = 1;
    const std::vector<std::uint16_t> before = Map().MtxmLayer();
    // The queued Cancel answers the Yes/Cancel question a type replacement asks first.
    doc.dialogs.answers = {TModalResult::mrCancel};
    EXPECT_EQ(RunTerrainReplace(editor, dark, light), 0);
    EXPECT_EQ(doc.dialogs.messages.back().text, kTypeReplaceQuestion);
    EXPECT_EQ(doc.dialogs.messages.back().buttons, TMsgDlgButtons::mbYesCancel);
    EXPECT_EQ(Map().MtxmLayer(), before);
    EXPECT_EQ(editor.History().Caption(), "&Undo") << "cancelled: nothing changed, no step";

    // With no answer queued the run goes through: 11 columns (10 of dark water plus the boundary)
    // times 32 rows give 352; replaced cells take the new tile's movement, and the grass beside
    // them keeps its code.
    EXPECT_EQ(RunTerrainReplace(editor, dark, light), 11 * 32);
    EXPECT_EQ(LastMessage(), "352 tiles found and replaced.");
    EXPECT_EQ(CountTiles(0x10), 11 * 32);
    EXPECT_EQ(Map().getSQM(10, 3), Map().GroupFlags(0x10) & kMovementTileBits);
    EXPECT_EQ(Map().getMTXM(11, 3), 0x50) << "surrounding tiles are not adjusted";
    EXPECT_TRUE(editor.Modified());
    editor.Document().Undo();
    EXPECT_EQ(Map().MtxmLayer(), before);
}

TEST_F(TerrainSearchTest, MovementReplacementFollowsTheBoxesAndKeepsTiles) {
    // Only cell 20,5 gets kNoFlyersBit and only 21,5 gets 0x0100, so each later search finds one
    // cell.
    Map().setSQM(20, 5, Map().getSQM(20, 5) | kNoFlyersBit);
    Map().setSQM(21, 5, Map().getSQM(21, 5) | 0x0100);
    TTerrainCriteria noFlyers;
    noFlyers.Flying = TYesNo::No;
    TTerrainReplacement flyersAllowed;
    flyersAllowed.Flying = TYesNo::Yes;
    flyersAllowed.Movement = 0x81;
    // The movement becomes 0x81 while the tile stays 0x50.
    EXPECT_EQ(RunTerrainReplace(editor, noFlyers, flyersAllowed), 1);
    EXPECT_EQ(Map().getSQM(20, 5), 0x81);
    EXPECT_EQ(Map().getMTXM(20, 5), 0x50);

    // "Bridge (all units)" is movement value 0.
    TTerrainCriteria rough;
    rough.Movement = 0x81;
    TTerrainReplacement bridge;
    bridge.Movement = 0x00;
    // Movement 0x81 now occurs only at 20,5, so exactly one cell becomes 0x00.
    EXPECT_EQ(RunTerrainReplace(editor, rough, bridge), 1);
    EXPECT_EQ(Map().getSQM(20, 5), 0x00);

    // Others "No" finds the cell with 0x0100; "Yes" on the replace side clears 0x0900.
    TTerrainCriteria noOthers;
    noOthers.Others = TYesNo::No;
    TTerrainReplacement othersAllowed;
    othersAllowed.Others = TYesNo::Yes;
    EXPECT_EQ(RunTerrainReplace(editor, noOthers, othersAllowed), 1);
    EXPECT_EQ(Map().getSQM(21, 5) & kNoOthersBits, 0);

    // Grass cells (search type and movement) get the default of their tile back.
    Map().setSQM(30, 30, 0x0940);
    // Cell 30,30 is grass by its tile but carries 0x0940, so the search on group 5 with movement
    // 0x40 finds it alone, and kDefaultForType puts back what its tile's group flags give.
    TTerrainCriteria water;
    water.Movement = 0x40;
    water.Group = 5;
    TTerrainReplacement byType;
    byType.Movement = kDefaultForType;
    EXPECT_EQ(RunTerrainReplace(editor, water, byType), 1);
    EXPECT_EQ(Map().getSQM(30, 30), Map().GroupFlags(0x50) & kMovementTileBits);
    // Four reports and no question, since none of these runs sets a replacement group.
    EXPECT_EQ(doc.dialogs.messages.size(), 4u) << "no question without a replacement type";
}

TEST_F(TerrainSearchTest, ConfinedReplacementStaysInTheSelectionAndClearsIllegalUnits) {
    Units() = {{12, 2, kFootman, 0, 0}, {20, 2, kFootman, 0, 0}};
    // TRect{11, 0, 16, 4} covers x 11 to 15 and y 0 to 3, as the count of 5 times 4 and the
    // untouched cell 16,0 show.
    editor.Terrain().SetSelection(TRect{11, 0, 16, 4});
    TTerrainCriteria grass;
    grass.Group = 5;
    grass.Confine = true;
    TTerrainReplacement water;
    water.Group = 1;
    EXPECT_EQ(RunTerrainReplace(editor, grass, water), 5 * 4);
    EXPECT_EQ(Map().getMTXM(16, 0), 0x50);
    EXPECT_EQ(Map().getMTXM(15, 3), 0x10);
    // The footman at 12,2 now stands in water and is removed with the replacement; the one at 20,2
    // is outside the selection.
    ASSERT_EQ(Units().size(), 1u) << "the footman now in water is gone";
    EXPECT_EQ(Units()[0].x, 20);

    // With DeleteIllegalUnits off, the footman at 12,6 inside the new selection is kept.
    water.DeleteIllegalUnits = false;
    Units().push_back({12, 6, kFootman, 0, 0});
    editor.Terrain().SetSelection(TRect{11, 4, 16, 8});
    RunTerrainReplace(editor, grass, water);
    EXPECT_EQ(Units().size(), 2u);
}

} // namespace
} // namespace tarnwick
