// Unit commands' rules: heroes and the units they become for each race, Select All under the
// view's filter, and the start-location clean-up.

#include "editor/MapEditor.h"
#include "editor/MapRenderer.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

class UnitCommandsTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{*doc.map, doc.dialogs, view};
    UnitCommandsTest() { doc->NewMap(64, 0); }
    void Add(int type, int x, int y, int owner = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    }
};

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
    doc->SIDE[1] = 1;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 2, 0);
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 6, 1);
    }
    for (std::size_t i = 0; i < heroes.size(); ++i) // a neutral owner has no race
        Add(heroes[i][0], static_cast<int>(2 * i + 2), 10, 15);
    Add(26, 40, 40, 0); // an oil tanker is no hero
    EXPECT_TRUE(editor.Units().HeroesExist());
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChangeHeroes();
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        EXPECT_EQ(doc->Units[2 * i].type, heroes[i][1]) << "hero " << heroes[i][0] << ", human";
        EXPECT_EQ(doc->Units[2 * i + 1].type, heroes[i][2]) << "hero " << heroes[i][0] << ", orc";
    }
    // The table's own counterparts, as the game lists them.
    const std::array<int, 10> counterparts = {8, 11, 42, 7, 10, 1, 43, 6, 0, 1};
    for (std::size_t i = 0; i < heroes.size(); ++i)
        EXPECT_EQ(doc->Units[2 * heroes.size() + i].type, counterparts[i])
            << "hero " << heroes[i][0] << ", neutral";
    EXPECT_EQ(doc->Units.back().type, 26);
    EXPECT_FALSE(editor.Units().HeroesExist());
}

TEST_F(UnitCommandsTest, SelectAllTakesOnlyTheUnitsTheViewShows) {
    Add(0, 2, 2);    // a footman
    Add(42, 4, 4);   // a gryphon rider
    Add(58, 10, 10); // a farm
    TViewOptions shown;
    shown.ShowBuildings = false;
    editor.ViewOptions = &shown;
    editor.Units().SelectAll();
    EXPECT_TRUE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    EXPECT_FALSE(doc->Units[2].Selected());
    EXPECT_EQ(editor.Status().SelectedCount(), 2);
    shown.ShowFlying = false;
    editor.Units().DeselectAll();
    editor.Units().SelectAll();
    EXPECT_FALSE(doc->Units[1].Selected());
}

TEST_F(UnitCommandsTest, TheCleanUpKeepsOneStartLocationPerPlayerAndNoneForOthers) {
    Add(94, 2, 2, 0);
    Add(94, 8, 8, 8); // player 9 may have none
    Add(0, 20, 20, 0);
    editor.Units().StartLocationCleanUp(true);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[0].Player(), 0);
    EXPECT_EQ(doc->Units[1].type, 0);
    EXPECT_EQ(doc.dialogs.messages.size(), 1u);
    editor.Units().StartLocationCleanUp(true);
    EXPECT_EQ(doc.dialogs.messages.size(), 1u) << "nothing wrong: no message";
}

TEST_F(UnitCommandsTest, CutKeepsTheUnitsForPastingAndAPasteRepaintsThem) {
    Add(0, 10, 10);
    Add(2, 12, 10);
    Add(58, 30, 30);
    doc->Units[0].owner |= kOwnerSelectedBit;
    doc->Units[1].owner |= kOwnerSelectedBit;
    editor.Status().UpdateStatus();
    editor.Clipboard().Cut();
    ASSERT_EQ(doc->Units.size(), 1u);
    ASSERT_EQ(editor.Clipboard().Units.size(), 2u);
    EXPECT_EQ(editor.Clipboard().Units[1].x, 2);
    EXPECT_EQ(editor.History().Caption(), "&Undo Deleting Unit(s)");
    view.invalidated.clear();
    editor.Clipboard().Paste(40, 20);
    ASSERT_EQ(doc->Units.size(), 3u);
    EXPECT_EQ(doc->Units[2].x, 42);
    const int x = 42 * 32 + 16, y = 20 * 32 + 16;
    EXPECT_TRUE(std::any_of(view.invalidated.begin(), view.invalidated.end(), [&](const TRect& r) {
        return !r.Empty() && r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
    })) << "the pasted peasant is drawn";
}

} // namespace
} // namespace tarnwick
