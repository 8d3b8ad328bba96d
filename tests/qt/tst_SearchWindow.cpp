// The Find and Replace window reached through Edit > Find and Replace: its lists, the enabling
// rules of its controls, and its buttons acting on the open scenario.

#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "scenario/MapData.h"
#include "scenario/ui/NewScenario.h"
#include "search/ui/TarnwickSearch.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Each test gets its own config folder and a TFakeUserDialogs that records the editor's messages
// in `messages` and hands out queued `answers`; the form lives in a unique_ptr so it is destroyed
// with the fixture.
class SearchWindowTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    testing::TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;
    // TARNWICK_CONFIG_DIR is set before the form is built, so the editor reads and writes its
    // settings in the temporary folder. Showing the form and processing events lets it finish
    // starting before any test queries visibility.
    SearchWindowTest() {
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        form =
            std::make_unique<TMapEdForm>(dialogs, TStartOptions{testing::GameDir().string(), ""});
        form->show();
        QApplication::processEvents();
    }
    TMapData& Map() { return *form->Map(); }
    // Opens the window through its menu action, as a user would. findChild returns the first
    // TTarnwickSearchForm among the form's children, or nullptr if none exists, which is why
    // callers assert on the result.
    TTarnwickSearchForm* Open() {
        form->Action("FindandReplace1")->trigger();
        QApplication::processEvents();
        return form->findChild<TTarnwickSearchForm*>();
    }
    // Picks a row by its item data rather than its position, so tests name types by number; for
    // example, Choose(side.Type, 92) selects whichever row carries 92. A missing value fails the
    // ASSERT, which only returns from this helper, so the index is left unchanged.
    static void Choose(QComboBox* list, int data) {
        const int index = list->findData(data);
        ASSERT_GE(index, 0) << data;
        list->setCurrentIndex(index);
    }
    // Gives "" when nothing was shown, so comparing against an expected text fails cleanly instead
    // of calling back() on an empty vector.
    std::string LastMessage() const {
        return dialogs.messages.empty() ? "" : dialogs.messages.back().text;
    }
};

TEST_F(SearchWindowTest, TheEditMenuOpensTheWindowAndCtrlNStillStartsANewScenario) {
    QAction* item = form->Action("FindandReplace1");
    EXPECT_EQ(item->text().toStdString(), "&Find and Replace...\tCtrl+N");
    EXPECT_TRUE(item->shortcut().isEmpty()) << "the key belongs to File > New";
    TTarnwickSearchForm* search = Open();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->windowTitle().toStdString(), "Find and Replace");
    EXPECT_TRUE(search->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(search->UnitSearchSide().Type->itemText(0).toStdString(), "- ignore -");
    EXPECT_GE(search->UnitSearchSide().Type->findText("Barracks (orc)"), 1);
    EXPECT_EQ(search->UnitReplaceSide().Type->count(), search->UnitSearchSide().Type->count());
    EXPECT_EQ(search->TerrainReplaceSide().Type->count(), 11);
    EXPECT_EQ(search->LbSelected()->text().toStdString(), "(Currently there are 0 units selected)");
    search->Button("BtClose")->click();
    EXPECT_FALSE(search->isVisible());

    bool newShown = false;
    // With delay 0 the callback runs inside the event loop of the modal New dialog and rejects it.
    // If Ctrl+N opens no modal dialog, nothing runs before the check below, and newShown stays
    // false.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<TNewScenarioForm*>(QApplication::activeModalWidget())) {
            newShown = true;
            dialog->reject();
        }
    });
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(newShown);
    // The returned pointer is ignored and the checks go on using `search`, so the action must show
    // the same window again rather than build another.
    Open();
    // Escape is sent to a child list, not to the window, and must still close the window.
    QTest::keyClick(search->UnitSearchSide().Type, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible()) << "Escape closes it";
}

TEST_F(SearchWindowTest, ControlsFollowTheChosenTypesAndTheSelection) {
    TTarnwickSearchForm* search = Open();
    ASSERT_NE(search, nullptr);
    const auto& side = search->UnitSearchSide();
    // isVisibleTo(search) tests visibility relative to the window itself, so these checks hold
    // whatever the window's own shown state is.
    EXPECT_FALSE(side.Amount->isVisibleTo(search));
    EXPECT_TRUE(side.Active->isVisibleTo(search));
    Choose(side.Type, 92);
    EXPECT_TRUE(side.Amount->isVisibleTo(search)) << "a gold mine is searched by amount";
    EXPECT_FALSE(side.Active->isVisibleTo(search));
    // The spin box holds a step, and the label shows the amount it stands for: step 4 reads 10000,
    // while step 0 lifts the amount condition.
    side.Amount->setValue(4);
    EXPECT_EQ(side.AmountValue->text().toStdString(), "10000");
    side.Amount->setValue(0);
    EXPECT_EQ(side.AmountValue->text().toStdString(), "- ignore -");

    // Type 0 brings Active and Passive back. Clicking Passive after Active must uncheck Active.
    Choose(side.Type, 0);
    side.Active->click();
    side.Passive->click();
    EXPECT_FALSE(side.Active->isChecked()) << "at most one of the two";
    search->Button("BtReset")->click();
    EXPECT_EQ(side.Type->currentIndex(), 0);
    EXPECT_FALSE(side.Passive->isChecked());

    const auto& replace = search->TerrainReplaceSide();
    Choose(replace.Type, 3);
    EXPECT_FALSE(replace.Movement->isEnabled());
    EXPECT_EQ(replace.Movement->currentText().toStdString(), "- default for type -");
    Choose(replace.Type, -1);
    EXPECT_TRUE(replace.FlyingNo->isEnabled());

    // The confine box is enabled only while a terrain selection exists, and clearing the selection
    // also unchecks it.
    EXPECT_FALSE(search->CbConfineTerrain()->isEnabled());
    form->Action("SelectAllTerrain1")->trigger();
    EXPECT_TRUE(search->CbConfineTerrain()->isEnabled());
    search->CbConfineTerrain()->setChecked(true);
    form->Action("ClearTerrainSelection1")->trigger();
    EXPECT_FALSE(search->CbConfineTerrain()->isChecked());

    // The box and the MovementGrid1 menu item follow each other in both directions.
    search->CbMovementGrid()->click();
    EXPECT_TRUE(form->Action("MovementGrid1")->isChecked());
    form->Action("MovementGrid1")->trigger();
    EXPECT_FALSE(search->CbMovementGrid()->isChecked());
}

TEST_F(SearchWindowTest, TheButtonsActOnTheScenario) {
    // Units 0 and 1 are type 0, owned by players 0 and 1; unit 2 is type 2. Selecting type 0
    // therefore selects two units.
    Map().Units = {{2, 2, 0, 0, 0}, {6, 2, 0, 1, 0}, {10, 2, 2, 0, 0}};
    TTarnwickSearchForm* search = Open();
    ASSERT_NE(search, nullptr);
    Choose(search->UnitSearchSide().Type, 0);
    search->Button("BtSelect")->click();
    EXPECT_EQ(LastMessage(), "2 units selected.");
    EXPECT_EQ(search->LbSelected()->text().toStdString(), "(Currently there are 2 units selected)");
    EXPECT_TRUE(form->Action("DeleteSelectedUnits1")->isEnabled());

    // With owner 1 added to the search, only unit 1 matches, and it becomes type 1 owned by player
    // 4. The Undo item then names the step.
    Choose(search->UnitSearchSide().Owner, 1);
    Choose(search->UnitReplaceSide().Type, 1);
    Choose(search->UnitReplaceSide().Owner, 4);
    search->Button("BtUnitReplace")->click();
    EXPECT_EQ(LastMessage(), "1 units replaced.");
    EXPECT_EQ(Map().Units[1].type, 1);
    EXPECT_EQ(Map().Units[1].Player(), 4);
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Search/Replace");

    // Tab 1 holds the terrain controls. Tiles are matched on their upper bits (t >> 4), because
    // the low four bits vary within one type. `at` records the first grass cell so it can be
    // checked after the replace and after Undo.
    search->Tabs()->setCurrentIndex(1);
    Choose(search->TerrainSearchSide().Type, 5);
    Choose(search->TerrainReplaceSide().Type, 3);
    // Plain light grass becomes light dirt; other cells have no match.
    const auto& tiles = Map().MtxmLayer();
    const auto grass =
        std::count_if(tiles.begin(), tiles.end(), [](auto t) { return t >> 4 == 5; });
    const auto first = std::find_if(tiles.begin(), tiles.end(), [](auto t) { return t >> 4 == 5; });
    ASSERT_GT(grass, 0);
    const auto at = static_cast<std::size_t>(first - tiles.begin());
    // Answers Yes to the question the replace asks before acting. 0x30 has upper bits 3, the
    // chosen replacement type, and low bits 0.
    dialogs.answers = {TModalResult::mrYes};
    search->Button("BtTerrainReplace")->click();
    EXPECT_EQ(LastMessage(), std::to_string(grass) + " tiles found and replaced.");
    EXPECT_EQ(tiles[at], 0x30);
    EXPECT_TRUE(form->Editor()->Modified());
    form->Action("Undo1")->trigger();
    EXPECT_EQ(tiles[at] >> 4, 5);
}

// Find Next and Find Previous select one matching unit after the other, cycling, say which of
// how many it is and scroll the view to it; a search nothing meets leaves the selection.
TEST_F(SearchWindowTest, FindNextAndPreviousCycleThroughTheMatchesAndShowThem) {
    // One knight sits four cells from the far corner, so reaching it must scroll the view. Knights
    // are at indices 0, 2 and 3. Find Next goes 0, 2, 3 and wraps back to 0; Find Previous from 0
    // wraps to 3.
    const int far = Map().Width() - 4;
    Map().Units = {{2, 2, 6, 0, 0},
                   {5, 5, 0, 0, 0},
                   {static_cast<std::uint16_t>(far), static_cast<std::uint16_t>(far), 6, 1, 0},
                   {9, 2, 6, 2, 0}};
    Map().PrepareUnitPictures();
    TTarnwickSearchForm* search = Open();
    Choose(search->UnitSearchSide().Type, 6); // knights
    const std::pair<const char*, std::pair<std::size_t, const char*>> steps[] = {
        {"BtFindNext", {0, "1 of 3"}},     {"BtFindNext", {2, "2 of 3"}},
        {"BtFindNext", {3, "3 of 3"}},     {"BtFindNext", {0, "1 of 3"}},
        {"BtFindPrevious", {3, "3 of 3"}},
    };
    for (const auto& [button, expected] : steps) {
        search->Button(button)->click();
        EXPECT_EQ(search->LbFound()->text().toStdString(), expected.second) << button;
        for (std::size_t i = 0; i < Map().Units.size(); ++i)
            EXPECT_EQ(Map().Units[i].Selected(), i == expected.first) << button << " " << i;
        // Cells are 32 pixels wide, so +16 gives a unit's centre; for example, cell 60 has its
        // centre at pixel 1936. The visible rectangle must contain that point.
        if (expected.first == 2) {
            const TEditorView& view = form->Editor()->View(); // where the view is
            const QRect shown(view.ScrollX(), view.ScrollY(), view.ViewWidth(), view.ViewHeight());
            EXPECT_TRUE(shown.contains(far * 32 + 16, far * 32 + 16)) << "the view shows the unit";
        }
    }
    // After the last step unit 3 is selected, and a search that finds nothing must leave it
    // selected.
    Choose(search->UnitSearchSide().Type, 1); // grunts: none
    search->Button("BtFindNext")->click();
    EXPECT_EQ(search->LbFound()->text().toStdString(), "No unit found.");
    EXPECT_TRUE(Map().Units[3].Selected()) << "the selection stays";
}

} // namespace
} // namespace tarnwick
