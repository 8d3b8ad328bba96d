// The unit palette as the user reaches it: the View menu, the filter, a click or the keyboard
// choosing a unit as its menu item does, then a click on the map placing it.

#include "editor/MapEditor.h"
#include "editor/PropertyCommands.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "editor/ui/UnitPalette.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioProperties.h"
#include "support/EditorWindow.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwick {
namespace {

constexpr int kKnight = 6, kGrunt = 1;

class UnitPaletteTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    testing::TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;

    UnitPaletteTest() { setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1); }
    void Start() {
        form = testing::StartEditorWindow(dialogs);
        ASSERT_TRUE(form->Initialised());
    }
    TUnitPaletteForm& Palette() { return *form->UnitPalette(); }
    // The names the palette shows, in order.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        QTreeWidget* tree = Palette().TvUnits();
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
                if (!tree->topLevelItem(g)->child(i)->isHidden())
                    names.push_back(tree->topLevelItem(g)->child(i)->text(0).toStdString());
        return names;
    }
    void ClickItem(int type) {
        QTreeWidget* tree = Palette().TvUnits();
        QTreeWidgetItem* item = Palette().ItemOf(type);
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(item).center());
    }
    void ClickCell(int x, int y) {
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x * 32 + 16, y * 32 + 16));
    }
};

TEST_F(UnitPaletteTest, FilterAndAClickChooseAKnightThatTheMapPlaces) {
    Start();
    ASSERT_TRUE(Palette().isVisible()) << "shown at the first start";
    form->Map()->SIDE[1] = 0; // player 2 plays human
    form->Action("Player21")->trigger();
    QTest::keyClicks(Palette().LeFilter(), "kni");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Knight", "Paladin", "Death Knight"}));
    ASSERT_FALSE(Palette().ItemOf(kKnight)->isHidden());
    EXPECT_FALSE(Palette().ItemOf(kKnight)->icon(0).isNull());

    ClickItem(kKnight);
    EXPECT_EQ(form->Editor()->Tools().Tool(), etPlaceUnit);
    EXPECT_TRUE(form->Action("unit61")->isChecked()) << "the menu item is chosen with it";
    EXPECT_EQ(Palette().Active(), kKnight);
    ClickCell(6, 4);
    ASSERT_EQ(form->Map()->Units.size(), 1u);
    EXPECT_EQ(form->Map()->Units[0].type, kKnight);
    EXPECT_EQ(form->Map()->Units[0].Player(), 1);

    // An orc unit is not for player 2 now: greyed, with the reason, and a click does nothing.
    QTreeWidgetItem* grunt = Palette().ItemOf(kGrunt);
    EXPECT_FALSE(grunt->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(grunt->toolTip(0).toStdString(), "For Orc players; Player 2 (Blue) is Human");
    Palette().LeFilter()->clear();
    ClickItem(kGrunt);
    EXPECT_EQ(Palette().Active(), kKnight);
    form->Action("Select1")->trigger();
    EXPECT_EQ(Palette().Active(), std::nullopt);
}

// Names show whole at the first width; after a pick the digits still choose the player; a
// filter that hides the active unit leaves no unit tool behind.
TEST_F(UnitPaletteTest, NamesWholeDigitsAfterAPickAndNoHiddenTool) {
    constexpr int kGoldMine = 92;
    // A window wider than the test's small screen, so that the map can spare the room.
    std::ofstream(config.Path() / "tarnwick.ini") << "[misc]\nw=1000\n";
    Start();
    QApplication::processEvents();
    QTreeWidget* tree = Palette().TvUnits();
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(g)->child(i);
            const QRect row = tree->visualItemRect(item);
            EXPECT_LE(row.left() + tree->iconSize().width() +
                          QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)),
                      std::min(row.right(), tree->viewport()->width()))
                << item->text(0).toStdString();
        }

    ClickItem(kGoldMine);
    ASSERT_EQ(form->Editor()->Tools().CurrentUnitType(), kGoldMine);
    QTest::keyClick(tree, Qt::Key_3);
    EXPECT_EQ(form->Editor()->Units().CurrentPlayer(), 2);

    QTest::keyClicks(Palette().LeFilter(), "grunt");
    EXPECT_EQ(form->Editor()->Tools().Tool(), etSelectUnits);
    ClickItem(kGrunt); // greyed for the human player 3
    ClickCell(6, 4);
    EXPECT_TRUE(form->Map()->Units.empty());
}

TEST_F(UnitPaletteTest, TheKeyboardChoosesAndTheMenuHidesItForTheNextStart) {
    Start();
    Palette().LeFilter()->setFocus();
    QTest::keyClicks(Palette().LeFilter(), "peasant");
    QTest::keyClick(Palette().LeFilter(), Qt::Key_Down);
    QTest::keyClick(Palette().TvUnits(), Qt::Key_Down); // the second: the attack peasant
    QTest::keyClick(Palette().TvUnits(), Qt::Key_Return);
    EXPECT_EQ(form->Editor()->Tools().CurrentUnitType(), 16);
    QTest::keyClick(Palette().LeFilter(), Qt::Key_Return); // the first it leaves
    EXPECT_EQ(form->Editor()->Tools().CurrentUnitType(), 2);
    ClickCell(3, 3);
    EXPECT_EQ(form->Map()->Units.size(), 1u);

    form->Action("UnitPalette1")->trigger();
    EXPECT_FALSE(Palette().isVisible());
    dialogs.answers = {TModalResult::mrNo}; // do not save the scenario
    ASSERT_TRUE(form->close());
    Start();
    EXPECT_FALSE(Palette().isVisible());
    EXPECT_FALSE(form->Action("UnitPalette1")->isChecked());
}

// Enter and Down in the filter pass over greyed entries; an entry greys and comes back as the
// current player's race changes while the palette is open.
TEST_F(UnitPaletteTest, GreyedEntriesAreSkippedAndFollowTheRaceOfThePlayer) {
    constexpr int kPeasant = 2, kPeon = 3, kZeppelin = 41;
    Start();
    const auto usable = [&](int type) {
        return Palette().ItemOf(type)->flags().testFlag(Qt::ItemIsEnabled);
    };
    EXPECT_TRUE(usable(kPeasant));
    TPlayerProperties players = TPlayerProperties::Read(*form->Map());
    players.Race[0] = 1; // player 1 turns orc
    ApplyPlayerPropertiesCommand(*form->Editor(), players);
    EXPECT_FALSE(usable(kPeasant));
    EXPECT_TRUE(usable(kPeon));
    Palette().LeFilter()->setFocus();
    QTest::keyClicks(Palette().LeFilter(), "pe"); // Peasant, Attack Peasant, Goblin Zeppelin, ...
    QTest::keyClick(Palette().LeFilter(), Qt::Key_Down);
    EXPECT_EQ(Palette().TvUnits()->currentItem(), Palette().ItemOf(kZeppelin));
    Palette().LeFilter()->setFocus();
    QTest::keyClick(Palette().LeFilter(), Qt::Key_Return);
    EXPECT_EQ(form->Editor()->Tools().CurrentUnitType(), kZeppelin);
    players.Race[0] = 0;
    ApplyPlayerPropertiesCommand(*form->Editor(), players);
    EXPECT_TRUE(usable(kPeasant));
    EXPECT_FALSE(usable(kPeon));
}

} // namespace
} // namespace tarnwick
