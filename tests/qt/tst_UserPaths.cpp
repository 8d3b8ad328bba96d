// The main window driven as a user drives it: menus, toolbar buttons, keys and the mouse on the
// map view, the file commands with their questions, the start-up with damaged game data, and
// the tool windows.

#include "app/QtUserDialogs.h"
#include "dialogs/MapEdMiniMap.h"
#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "gamedata/UnitGraphics.h"
#include "gamedata/WarEntries.h"
#include "platform/DesktopAssociation.h"
#include "platform/IniFile.h"
#include "scenario/MapData.h"
#include "scenario/ui/NewScenario.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace tarnwick {
namespace {

using testing::TFakeUserDialogs;
namespace fs = std::filesystem;

// These tests drive the main editor window as a user does: actions triggered by name, toolbar
// buttons, keys, and mouse and wheel events on the map view. They then check the map data, the
// editor's tool state, the status bar and the texts the fake dialogs recorded. Each test builds a
// fresh window through Start, after the fixture has pointed the config directory at a temporary
// folder, so a settings file a test writes is the one its window reads. Modal windows are
// dismissed by a timer-driven closer that notes their titles, while questions and file choosers
// take the answers a test sets in TFakeUserDialogs before the action that asks. The damaged-data
// tests build game directories with chosen entries emptied and check that start-up, New and Open
// fall back without losing the open scenario.
constexpr int kGoldMine = 92;

// Closes every modal window the moment it shows, and notes its title.
class TModalCloser {
public:
    // Polls every 5 ms; a modal dialog's exec runs its own event loop, so the timer still fires
    // while the action under test is blocked inside it, and rejecting the dialog lets that action
    // return.
    TModalCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // On a tick with no modal window nothing happens, so a test that expects no dialog
            // checks that titles stayed empty.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                titles.push_back(modal->windowTitle().toStdString());
                // A QDialog is rejected, so its exec returns as if the user cancelled; any other
                // modal widget is only closed.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start();
    }
    std::vector<std::string> titles;

private:
    // Held by value, so the timer stops when the closer leaves scope; a closer made inside a block
    // sees only the windows opened in that block.
    QTimer timer_;
};

// The centre of a tile in view pixels (the view is not scrolled in these tests).
QPoint TileCentre(int x, int y) {
    // For example, tile (3,3) gives (112,112), the middle of a 32-pixel tile; this holds only at
    // the starting zoom with no scrolling.
    return {x * 32 + 16, y * 32 + 16};
}

class UserPathsTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;

    // Set in the constructor, before any window exists, so the window reads and writes its
    // settings in the temporary directory and never in the user's.
    UserPathsTest() { setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1); }
    // processEvents lets queued start-up work run before Initialised is checked; a failed ASSERT
    // here returns only from Start, not from the calling test.
    void Start(const std::string& gameDir = testing::GameDir().string(),
               const std::string& file = "") {
        form = std::make_unique<TMapEdForm>(dialogs, TStartOptions{gameDir, file});
        form->show();
        QApplication::processEvents();
        ASSERT_TRUE(form->Initialised());
    }
    TMapEditor& Editor() { return *form->Editor(); }
    TMapData& Map() { return *form->Map(); }
    // Pushes straight into the map's unit list rather than through a tool or menu; the field order
    // is x, y, type, owner, value, so the defaults give player 1 and a value of 1.
    void Add(int type, int x, int y, int owner = 0, std::uint16_t value = 1) {
        Map().Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                               static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                               value});
    }
    // Copies every unit and pastes the copy with the pointer on cell (x, y), as the user does.
    void CopyAllAndPasteAt(int x, int y) {
        // The paste waits for a pointer position, so the move shows where the copy goes and the
        // click drops it there.
        form->Action("SelectAllUnits1")->trigger();
        form->Action("CopySelectedUnits1")->trigger();
        form->Action("PasteSelectedUnits1")->trigger();
        QTest::mouseMove(form->View(), TileCentre(x, y));
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(x, y));
    }
    // The first label in the status bar holds the selection text, such as "[2 Units selected]".
    QString StatusText() const {
        return form->statusBar()->findChildren<QLabel*>().value(0)->text();
    }
    // Button 12 is the Water brush; one painted tile is enough to make the scenario modified.
    void PaintWater(int x, int y) {
        form->ToolButton(12)->click();
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(x, y));
    }
};

// ---- the map view, the toolbar and the keys ----

TEST_F(UserPathsTest, RightClickOnAGoldMineOpensItsDialog) {
    Start();
    // Owner 15 with a value of 40; the click lands on tile (5,5), one cell off the mine's origin,
    // yet still reaches the mine.
    Add(kGoldMine, 4, 4, 15, 40);
    TModalCloser closer;
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    EXPECT_EQ(closer.titles, std::vector<std::string>{"Gold Mine Properties"});
    // A footman of player 1; a right click on it opens the properties of its player instead of the
    // unit's own.
    Add(0, 10, 2);
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(10, 2));
    ASSERT_EQ(closer.titles.size(), 2u);
    EXPECT_EQ(closer.titles[1], "Artificial Intelligence Properties");
    // The brush and the unit tool open it too; the movement brush picks up a value instead.
    form->ToolButton(12)->click(); // Water
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    form->Action("unit01")->trigger();
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    form->Action("Movement1")->trigger();
    QTest::mouseClick(form->View(), Qt::RightButton, Qt::NoModifier, TileCentre(5, 5));
    // Four titles: the two from the select tool, then one each from the Water brush and the unit
    // tool, and none from the movement brush.
    EXPECT_EQ(closer.titles.size(), 4u);
    EXPECT_EQ(Map().Units.size(), 2u) << "a right click paints and places nothing";
}

TEST_F(UserPathsTest, ToolbarShowsTheToolEvenWithoutAButton) {
    Start();
    form->ToolButton(12)->click(); // Water
    ASSERT_TRUE(form->ToolButton(12)->isChecked());
    // The Footman has no button, so after this every button in the group must show unchecked
    // rather than keep the last one.
    form->Action("unit01")->trigger(); // Footman: no button
    EXPECT_EQ(Editor().Tools().Tool(), etPlaceUnit);
    EXPECT_FALSE(form->ToolButton(12)->isChecked());
    EXPECT_FALSE(form->ToolButton(11)->isChecked());
    form->ToolButton(11)->click();
    form->Action("SelectTerrain1")->trigger();
    // Clicking button 11 first proves the group unchecks when the new tool is not a button tool as
    // well.
    EXPECT_FALSE(form->ToolButton(11)->isChecked()) << "Select Terrain has no button either";
    form->ToolButton(12)->click();
    EXPECT_TRUE(form->ToolButton(12)->isChecked()) << "the group still works afterwards";
}

TEST_F(UserPathsTest, FeedbackLeavesWithThePointerAndTheTool) {
    Start();
    form->Action("unit01")->trigger();
    QTest::mouseMove(form->View(), TileCentre(6, 6));
    ASSERT_TRUE(Editor().Tools().PointerFrame());
    // A synthetic Leave event stands in for the pointer moving off the view onto another widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->View(), &leave);
    EXPECT_FALSE(Editor().Tools().PointerFrame()) << "the pointer went to the toolbar";
    QTest::mouseMove(form->View(), TileCentre(7, 6));
    ASSERT_TRUE(Editor().Tools().PointerFrame());
    form->Action("Select1")->trigger();
    EXPECT_FALSE(Editor().Tools().PointerFrame()) << "another tool";
}

TEST_F(UserPathsTest, ChoosingAToolClearsTheSelectionText) {
    Start();
    Add(0, 2, 2);
    Add(0, 4, 4);
    form->Action("SelectAllUnits1")->trigger();
    EXPECT_TRUE(StatusText().contains("[2 Units selected]"));
    // Any tool choice clears the selection text, leaving the first status label empty.
    form->ToolButton(12)->click();
    EXPECT_EQ(StatusText(), "");
}

TEST_F(UserPathsTest, DeleteAfterAPasteDeletesThePastedUnits) {
    Start();
    Add(0, 2, 2);
    CopyAllAndPasteAt(8, 8);
    ASSERT_EQ(Map().Units.size(), 2u);
    // The paste leaves the pasted copy selected, so Delete removes the unit at (8,8) and keeps the
    // original at x = 2.
    form->Action("DeleteSelectedUnits1")->trigger();
    ASSERT_EQ(Map().Units.size(), 1u);
    EXPECT_EQ(Map().Units[0].x, 2);
}

TEST_F(UserPathsTest, ARefusedPasteSaysWhyInTheStatusBar) {
    Start();
    Add(0, 2, 2);
    // Pasting at (2,2) puts the copy over the original footman, so it is refused and the count
    // stays at 1.
    CopyAllAndPasteAt(2, 2);
    EXPECT_EQ(Map().Units.size(), 1u);
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(),
              "Paste refused: over another unit");
}

// Edit > Find Unjoined Terrain selects the first cell that does not join and says how many.
TEST_F(UserPathsTest, FindUnjoinedTerrainSelectsTheFirstAndCountsThem) {
    Start();
    form->Action("FindUnjoinedTerrain1")->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), "The terrain joins everywhere.");
    // setMTXM writes one tile without the brush, so the neighbouring tiles are left unmatched.
    Map().setMTXM(40, 50, 0x0010); // water in the grass, written without the brush
    form->Action("FindUnjoinedTerrain1")->trigger();
    ASSERT_TRUE(Editor().Terrain().Selection().has_value());
    // The reported cell is (40,49), the one above the water tile, and the selection covers it.
    EXPECT_EQ(*Editor().Terrain().Selection(), (TRect{40, 49, 41, 50}));
    // The grass around has a random picture of the plain tile: 0x0050 to 0x005F.
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString().rfind(
                  "4 places where the terrain does not join; the first is selected: terrain does "
                  "not join at (40,49): tile 0x005",
                  0),
              0u)
        << form->statusBar()->currentMessage().toStdString();
}

TEST_F(UserPathsTest, AFlyerPastedOnAnOddCellLandsOnTheSnappedCell) {
    Start();
    Add(40, 2, 2); // a gryphon rider
    // Pictures are prepared before the copy, then the copy is pasted on the odd cell (7,9) and
    // expected on (6,8).
    Map().PrepareUnitPictures();
    CopyAllAndPasteAt(7, 9);
    ASSERT_EQ(Map().Units.size(), 2u);
    EXPECT_EQ(Map().Units[1].x, 6);
    EXPECT_EQ(Map().Units[1].y, 8);
}

TEST_F(UserPathsTest, DigitKeysFollowThePlayerMenuRule) {
    Start();
    form->Action("unit01")->trigger(); // Footman, player 1 (human)
    // Digit 2 chooses player 2; the Footman is still allowed for that player, so the unit tool
    // stays.
    QTest::keyClick(form.get(), Qt::Key_2);
    EXPECT_EQ(Editor().Tools().Tool(), etPlaceUnit) << "player 2 is human too: the tool stays";
    EXPECT_EQ(Editor().Tools().CurrentUnitType(), 0);
    // Digit 0 chooses the neutral player, index 15; a Footman cannot be placed for it, so the tool
    // falls back to selecting units.
    QTest::keyClick(form.get(), Qt::Key_0);
    EXPECT_EQ(Editor().Units().CurrentPlayer(), 15);
    EXPECT_EQ(Editor().Tools().Tool(), etSelectUnits) << "neutral cannot place a footman";
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(3, 3));
    EXPECT_TRUE(Map().Units.empty());
    // Digit 2 gives player index 1: a digit n picks index n - 1, while 0 picks 15.
    QTest::keyClick(form.get(), Qt::Key_2);
    EXPECT_EQ(Editor().Units().CurrentPlayer(), 1);
    EXPECT_TRUE(form->Action("Player21")->isChecked());
}

TEST_F(UserPathsTest, TheCellUnderAStillPointerFollowsTheView) {
    Start();
    QTest::mouseMove(form->View(), TileCentre(3, 3));
    ASSERT_EQ(form->StatusPanel(1)->text().toStdString(), "3,3");
    // One notch down (-120) scrolls the view with the pointer still; the panel must then add the
    // offset, so an offset of 64 pixels reads "3,5".
    QWheelEvent down(QPointF(TileCentre(3, 3)),
                     QPointF(form->View()->mapToGlobal(TileCentre(3, 3))), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->View(), &down);
    ASSERT_GT(form->View()->OffsetY(), 0);
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(),
              "3," + std::to_string(3 + form->View()->OffsetY() / 32));
    // Clearing the panel first proves that Zoom Out itself rewrites the cell text.
    form->StatusPanel(1)->clear();
    form->Action("ZoomOut1")->trigger(); // the map is pinned at the top left: another cell
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), "7,7");
}

TEST_F(UserPathsTest, CustomBrushOffersNoDark) {
    Start();
    form->ToolButton(12)->click();
    EXPECT_TRUE(form->Action("Dark1")->isEnabled());
    form->Action("Dark1")->trigger();
    // Choosing a custom tile disables Dark even though Dark was on before; the click then paints
    // exactly that tile.
    Editor().Tools().ChooseCustomTile(0x0011); // what a pick in the Custom Brush window does
    EXPECT_FALSE(form->Action("Dark1")->isEnabled());
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(9, 9));
    EXPECT_EQ(Map().getMTXM(9, 9), 0x0011);
}

TEST_F(UserPathsTest, RefusedPlacementKeepsTheUndo) {
    Start();
    form->Action("unit01")->trigger();
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(3, 3));
    // The second click lands on an occupied cell and is refused; one Undo then removes the first
    // unit, so the refusal neither added an undo step nor dropped the earlier one.
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, TileCentre(3, 3));
    ASSERT_EQ(Map().Units.size(), 1u);
    form->Action("Undo1")->trigger();
    EXPECT_TRUE(Map().Units.empty());
}

// ---- files ----

TEST_F(UserPathsTest, SaveChangesQuestionOnNew) {
    Start();
    PaintWater(3, 3);
    ASSERT_TRUE(Editor().Modified());
    const auto painted = Map().MtxmLayer();
    {
        // Each block answers the save question once: Cancel stops New, No goes on to the New
        // dialog, and Yes opens Save As, which the fake chooser cancels because no file answer is
        // queued.
        dialogs.answers = {TModalResult::mrCancel};
        TModalCloser closer;
        form->Action("New1")->trigger();
        EXPECT_TRUE(closer.titles.empty()) << "Cancel stops before the New dialog";
        EXPECT_EQ(Map().MtxmLayer(), painted);
        EXPECT_EQ(dialogs.messages.back().text, "Save changes to Map?");
    }
    {
        dialogs.answers = {TModalResult::mrNo};
        TModalCloser closer;
        form->Action("New1")->trigger();
        EXPECT_EQ(closer.titles.size(), 1u) << "No goes on to the New dialog";
    }
    {
        dialogs.answers = {TModalResult::mrYes}; // then Save As, cancelled
        TModalCloser closer;
        form->Action("New1")->trigger();
        EXPECT_TRUE(closer.titles.empty()) << "the save did not happen: New stops";
        EXPECT_EQ(dialogs.fileTitles.back(), "Save As");
        EXPECT_TRUE(Editor().Modified());
    }
}

TEST_F(UserPathsTest, AFileWithNoMapKeepsTheOpenScenarioAndAsksOnce) {
    Start();
    PaintWater(3, 3);
    const auto painted = Map().MtxmLayer();
    const fs::path wide = config.Path() / "wide.pud";
    // A PUD whose size is 256 x 256 is refused as invalid after the save question has been
    // answered No.
    testing::WriteAll(wide, testing::TPudBuilder().Word("ERA ", 0).Dim(256, 256).bytes);
    dialogs.answers = {TModalResult::mrNo}; // not saved
    dialogs.fileAnswers = {wide.string()};
    form->Action("Open1")->trigger();
    EXPECT_EQ(std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                            [](const auto& m) { return m.text == "Save changes to Map?"; }),
              1);
    EXPECT_NE(dialogs.messages.back().text.find("Invalid PUD (the map is 256 x 256"),
              std::string::npos);
    // The refused file changes nothing: the painted terrain, the modified mark and the undo entry
    // all stay.
    EXPECT_EQ(Map().MtxmLayer(), painted);
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [* unnamed]");
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Editing Terrain");
}

TEST(FileChooserTest, FiltersMatchEitherCaseAndOfferAllFiles) {
    // Each pair is the "description|pattern" form and the Qt filter it becomes: patterns get an
    // upper-case twin, "*.*" turns into "*", and "All files (*)" is added only when no such entry
    // exists.
    const std::pair<const char*, const char*> cases[] = {
        {"Scenario Files (*.pud)|*.pud|All Files (*.*)|*.*",
         "Scenario Files (*.pud *.PUD);;All Files (*)"},
        {"Unit Files (*.unt)|*.unt|Parts|*.un;*.up", "Unit Files (*.unt *.UNT);;Parts (*.un *.UN "
                                                     "*.up *.UP);;All files (*)"},
        {"Programs (*)|*", "Programs (*)"},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtFileFilter(filter).toStdString(), expected) << filter;
}

TEST_F(UserPathsTest, SaveDeletesSurplusStartLocations) {
    Start();
    // Two start locations (type 94) for player 1; the save warns and keeps only one of them.
    Add(94, 2, 2);
    Add(94, 6, 6);
    Add(0, 4, 4);
    const std::string file = (config.Path() / "starts.pud").string();
    ASSERT_TRUE(form->SaveFile(file));
    EXPECT_NE(std::find_if(dialogs.messages.begin(), dialogs.messages.end(),
                           [](const auto& m) {
                               return m.text.find("too many start locations") != std::string::npos;
                           }),
              dialogs.messages.end());
    EXPECT_EQ(std::count_if(Map().Units.begin(), Map().Units.end(),
                            [](const TPudUnit& u) { return u.type == 94; }),
              1);
}

TEST_F(UserPathsTest, ClosingTheInvalidPositionQuestionCancelsTheSave) {
    Start();
    Add(94, 2, 2);
    // A mine at (126,126) reaches past the map's edge, so the save asks about its position.
    Add(kGoldMine, 126, 126, 15); // over the edge
    const fs::path file = config.Path() / "never.pud";
    // -1 answers that question as a closed window: the save fails, no file is written and both
    // units stay.
    dialogs.myMessageAnswers = {-1};
    EXPECT_FALSE(form->SaveFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Map().Units.size(), 2u);
}

TEST_F(UserPathsTest, PartReadFileBecomesUnnamedAndFailedSaveKeepsTheName) {
    Start();
    Add(94, 2, 2);
    Add(0, 4, 4);
    const fs::path good = config.Path() / "good.pud";
    ASSERT_TRUE(form->SaveFile(good.string()));
    auto bytes = testing::ReadAll(good);
    // Cutting the last 5 bytes leaves the final unit short; the part-read map opens unnamed while
    // the recent list keeps good.pud.
    bytes.resize(bytes.size() - 5); // the last unit cut short
    const fs::path cut = config.Path() / "cut.pud";
    testing::WriteAll(cut, bytes);
    EXPECT_FALSE(form->OpenFile(cut.string()));
    EXPECT_EQ(form->FileName(), "");
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [* unnamed]");
    EXPECT_EQ(form->Action("MRU1")->text().toStdString(), "&1 good.pud");

    dialogs.answers = {TModalResult::mrNo}; // the part-read map is not saved
    ASSERT_TRUE(form->OpenFile(good.string()));
    PaintWater(20, 20);
    // A read-only file makes the save fail; the name and the modified mark must survive it.
    fs::permissions(good, fs::perms::owner_read);
    EXPECT_FALSE(form->SaveCommand());
    EXPECT_EQ(form->FileName(), good.string());
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(dialogs.messages.back().text.rfind("Error saving PUD", 0), 0u);
}

TEST_F(UserPathsTest, RelativeFileOnTheCommandLineBecomesAbsolute) {
    {
        Start();
        Add(94, 2, 2);
        ASSERT_TRUE(form->SaveFile((config.Path() / "rel.pud").string()));
        // The first window is destroyed so that the second start begins from the saved settings
        // and file.
        form.reset();
    }
    const fs::path before = fs::current_path();
    // The working directory changes only around the start, so "rel.pud" resolves inside the config
    // folder before being stored as an absolute path.
    fs::current_path(config.Path());
    Start(testing::GameDir().string(), "rel.pud");
    QApplication::processEvents();
    fs::current_path(before);
    EXPECT_EQ(form->FileName(), (config.Path() / "rel.pud").string());
    EXPECT_EQ(form->Settings().RecentFiles[0], (config.Path() / "rel.pud").string());
}

// ---- damaged game data ----

class DamagedDataTest : public UserPathsTest {
protected:
    fs::path Damaged(std::initializer_list<int> emptied, bool withStrdat = true) {
        // Each call makes a new directory (game1, game2, ...), so one test can build several
        // damaged copies.
        const fs::path dir = config.Path() / ("game" + std::to_string(++count_));
        testing::WriteDamagedGameDir(dir, emptied, withStrdat);
        return dir;
    }
    void WriteSettings(const std::string& text) {
        std::ofstream(config.Path() / "tarnwick.ini") << text;
    }
    // The chooser's answer: WAR2.EXE in the intact test game directory.
    std::string DemoExe() const { return (testing::GameDir() / "WAR2.EXE").string(); }

private:
    int count_ = 0;
};

TEST_F(DamagedDataTest, NewInABrokenEraKeepsTheScenario) {
    // Only the palette of era 1 is emptied, so era 0 loads and New into Winter must fail.
    Start(Damaged({kEraTilesetBase[1] + tsPalette}).string());
    PaintWater(3, 3);
    const auto painted = Map().MtxmLayer();
    dialogs.answers = {TModalResult::mrNo};
    QTimer::singleShot(0, [this] { form->NewScenarioForm()->accept(); }); // Large, Winter
    form->Action("New1")->trigger();
    EXPECT_EQ(dialogs.messages.back().text, "Cannot read palette from maindat.war");
    EXPECT_EQ(Map().MtxmLayer(), painted);
    EXPECT_EQ(Map().Era(), 0);
    PaintWater(8, 8); // still usable
    // The upper bits of the tile give its group; 1 is the water of the painted tile.
    EXPECT_EQ(Map().getMTXM(8, 8) >> 4, 1);
}

TEST_F(DamagedDataTest, OpeningAFileOfABrokenEraFallsBackToANewMap) {
    // The broken directory is made first, but the Winter file is saved from a window using intact
    // data.
    const fs::path game = Damaged({kEraTilesetBase[1] + tsPalette});
    Start();
    QTimer::singleShot(0, [this] {
        form->NewScenarioForm()->accept(); // Large, Winter with good data
    });
    form->Action("New1")->trigger();
    Add(94, 2, 2);
    const fs::path winter = config.Path() / "winter.pud";
    ASSERT_TRUE(form->SaveFile(winter.string()));
    form.reset();
    Start(game.string());
    // Opening the Winter file with broken data fails; the window falls back to a usable era-0 map.
    EXPECT_FALSE(form->OpenFile(winter.string()));
    EXPECT_TRUE(Map().HasMap());
    EXPECT_EQ(Map().Era(), 0);
    PaintWater(5, 5);
}

TEST_F(DamagedDataTest, StartUpAsksForAnotherDirectoryWhenTheDataDoesNotLoad) {
    const fs::path noStrdat = Damaged({}, false);
    WriteSettings("[path]\nwar2path=" + noStrdat.string() + "\n");
    // The settings point at a directory without STRDAT.WAR, and the chooser answers with the
    // intact one.
    dialogs.fileAnswers = {DemoExe()};
    {
        TMapEdForm started(dialogs, {});
        ASSERT_TRUE(started.StartUp());
        EXPECT_EQ(started.GameDirectory(), testing::GameDir().string());
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_NE(dialogs.messages[0].text.find("STRDAT.WAR"), std::string::npos)
            << dialogs.messages[0].text;
        started.close();
    }
    EXPECT_EQ(TIniFile(config.Path() / "tarnwick.ini").ReadString("path", "war2path", ""),
              testing::GameDir().string())
        << "only a directory whose data loaded is kept";

    // A damaged Forest tileset is found at start-up too.
    WriteSettings("[path]\nwar2path=" + Damaged({kEraTilesetBase[0] + tsMMT}).string() + "\n");
    // A new fake, so fileTitles counts only the chooser of this start-up.
    TFakeUserDialogs again;
    again.fileAnswers = {DemoExe()};
    TMapEdForm second(again, {});
    EXPECT_TRUE(second.StartUp());
    EXPECT_EQ(again.fileTitles.size(), 1u);
}

TEST_F(DamagedDataTest, CancelAtTheFirstStartSaysWhy) {
    // With no settings and no file answer the chooser is cancelled, and the one message names the
    // command-line option and the demo data.
    TMapEdForm form(dialogs, {});
    EXPECT_FALSE(form.StartUp());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("--war2path"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].text.find("tarnwick-demodata"), std::string::npos);
}

TEST_F(DamagedDataTest, AnotherDirectoryAsksToSaveFirst) {
    const fs::path other = Damaged({});
    WriteSettings("[path]\nwar2path=" + testing::GameDir().string() + "\n");
    form = std::make_unique<TMapEdForm>(dialogs, TStartOptions{});
    form->show();
    QApplication::processEvents();
    PaintWater(3, 3);
    // Cancel at the save question stops before the file chooser opens.
    dialogs.answers = {TModalResult::mrCancel};
    form->Action("SelectanotherMAINDATWAR1")->trigger();
    EXPECT_TRUE(dialogs.fileTitles.empty()) << "Cancel changes nothing";
    EXPECT_TRUE(form->isVisible());

    dialogs.messages.clear();
    // No skips the save, the chooser gives the other directory, and Ok acknowledges the restart
    // notice.
    dialogs.answers = {TModalResult::mrNo, TModalResult::mrOk};
    dialogs.fileAnswers = {(other / "WAR2.EXE").string()};
    form->Action("SelectanotherMAINDATWAR1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u) << "asked once, not again at the close";
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to Map?");
    EXPECT_EQ(dialogs.messages[1].text, "You have to restart the Map Editor now.");
    // Runs the pending events before the settings file is read back.
    QApplication::processEvents();
    EXPECT_EQ(TIniFile(config.Path() / "tarnwick.ini").ReadString("path", "war2path", ""),
              other.string());
}

// ---- the tool windows ----

TEST_F(UserPathsTest, ToolWindowsAreCentredOnceAndStayWhereTheUserPutThem) {
    Start();
    // Each window is found as a visible tool window other than the main window and the mini map,
    // must first open near the main window's centre (within 40 pixels), and must keep a user's
    // move across hide and show.
    for (const char* item : {"Custom1", "Movement1", "DecorateTerrain1", "MapStats1"}) {
        form->Action(item)->trigger();
        QWidget* window = QApplication::activeWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.get() && w != form->MiniMapForm() &&
                w->windowFlags() & Qt::Tool)
                window = w;
        ASSERT_NE(window, nullptr) << item;
        const QPoint centre = window->frameGeometry().center();
        EXPECT_LE((centre - form->geometry().center()).manhattanLength(), 40) << item;
        window->move(window->pos() + QPoint(-30, -20));
        const QPoint moved = window->pos();
        window->hide();
        form->Action(item)->trigger();
        EXPECT_EQ(window->pos(), moved) << item << ": not centred again";
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint) << item;
        window->hide();
    }
}

TEST_F(UserPathsTest, MovementWindowShowsTheCellUnderThePointer) {
    Start();
    form->Action("Movement1")->trigger();
    QGroupBox* cell = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QGroupBox* box : w->findChildren<QGroupBox*>())
            if (w->isVisible() && box->title().startsWith("Tile at"))
                cell = box;
    ASSERT_NE(cell, nullptr);
    // The box title follows the pointer across cells without any click.
    QTest::mouseMove(form->View(), TileCentre(5, 3));
    EXPECT_EQ(cell->title().toStdString(), "Tile at (5,3)");
    QTest::mouseMove(form->View(), TileCentre(2, 7));
    EXPECT_EQ(cell->title().toStdString(), "Tile at (2,7)");
}

TEST_F(UserPathsTest, OptionsMenuAssociatesPudFilesWithTheEditor) {
    Start();
    testing::TTempDir data;
    // The data directory points at a temporary folder only during the action, so the files land
    // there and later tests see no change.
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    form->Action("AssociatePUDs1")->trigger();
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(dialogs.messages.empty());
    const TAssociationFiles files = AssociationFiles(data.Path());
    const std::string entry = testing::ReadText(files.DesktopEntry);
    EXPECT_NE(
        entry.find(
            "Exec=" + DesktopExecArgument(QCoreApplication::applicationFilePath().toStdString()) +
            " %f"),
        std::string::npos)
        << entry;
    EXPECT_TRUE(std::filesystem::exists(files.MimePackage));
}

TEST_F(UserPathsTest, MiniMapIsAToolWindowThatStaysOnScreen) {
    Start();
    TMapEdMiniMapForm* mini = form->MiniMapForm();
    EXPECT_FALSE(mini->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(mini->focusPolicy(), Qt::NoFocus);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed near the bottom right so that growing to 384 pixels wide would run off the screen
    // unless the window is pulled back.
    mini->move(screen.right() - 140, screen.bottom() - 140);
    form->Action("MiniMapSize3")->trigger();
    EXPECT_EQ(mini->width(), 384);
    EXPECT_TRUE(screen.contains(QRect(mini->pos(), mini->size()))) << "kept on the screen";
}

} // namespace
} // namespace tarnwick
