// The rules of Map Properties, Player Properties and Starting Conditions, and what their "&OK"
// does to the scenario through the editor.

#include "editor/MapEditor.h"
#include "editor/PropertyCommands.h"
#include "gamedata/WarEntries.h"
#include "platform/Errors.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioProperties.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

// Each test gets a fresh document holding a new map from NewMap(64, 0), and an editor bound to its
// scenario and to a view that records what the editor asks of it; doc and view are declared before
// editor because members are built in declaration order and the editor takes both.
class PropertiesTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    PropertiesTest() { doc.NewMap(64, 0); }
};

// ---- Map Properties ----

TEST_F(PropertiesTest, TheDialogOpensOnTheScenariosEra) {
    // ChangeEra is called on the scenario itself, not through the editor's command, and Read still
    // reports the new era, so the dialog starts from whatever era the map holds when Read runs.
    doc->ChangeEra(2);
    EXPECT_EQ(TMapProperties::Read(*doc.map).Era, 2);
}

TEST_F(PropertiesTest, DescriptionIsCutTo31CharactersAndAlwaysEndsInZero) {
    // A new map reads back as era 0 with an empty description, the starting point the rest of the
    // test changes.
    TMapProperties values = TMapProperties::Read(*doc.map);
    EXPECT_EQ(values.Era, 0);
    EXPECT_EQ(values.Description, "");
    values.Description = std::string(40, 'x');
    // Apply returns false here, where only the description differs, and true in the next test,
    // where the era changes; of the 40 characters typed 31 are kept, and byte 31 of DESC holds the
    // terminating zero.
    EXPECT_FALSE(ApplyMapPropertiesCommand(editor, values));
    EXPECT_EQ(TMapProperties::Read(*doc.map).Description, std::string(31, 'x'));
    EXPECT_EQ(doc->DESC[31], 0);
    EXPECT_EQ(doc->Era(), 0) << "only the description changed";
    // The description alone is enough to mark the editor modified.
    EXPECT_TRUE(editor.Modified());
    values.Description = "short";
    ApplyMapPropertiesCommand(editor, values);
    EXPECT_EQ(doc->DESC[5], 0) << "the old text's tail is gone";
}

TEST_F(PropertiesTest, EraChangeKeepsLayersAndUnitsAndSetsVersionAndErax) {
    doc->PlaceTile(10, 10, 0x10, 0);
    // Unit entries are x, y, type, owner, value; the second unit, type 74, is the one whose
    // graphics are checked as loaded after the switch.
    doc->Units = {{3, 3, 0, 0, 0}, {20, 20, 74, 1, 0}};
    const auto tiles = doc->MtxmLayer();
    TMapProperties values = TMapProperties::Read(*doc.map);
    values.Era = 3;
    // Going from era 0 to 3 through the command returns true, sets ERAX and a VER of 19 while
    // EraValue keeps its stored 0; going on to era 1 clears ERAX and gives VER 17.
    EXPECT_TRUE(ApplyMapPropertiesCommand(editor, values));
    EXPECT_EQ(doc->Era(), 3);
    EXPECT_TRUE(doc->EraxPresent);
    EXPECT_EQ(doc->VER, 19);
    EXPECT_EQ(doc->EraValue, 0) << "the stored ERA value stays";
    // Tiles and units are compared with copies taken before the change: the era switch reloads
    // tileset and graphics but leaves the map's layers and unit list alone.
    EXPECT_EQ(doc->MtxmLayer(), tiles);
    EXPECT_EQ(doc->Units.size(), 2u);
    EXPECT_TRUE(doc->GfxLoaded(74));
    EXPECT_NE(doc->Terrain().TilesBmp(), nullptr);
    // The recording view counts the minimap rebuilds the editor requests.
    EXPECT_GT(view.minimapRebuilds, 0);
    values.Era = 1;
    ApplyMapPropertiesCommand(editor, values);
    EXPECT_FALSE(doc->EraxPresent);
    EXPECT_EQ(doc->VER, 17);
}

// Game data whose era 2 tileset entry is damaged makes ChangeEra throw, and the map comes out as
// before: same era, tiles, unit count and loaded terrain era, so a failed switch leaves nothing
// half done.
TEST(MapPropertiesDamagedTest, FailedEraChangeLeavesTheScenario) {
    testing::TTempDir dir;
    testing::WriteDamagedGameDir(dir.Path() / "game", {kEraTilesetBase[2] + 0});
    testing::TFakeUserDialogs dialogs;
    // The map is built straight on the damaged data folder and fake dialogs, with no editor in
    // between, so the ETarnwickError from ChangeEra reaches the test directly.
    TMapData map((dir.Path() / "game" / "DATA").string(), dialogs);
    map.SetDefaults();
    map.NewMap(32, 0);
    map.Units = {{3, 3, 0, 0, 0}};
    const auto tiles = map.MtxmLayer();
    EXPECT_THROW(map.ChangeEra(2), ETarnwickError);
    EXPECT_EQ(map.Era(), 0);
    EXPECT_EQ(map.MtxmLayer(), tiles);
    EXPECT_EQ(map.Units.size(), 1u);
    EXPECT_EQ(map.Terrain().LoadedEra(), 0);
}

// ---- Player Properties ----

TEST(PlayerPropertiesTest, ControllerItemsAndTheValuesTheyWrite) {
    // Controller bytes map to dialog items: 5 Human, 4 Computer, 6 and 7 the two rescue kinds, 2
    // Neutral, and any other byte Human; ControllerValueOf gives the listed byte of an item, 5 for
    // Human.
    EXPECT_EQ(ControllerItemOf(5), ciHuman);
    EXPECT_EQ(ControllerItemOf(3), ciHuman) << "values not listed show as Human";
    EXPECT_EQ(ControllerItemOf(4), ciComputer);
    EXPECT_EQ(ControllerItemOf(6), ciRescuePassive);
    EXPECT_EQ(ControllerItemOf(7), ciRescueActive);
    EXPECT_EQ(ControllerItemOf(2), ciNeutral);
    EXPECT_EQ(ControllerValueOf(ciHuman), 5);
    EXPECT_EQ(ControllerValueOf(ciNeutral), 2);
    EXPECT_STREQ(kControllerItems[ciRescuePassive], "Rescue(Passive)");
}

TEST_F(PropertiesTest, LevelsFollowTheAIsInUse) {
    // On the new map the players read as level 0 (Standard) and all three levels are open.
    TPlayerProperties values = TPlayerProperties::Read(*doc.map);
    EXPECT_EQ(values.Level, 0);
    for (int level = 0; level < 3; ++level)
        EXPECT_TRUE(values.LevelAvailable(level));
    // AIList gives (name, A.I. number) pairs for the current level: at level 0 these are A.I.s 0,
    // 1, 25 and 26 from the table below, so entry 2 is A.I. 25.
    auto names = values.AIList(*doc.map);
    ASSERT_EQ(names.size(), 4u) << "Standard lists the names without a leading _";
    EXPECT_EQ(names[0], (std::pair<std::string, int>{"Land Attack", 0}));
    EXPECT_EQ(names[2].second, 25);

    // Level 1 adds the 28 A.I.s 2 to 24 and 27 to 31 to the four of level 0, 32 entries in all.
    values.ChooseLevel(1);
    names = values.AIList(*doc.map);
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(names[2].first, "Orc 3") << "the _ is dropped";
    // A.I. 5 needs level 1, so choosing it for player index 3 keeps the level at 1 and closes
    // level 0.
    values.ChooseAI(3, 5);
    EXPECT_EQ(values.Level, 1);
    EXPECT_FALSE(values.LevelAvailable(0)) << "a non-standard A.I. disables Standard";

    values.ChooseLevel(2);
    names = values.AIList(*doc.map);
    EXPECT_EQ(names.size(), 83u);
    // A.I. 40 needs level 2, which also closes level 1, so the following ChooseLevel(0) leaves the
    // level at 2.
    values.ChooseAI(0, 40);
    EXPECT_FALSE(values.LevelAvailable(1));
    values.ChooseLevel(0);
    EXPECT_EQ(values.Level, 2) << "an unavailable level cannot be chosen";
    // names still holds the level 2 list of 83 entries read before the A.I. choices.
    EXPECT_EQ(names[32].first, "Orc Exp. 4") << "the game's own name, without its _";
    // With Zer2uZo set the same list gets numbered names, entries 32 to 82 becoming "Expansion 1"
    // to "Expansion 51".
    values.Zer2uZo = true;
    names = values.AIList(*doc.map);
    EXPECT_EQ(names[32].first, "Expansion 1");
    EXPECT_EQ(names[82].first, "Expansion 51");

    // Read opens at the highest level any AIPL byte needs: A.I. 40 for player index 4 gives level
    // 2, while 26 (level 0) with 7 (level 1) gives level 1.
    doc->AIPL[4] = 40;
    EXPECT_EQ(TPlayerProperties::Read(*doc.map).Level, 2) << "opens at All (+Expansion)";
    doc->AIPL[4] = 26;
    doc->AIPL[5] = 7;
    EXPECT_EQ(TPlayerProperties::Read(*doc.map).Level, 1);

    // The level each A.I. needs: the four standard ones, the rest of the original's, the
    // expansion's.
    const std::pair<int, int> needs[] = {{0, 0},  {1, 0},  {25, 0}, {26, 0}, {2, 1},
                                         {24, 1}, {27, 1}, {31, 1}, {32, 2}, {82, 2}};
    // Each row sets one player's A.I. on an otherwise all-zero set, so RequiredLevel reflects that
    // A.I. alone.
    for (auto [ai, level] : needs) {
        TPlayerProperties one;
        one.AI.fill(0);
        one.ChooseAI(6, ai);
        EXPECT_EQ(one.RequiredLevel(), level) << "A.I. " << ai;
        EXPECT_EQ(one.AI[6], ai);
    }
    // With every slot at 7, A.I. 0 is taken for player index 2, while A.I. 83 and player index 8
    // leave the slot as it was, so the accepted range is A.I. 0 to 82 on player indexes 0 to 7.
    TPlayerProperties back;
    back.AI.fill(7);
    back.ChooseAI(2, 0);
    EXPECT_EQ(back.AI[2], 0) << "A.I. 0 can be chosen";
    back.ChooseAI(2, 83);
    back.ChooseAI(8, 1);
    EXPECT_EQ(back.AI[2], 0) << "no A.I. beyond 82, no player beyond 8";
}

TEST_F(PropertiesTest, RaceChangeConvertsWallsUndoablyAndUnitsFollow) {
    doc->PlaceTile(10, 10, 0xB0, 1); // player 2's human wall, a single piece (group 9)
    ASSERT_EQ(doc->getMTXM(10, 10) >> 4, 0x9);
    // Unit 0 is player 2's footman (owner 1) and unit 1 player 1's peasant, so only the first
    // follows the race change.
    doc->Units = {{3, 3, 0, 1, 0}, {6, 6, 2, 0, 0}};
    TPlayerProperties values = TPlayerProperties::Read(*doc.map);
    const auto ownrBefore = doc->OWNR;
    const auto aiplBefore = doc->AIPL;
    values.Race[1] = 1;
    values.Controller[1] = 4;
    values.AI[1] = 25;
    // The queued mrYes answers the question Apply asks about converting player 2's walls.
    doc.dialogs.answers = {TModalResult::mrYes}; // convert the walls
    ApplyPlayerPropertiesCommand(editor, values);
    EXPECT_EQ(doc->SIDE[1], 1);
    EXPECT_EQ(doc->OWNR[1], 4);
    EXPECT_EQ(doc->AIPL[1], 25);
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 0xA) << "the human wall became an orc wall";
    EXPECT_EQ(doc->Units[0].type, 1) << "player 2's footman is a grunt now";
    EXPECT_EQ(doc->Units[1].type, 2) << "player 1's peasant stays";
    // With walls converted, the undo step takes the wall conversion's caption rather than the
    // dialog's.
    EXPECT_EQ(editor.History().Caption(), "&Undo Changing Walls");
    EXPECT_TRUE(editor.Modified());
    // One Undo restores the wall tile, SIDE and the unit type together, so the property change and
    // the wall conversion form a single step.
    editor.Document().Undo();
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 0x9);

    EXPECT_EQ(doc->SIDE[1], 0) << "the race came back with the walls";
    EXPECT_EQ(doc->Units[0].type, 0);

    // No wall to convert: the step keeps the dialog's name.
    values.Race[1] = 0;
    // After the undo SIDE[1] is 0 again, so Race 0 is no race change and no wall question comes,
    // yet controller 4 and A.I. 25 still differ, which makes a step under the dialog's name;
    // undoing it restores OWNR and AIPL in full.
    ApplyPlayerPropertiesCommand(editor, values);
    EXPECT_EQ(editor.History().Caption(), "&Undo Player Properties");
    editor.Document().Undo();
    EXPECT_EQ(doc->OWNR, ownrBefore);
    EXPECT_EQ(doc->AIPL, aiplBefore);
}

TEST_F(PropertiesTest, UntouchedValuesAndOtherPlayersStay) {
    // Player index 2 gets the unlisted controller 3, and index 9, beyond the eight players the
    // dialog edits, gets SIDE 7.
    doc->OWNR[2] = 3;
    doc->SIDE[9] = 7;
    editor.Document().Reset(); // as opened
    const TPlayerProperties values = TPlayerProperties::Read(*doc.map);
    // The values are applied exactly as read, so nothing differs from the map.
    ApplyPlayerPropertiesCommand(editor, values);
    EXPECT_EQ(doc->OWNR[2], 3) << "3 is shown as Human but written back as it was";
    EXPECT_EQ(doc->SIDE[9], 7);
    EXPECT_FALSE(editor.Modified()) << "nothing changed";
}

// ---- Starting Conditions ----

TEST(StartingConditionsTest, FieldTextsAreClampedOrRefused) {
    // ParseResource trims spaces and clamps to 0..65535, so a 2,000,000-digit number saturates at
    // 65535 instead of overflowing; empty text, letters, trailing letters and a lone minus give
    // nullopt.
    EXPECT_EQ(ParseResource("2000"), 2000);
    EXPECT_EQ(ParseResource("70000"), 65535);
    EXPECT_EQ(ParseResource("-5"), 0);
    EXPECT_EQ(ParseResource(" 12 "), 12);
    EXPECT_EQ(ParseResource(std::string(2'000'000, '9')), 65535) << "a pasted long number";
    EXPECT_EQ(ParseResource("abc"), std::nullopt);
    EXPECT_EQ(ParseResource(""), std::nullopt);
    EXPECT_EQ(ParseResource("12abc"), std::nullopt);
    EXPECT_EQ(ParseResource("-"), std::nullopt);
}

TEST_F(PropertiesTest, DuplicateCopiesPlayerOneAndOnlyPlayersOneToEightChange) {
    // Entries 0 to 2 hold player 1's gold, lumber and oil, as the checks against SGLD, SLBR and
    // SOIL show.
    TStartingConditions values = TStartingConditions::Read(*doc.map);
    EXPECT_TRUE(std::all_of(values.Values.begin(), values.Values.end(), [](std::uint16_t v) {
        return v == 1000;
    })) << "a new scenario starts with 1000 of everything";
    values.Values[0] = 2000;
    values.Values[1] = 1500;
    values.Values[2] = 700;
    // Duplicate copies player 1's three values to the other players, so players 1 to 8 all end
    // with 2000, 1500 and 700.
    values.Duplicate();
    ApplyStartingConditionsCommand(editor, values);
    for (std::size_t p = 0; p < 8; ++p) {
        EXPECT_EQ(doc->SGLD[p], 2000);
        EXPECT_EQ(doc->SLBR[p], 1500);
        EXPECT_EQ(doc->SOIL[p], 700);
    }
    // Index 8 of SGLD is not written and keeps the 0 of the new map.
    EXPECT_EQ(doc->SGLD[8], 0);
    EXPECT_TRUE(editor.Modified());
}

TEST_F(PropertiesTest, EverythingComesBackFromAFile) {
    testing::TTempDir dir;
    doc->Units = {{3, 3, 94, 0, 0}, {5, 5, 95, 1, 0}};
    TPlayerProperties players = TPlayerProperties::Read(*doc.map);
    players.Race = {1, 0, 1, 0, 1, 0, 1, 0};
    // The controllers cover every listed item, and the A.I.s come from all three levels: 0, 1, 25
    // and 26 from level 0, 3 and 5 from level 1, 40 and 82 from level 2.
    players.Controller = {5, 4, 6, 7, 2, 4, 4, 5};
    players.AI = {0, 1, 25, 26, 5, 40, 82, 3};
    ApplyPlayerPropertiesCommand(editor, players);
    TStartingConditions resources;
    // Every slot gets its own value, k times 1000 plus 7 (slot 2 gets 2007), so a swapped or
    // dropped slot shows after the reload.
    for (std::size_t k = 0; k < resources.Values.size(); ++k)
        resources.Values[k] = static_cast<std::uint16_t>(k * 1000 + 7);
    ApplyStartingConditionsCommand(editor, resources);
    TMapProperties map = TMapProperties::Read(*doc.map);
    map.Description = "Round trip";
    ApplyMapPropertiesCommand(editor, map);
    const std::string file = (dir.Path() / "round.pud").string();
    ASSERT_TRUE(doc->SaveToPud(file));

    TDocument other;
    // A separate document loads the file, so every value checked comes from the file and not from
    // the first document.
    ASSERT_TRUE(other->LoadFromPud(file));
    const TPlayerProperties back = TPlayerProperties::Read(*other.map);
    EXPECT_EQ(back.Race, players.Race);
    EXPECT_EQ(back.Controller, players.Controller);
    EXPECT_EQ(back.AI, players.AI);
    EXPECT_EQ(TStartingConditions::Read(*other.map).Values, resources.Values);
    EXPECT_EQ(TMapProperties::Read(*other.map).Description, "Round trip");
}

} // namespace
} // namespace tarnwick
