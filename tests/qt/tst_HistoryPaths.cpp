// The scenario's history reached as a user reaches it: a dialog's OK then Ctrl+Z, Save then
// Ctrl+Z then Exit, and the commands that once left units undrawn (find and replace, a race
// change), checked on the view's pixels.

#include "dialogs/GoldOilAmount.h"
#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"
#include "scenario/ui/ScenarioPropertiesForms.h"
#include "search/ui/TarnwickSearch.h"
#include "support/EditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tarnwick {
namespace {

// Unit type numbers as these tests place and check them.
constexpr int kFootman = 0, kKnight = 6, kGoldMine = 92;

// Gives the centre of a cell in view pixels at 32 pixels per cell, with no scroll or zoom. For
// example, cell (5, 5) gives (176, 176).
QPoint TileCentre(int x, int y) {
    return {x * 32 + 16, y * 32 + 16};
}

class HistoryPathsTest : public testing::TEditorWindowTest {
protected:
    TMapData& Map() { return *form->Map(); }
    TMapEditor& Editor() { return *form->Editor(); }
    std::string UndoText() { return form->Action("Undo1")->text().toStdString(); }

    // Works the modal dialog the action opens.
    template <typename TForm>
    void WithDialog(const char* item, std::function<void(TForm&)> work) {
        testing::WithDialog<TForm>(*form, item, work);
    }
    // The unit01 action chooses the Footman tool, then one left click places a footman in that
    // cell.
    void PlaceFootman(int x, int y) {
        form->Action("unit01")->trigger();
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(x, y));
    }
    // A shortcut key to the main window, active again after a dialog.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The main window is activated and pending events are handled before the key. After a
        // modal dialog the shortcut would otherwise not reach the main window.
        form->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(form.get(), key, modifiers);
    }
    QImage Tile(int x, int y) {
        // Pending repaints run first, so the grab shows the state after the last change.
        QApplication::processEvents();
        return form->View()->grab(QRect(x * 32, y * 32, 32, 32)).toImage();
    }
};

TEST_F(HistoryPathsTest, StartingConditionsOkThenCtrlZ) {
    WithDialog<TStartingConditionsForm>("StartingConditions1", [](TStartingConditionsForm& d) {
        d.Edit(1)->clear();
        QTest::keyClicks(d.Edit(1), "2500");
        d.BtOK()->click();
    });
    ASSERT_EQ(Map().SGLD[0], 2500);
    EXPECT_EQ(UndoText(), "&Undo Starting Conditions");
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Undo restores the starting 1000 and clears the modified flag, because the only step is gone.
    EXPECT_EQ(Map().SGLD[0], 1000);
    EXPECT_FALSE(Editor().Modified()) << "back to the state the scenario started in";
    EXPECT_EQ(form->Action("Redo1")->text().toStdString(), "R&edo Starting Conditions");

    // OK with nothing changed adds no step.
    WithDialog<TStartingConditionsForm>("StartingConditions1",
                                        [](TStartingConditionsForm& d) { d.BtOK()->click(); });
    // "&Undo" with no name means the second OK added no step. Redo keeps its name because no new
    // step cleared it.
    EXPECT_EQ(UndoText(), "&Undo");
    EXPECT_EQ(form->Action("Redo1")->text().toStdString(), "R&edo Starting Conditions");
}

TEST_F(HistoryPathsTest, UndoAfterSaveMarksTheScenarioAndExitAsks) {
    // Pushed straight into the list, outside the history, so only the footman is an undoable step.
    Map().Units.push_back({2, 2, 94, 0, 0}); // a start location, for the save checks
    PlaceFootman(6, 6);
    const std::string file = (config.Path() / "saved.pud").string();
    ASSERT_TRUE(form->SaveFile(file));
    EXPECT_EQ(form->windowTitle().toStdString().find('*'), std::string::npos);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Undoing past the save puts the modified mark in the title, so Exit asks. The Cancel answer
    // queued next keeps the editor open.
    EXPECT_NE(form->windowTitle().toStdString().find("[* "), std::string::npos);
    dialogs.answers = {TModalResult::mrCancel};
    form->Action("Exit1")->trigger();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "Save changes to saved.pud?");
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the editor open";
    // Redo comes back to exactly the saved state.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(Editor().Modified());
}

TEST_F(HistoryPathsTest, UnitsReplacedInTheFindWindowAreDrawn) {
    // With all pictures released, the replace command itself has to load the knight's pictures.
    Map().ReleaseAllGfx(); // the unit palette loaded every picture
    const QImage bare = Tile(5, 5);
    PlaceFootman(5, 5);
    ASSERT_NE(Tile(5, 5), bare);
    ASSERT_FALSE(Map().GfxLoaded(kKnight)) << "no knight's pictures before";
    form->Action("FindandReplace1")->trigger();
    QApplication::processEvents();
    auto* search = form->findChild<TTarnwickSearchForm*>();
    ASSERT_NE(search, nullptr);
    // Picks the list entry by its item data, not by its position.
    auto choose = [](QComboBox* list, int data) { list->setCurrentIndex(list->findData(data)); };
    choose(search->UnitSearchSide().Type, kFootman);
    choose(search->UnitReplaceSide().Type, kKnight);
    search->Button("BtUnitReplace")->click();
    ASSERT_EQ(Map().Units.front().type, kKnight);
    const QImage knight = Tile(5, 5);
    EXPECT_NE(knight, bare) << "the knight is drawn";
    // Undo then redo must land on the very same pixels as the replace did.
    form->Action("Undo1")->trigger();
    form->Action("Redo1")->trigger();
    EXPECT_EQ(Tile(5, 5), knight);
}

TEST_F(HistoryPathsTest, UnitsOfAPlayerWhoseRaceChangedAreDrawn) {
    const QImage bare = Tile(5, 5);
    PlaceFootman(5, 5);
    form->Action("Select1")->trigger(); // a unit tool would follow the race and load its pictures
    WithDialog<TPlayerPropertiesForm>("PlayerProperties1", [](TPlayerPropertiesForm& d) {
        d.RaceButton(0, 1)->click();
        d.accept();
    });
    ASSERT_EQ(Map().Units.front().type, 1) << "the footman became a grunt";
    EXPECT_NE(Tile(5, 5), bare) << "the grunt is drawn";
    EXPECT_EQ(UndoText(), "&Undo Player Properties");
}

TEST_F(HistoryPathsTest, GoldAmountUndoRedoKeepsTheNewAmount) {
    // Together with the comment at the bar's value 12, this gives 2500 gold per step of the value:
    // 10 is 25000, and 12 is 30000.
    Map().Units.push_back({4, 4, kGoldMine, 15, 10}); // 25000 gold
    Map().PrepareUnitPictures();
    // Queued before the right click, which opens the modal amount dialog and blocks until it
    // closes.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TGoldOilAmountForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ScrollBar()->setValue(12); // 30000
        dialog->accept();
    });
    form->Action("Select1")->trigger();
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    ASSERT_EQ(Map().Units.front().value, 12);
    EXPECT_EQ(UndoText(), "&Undo Gold Amount");
    form->Action("Undo1")->trigger();
    EXPECT_EQ(Map().Units.front().value, 10);
    form->Action("Redo1")->trigger();
    EXPECT_EQ(Map().Units.front().value, 12);
}

TEST_F(HistoryPathsTest, PaintingThatRemovesUnitsSaysWhichAndUndoBringsThemBack) {
    Map().Units = {{4, 4, kGoldMine, 15, 10}, {10, 10, kFootman, 0, 0}};
    Map().PrepareUnitPictures();
    form->Action("Water1")->trigger();
    QTest::mousePress(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(1, 1));
    for (int x = 2; x <= 5; ++x) // a stroke that meets the mine on its way
        QTest::mouseMove(form->View(), TileCentre(x, x));
    QTest::mouseRelease(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(5, 5));
    // Only the mine, whose cell the stroke crosses, is removed. The footman at (10, 10) stays.
    ASSERT_EQ(Map().Units.size(), 1u) << "the mine stood on the painted cells";
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), "1 unit removed: Gold Mine");
    form->Action("Undo1")->trigger();
    EXPECT_EQ(Map().Units.size(), 2u);
}

// A typed amount beyond the bar's range goes into the file whole; one between steps is shown
// rounded before OK.
TEST_F(HistoryPathsTest, ATypedGoldAmountIsRoundedToItsStepAndSaved) {
    Map().Units.push_back({4, 4, kGoldMine, 15, 10});
    Map().PrepareUnitPictures();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TGoldOilAmountForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->EdAmount()->setFocus();
        dialog->EdAmount()->selectAll();
        QTest::keyClicks(dialog->EdAmount(), "1001001");
        // At 2500 per step, 1001001 lies between 400 steps (1000000) and 401 steps (1002500), and
        // it shows as 1000000. The bar tops out at 255 steps, which is 637500.
        EXPECT_EQ(dialog->LbAmount()->text().toStdString(), "1000000");
        EXPECT_EQ(dialog->ScrollBar()->value(), 255) << "the bar as far as it goes";
        QTest::keyClick(dialog->EdAmount(), Qt::Key_Return); // the typing is over: OK
        EXPECT_EQ(dialog->EdAmount()->value(), 1000000);
        dialog->accept();
    });
    form->Action("Select1")->trigger();
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    // Stored as 400 steps, the typed million, even though that is beyond the bar's 255.
    ASSERT_EQ(Map().Units.front().value, 400);
    // Saving to bytes and loading them back checks that the value survives the file format.
    const std::vector<std::uint8_t> saved = Map().PudBytes();
    ASSERT_TRUE(Map().LoadFromPudBytes("typed.pud", saved));
    EXPECT_EQ(Map().Units.front().value, 400);
}

} // namespace
} // namespace tarnwick
