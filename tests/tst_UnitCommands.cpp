// Unit commands' rules: heroes and the units they become for each race, Select All under the
// view's filter, and the start-location clean-up.

#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/MapRenderer.h"
#include "editor/UnitRoles.h"
#include "platform/TextCodec.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"
#include "support/GameData.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

// Each test starts from a new 64-size map. The editor works on the document's scenario and reports
// repaints to the recording view. Add appends a record of x, y, type and owner with a zero last
// field, truncating x and y to 16 bits and type and owner to 8 bits; the owner defaults to 0,
// which the tests treat as Player 1.
class UnitCommandsTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    UnitCommandsTest() { doc.NewMap(64, 0); }
    void Add(int type, int x, int y, int owner = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    }
};

// Each hero is added for owner 0 and owner 1 in turn, so hero i sits at index 2i (human) and 2i+1
// (orc), and its neutral copy sits at 20+i. For example, hero 20 becomes 8 for owner 0, 9 for
// owner 1 and 8 when neutral.
TEST_F(UnitCommandsTest, EveryHeroBecomesItsCounterpartOfTheOwnersRace) {
    // Hero, its counterpart for a human owner and for an orc owner.
    const std::array<std::array<int, 3>, 10> heroes = {{{20, 8, 9},
                                                        {21, 10, 11},
                                                        {22, 42, 43},
                                                        {23, 6, 7},
                                                        {24, 10, 11},
                                                        {25, 0, 1},
                                                        {35, 42, 43},
                                                        {44, 6, 7},
                                                        {46, 0, 1},
                                                        {47, 0, 1}}};
    // Only player 2's race is set to 1 (orc); the expectations treat owner 0 as human.
    doc->SIDE[1] = 1;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 2, 0);
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 6, 1);
    }
    for (std::size_t i = 0; i < heroes.size(); ++i) // a neutral owner has no race
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 10, 15);
    // The tanker is added last, so the check on back() shows that ChangeHeroes leaves a non-hero
    // alone.
    Add(26, 40, 40, 0); // an oil tanker is no hero
    EXPECT_TRUE(editor.Units().HeroesExist());
    // The queued Yes answers the question ChangeHeroes asks before it converts.
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChangeHeroes();
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        EXPECT_EQ(doc->Units[2 * i].type, heroes[i][1]) << "hero " << heroes[i][0] << ", human";
        EXPECT_EQ(doc->Units[2 * i + 1].type, heroes[i][2]) << "hero " << heroes[i][0] << ", orc";
    }
    // The table's own counterparts, as the game lists them.
    const std::array<int, 10> counterparts = {8, 11, 42, 7, 10, 1, 43, 6, 0, 1};
    // A neutral hero takes the counterpart listed in the table, so the results mix both races; for
    // example, hero 21 becomes 11 and hero 44 becomes 6.
    for (std::size_t i = 0; i < heroes.size(); ++i)
        EXPECT_EQ(doc->Units[2 * heroes.size() + i].type, counterparts[i])
            << "hero " << heroes[i][0] << ", neutral";
    EXPECT_EQ(doc->Units.back().type, 26);
    // Neutral heroes are converted too, so no hero of any owner is left.
    EXPECT_FALSE(editor.Units().HeroesExist());
}

// Type 58 counts as a building and type 42 as a flyer for the view filter, so each switch that is
// turned off removes one unit from what SelectAll takes.
TEST_F(UnitCommandsTest, SelectAllTakesOnlyTheUnitsTheViewShows) {
    Add(0, 2, 2);    // a footman
    Add(42, 4, 4);   // a gryphon rider
    Add(58, 10, 10); // a farm
    TViewOptions shown;
    shown.ShowBuildings = false;
    // The editor reads the options through this pointer, so the later change to shown takes effect
    // without setting it again.
    editor.ViewOptions = &shown;
    editor.Units().SelectAll();
    EXPECT_TRUE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    EXPECT_FALSE(doc->Units[2].Selected());
    EXPECT_EQ(editor.Status().SelectedCount(), 2);
    shown.ShowFlying = false;
    // Clearing first means the check below sees only what this second SelectAll selects, not the
    // gryphon rider left over from the first call.
    editor.Units().DeselectAll();
    editor.Units().SelectAll();
    EXPECT_FALSE(doc->Units[1].Selected());
}

TEST_F(UnitCommandsTest, TheCleanUpKeepsOneStartLocationPerPlayerAndNoneForOthers) {
    Add(94, 2, 2, 0);
    // Owner 8 is Player 9, above the eight players that may hold a start location, so this one is
    // removed while owner 0 keeps its single one.
    Add(94, 8, 8, 8); // player 9 may have none
    Add(0, 20, 20, 0);
    editor.Units().StartLocationCleanUp(true);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[0].Player(), 0);
    EXPECT_EQ(doc->Units[1].type, 0);
    // A clean-up that removes something reports it once, and a second pass with nothing to remove
    // adds no message.
    EXPECT_EQ(doc.dialogs.messages.size(), 1u);
    editor.Units().StartLocationCleanUp(true);
    EXPECT_EQ(doc.dialogs.messages.size(), 1u) << "nothing wrong: no message";
}

TEST_F(UnitCommandsTest, CutKeepsTheUnitsForPastingAndAPasteRepaintsThem) {
    Add(0, 10, 10);
    Add(2, 12, 10);
    Add(58, 30, 30);
    // The selection bit is set directly on the records, so UpdateStatus is called before Cut to
    // bring the editor's view of the selection up to date.
    doc->Units[0].owner |= kOwnerSelectedBit;
    doc->Units[1].owner |= kOwnerSelectedBit;
    editor.Status().UpdateStatus();
    editor.Clipboard().Cut();
    ASSERT_EQ(doc->Units.size(), 1u);
    ASSERT_EQ(editor.Clipboard().Units.size(), 2u);
    // Clipboard positions are offsets from the selection's left edge (12 - 10 = 2). Pasting at
    // column 40 therefore puts that unit at 40 + 2 = 42, and the farm left behind by the cut is
    // index 0.
    EXPECT_EQ(editor.Clipboard().Units[1].x, 2);
    EXPECT_EQ(editor.History().Caption(), "&Undo Deleting Unit(s)");
    // Earlier invalidations are cleared so the check below can only pass because of a rectangle
    // the paste itself invalidated.
    view.invalidated.clear();
    editor.Clipboard().Paste(40, 20);
    ASSERT_EQ(doc->Units.size(), 3u);
    EXPECT_EQ(doc->Units[2].x, 42);
    // These are the pixel centre of tile (42, 20) with 32-pixel tiles: 42*32+16 = 1360 and
    // 20*32+16 = 656.
    const int x = 42 * 32 + 16, y = 20 * 32 + 16;
    EXPECT_TRUE(std::any_of(view.invalidated.begin(), view.invalidated.end(), [&](const TRect& r) {
        return !r.Empty() && r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
    })) << "the pasted peasant is drawn";
}

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, GivingUnitsToPlayersWithNeutralsAndStartLocations) {
    Add(92, 10, 10, 15, 6);
    Add(0, 2, 2, 0);
    Select({0, 1});
    // Player indexes are zero-based (index 3 is named Player 4 below). With OwnNeutrals off, the
    // neutral gold mine is skipped while the footman changes owner.
    editor.Units().ChoosePlayer(1);
    EXPECT_EQ(doc->Units[0].Player(), 15) << "with the option off a gold mine stays neutral";
    EXPECT_EQ(doc->Units[1].Player(), 1);
    EXPECT_EQ(editor.History().Caption(), "&Undo Changing Unit(s) Owner");
    editor.Units().ChoosePlayer(15);
    EXPECT_EQ(doc->Units[0].Player(), 15);
    EXPECT_EQ(doc->Units[1].Player(), 15) << "Neutral takes them all";

    // With OwnNeutrals on, giving a neutral unit to a player asks a question first; the queued Yes
    // lets it go through.
    editor.Units().OwnNeutrals = true;
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChoosePlayer(3);
    EXPECT_EQ(doc->Units[0].Player(), 3);
    EXPECT_NE(doc.dialogs.messages.back().text.find("Do you really want Player 4 to own these ?"),
              std::string::npos);

    // Of two selected start locations, only the first moves to the chosen player, and the other
    // keeps owner 1.
    doc->Units = {{20, 20, 94, 0, 0}, {30, 30, 94, 1, 0}};
    Select({0, 1});
    editor.Units().ChoosePlayer(2);
    EXPECT_EQ(doc->Units[0].Player(), 2) << "the first start location goes to Player 3";
    EXPECT_EQ(doc->Units[1].Player(), 1) << "the second stays";
}

TEST_F(MapEditorTest, UnitCommandsFollowTheRaceAndOwnerRules) {
    doc->SIDE[1] = 1; // player 2 is an orc
    editor.Tools().ChooseUnit(0);
    // Changing the player to an orc owner also turns the current unit tool into that race's
    // variant, here footman 0 into grunt 1.
    editor.Units().ChoosePlayer(1);
    EXPECT_EQ(editor.Tools().CurrentUnitType(), 1) << "a footman tool becomes a grunt tool";
    // Heroes become their ordinary counterparts of the owner's race.
    Add(20, 2, 2, 0);
    Add(24, 6, 6, 1);
    editor.Units().ChangeHeroes();
    EXPECT_EQ(doc->Units[0].type, 8);
    EXPECT_EQ(doc->Units[1].type, 11);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.History().Caption(), "&Undo Changing Heroes");
    // Start locations go to players 1 to 8 only.
    doc->Units.clear();
    Add(94, 2, 2, 0);
    Select({0});
    // Index 7 (Player 8) is the highest owner accepted for a start location; neutral 15 is
    // refused, so the owner stays 7.
    editor.Units().ChoosePlayer(7);
    EXPECT_EQ(doc->Units[0].Player(), 7) << "player 8 takes a start location";
    editor.Units().ChoosePlayer(15);
    EXPECT_EQ(doc->Units[0].Player(), 7) << "neutral does not";
    // Surplus start locations: one stays per player, none for owners above 8.
    doc->Units.clear();
    Add(94, 2, 2, 0);
    Add(94, 8, 8, 0);
    Add(94, 14, 14, 0);
    // Type 95 owned by 9 lies above the players that may hold a start location, so it goes. Of
    // owner 0's three start locations, only the first added (x = 2) stays.
    Add(95, 20, 20, 9);
    Add(0, 30, 30, 0);
    editor.Units().StartLocationCleanUp(false);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[0].x, 2);
    EXPECT_EQ(doc->Units[1].type, 0);
}

// Clicking tiles (4,4) and (5,4) makes joined pieces whose high byte is block 9, and the lone
// piece at (8,8) is group 10.
TEST_F(MapEditorTest, WallsOfAPlayerChangeKindWithOneQuestion) {
    editor.Tools().ChooseTerrain(0xC0); // the orc wall brush
    Click(4, 4);
    Click(5, 4); // two pieces that join: shapes of block 9
    Click(8, 8); // a single piece: group 10
    ASSERT_EQ(doc->getMTXM(4, 4) >> 8, 9);
    ASSERT_EQ(doc->getMTXM(8, 8) >> 4, 10);
    ASSERT_EQ(doc->getOILM(4, 4), 0xF8);
    const std::uint16_t joined = doc->getMTXM(4, 4);
    // Messages are cleared so the count checks only the questions ReplaceWalls asks.
    doc.dialogs.messages.clear();
    EXPECT_TRUE(editor.Units().ReplaceWalls(0)); // player 1 is human
    EXPECT_EQ(doc.dialogs.messages.size(), 1u) << "one question for all the walls";
    // Converting for a human player keeps each piece's shape and lowers its block by one: high
    // byte 9 becomes 8, and group 10 becomes 9.
    EXPECT_EQ(doc->getMTXM(4, 4), joined - 0x100) << "the same shape, human";
    EXPECT_EQ(doc->getMTXM(8, 8) >> 4, 9);
    EXPECT_FALSE(editor.Units().ReplaceWalls(0)) << "nothing left to convert";
}

// Digit 0 maps to neutral 15 and digits 1 to 8 map to players 0 to 7. Digit 9 and -1 give no
// player.
TEST(UnitRulesTest, DigitKeysAndRaceVariants) {
    const std::vector<std::pair<int, std::optional<int>>> keys = {
        {0, 15}, {1, 0}, {2, 1}, {8, 7}, {9, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [digit, player] : keys)
        EXPECT_EQ(PlayerOfDigitKey(digit), player) << digit;
    struct TCase {
        int type, race, expected;
    };
    // TypeForRace maps 1 to 0 for race 0 and 0 to 1 for race 1, and maps 3 to 2 for race 0. The
    // other types listed, and any type for race 2, come back unchanged.
    for (const TCase& c : std::vector<TCase>{{1, 0, 0},
                                             {0, 1, 1},
                                             {3, 0, 2},
                                             {2, 0, 2},
                                             {5, 1, 5},
                                             {0, 2, 0},
                                             {57, 1, 57},
                                             {92, 0, 92}})
        EXPECT_EQ(TypeForRace(c.type, c.race), c.expected) << c.type << " for race " << c.race;
}

TEST_F(MapEditorTest, UnitNamesInTextsAreDecodedFromCodePage437) {
    // A names table whose Footman (index 1) is "Kn\x81ppel".
    doc->UnitNames = {2, 0, 6, 0, 6, 0, 'K', 'n', 0x81, 'p', 'p', 'e', 'l', 0};
    Add(0, 5, 5);
    Select({0});
    // Byte 0x81 in the game's name arrives as the two-byte UTF-8 sequence C3 BC in the status
    // line.
    EXPECT_EQ(view.status, "Player: 1; Kn\xC3\xBCppel(Active)");
    editor.Units().DeselectAll();
    // Setting column 5 to 0x40 on every row puts the footman at (5,5) on a tile that
    // InvalidPositionCheck reports, so its message carries the converted name.
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(5, y, 0x40);
    doc.dialogs.myMessageAnswers = {1};
    InvalidPositionCheck(*doc.map, editor, doc.dialogs, false);
    ASSERT_FALSE(doc.dialogs.messages.empty());
    EXPECT_NE(doc.dialogs.messages[0].text.find("The Kn\xC3\xBCppel at (5,5)"), std::string::npos);
}

TEST(TextCodecTest, GameStringsAreCodePage437) {
    EXPECT_EQ(Cp437ToUtf8("Kn\x81ppel"), "Kn\xC3\xBCppel");
    EXPECT_EQ(Cp437ToUtf8("\xE1\xB0\xFF"), "\xC3\x9F\xE2\x96\x91\xC2\xA0");
    // The explicit length keeps the zero byte in the string, showing that the conversion does not
    // stop at it.
    EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
} // namespace tarnwick
