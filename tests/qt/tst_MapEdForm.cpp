// The editor coming up: the game directory question, the settings read and written back, the
// caption, the map view's pixels, the minimap and the layer viewer.

#include "dialogs/Info.h"
#include "dialogs/MapEdMiniMap.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapPainter.h"
#include "editor/ui/MapPicture.h"
#include "editor/ui/MapView.h"
#include "editor/ViewZoom.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/IniFile.h"
#include "scenario/MapData.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include "editor/ui/MyMessage.h"
#include "scenario/ui/NewScenario.h"
#include "terrain/ui/DecorateTerrain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwick {
namespace {

using testing::TFakeUserDialogs;

// Each test gets a settings directory of its own.
class MapEdFormTest : public ::testing::Test {
protected:
    // A temporary directory that holds this test's settings file.
    testing::TTempDir config;
    TFakeUserDialogs dialogs;
    // The variable is set in the constructor, before any form is made in the test body. So each
    // form reads and writes tarnwick.ini inside config.
    MapEdFormTest() { setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1); }
    // Replaces the settings file with the given text, which the next form reads at start-up.
    void WriteSettings(const std::string& text) {
        std::ofstream(config.Path() / "tarnwick.ini") << text;
    }
    // The path of WAR2.EXE in the demo game directory, given as the answer to the locate question.
    std::string DemoExe() const { return (testing::GameDir() / "WAR2.EXE").string(); }
};

TEST_F(MapEdFormTest, FirstStartAsksForTheGameDirectory) {
    // With no settings and no directory on the command line, start-up asks once for WAR2.EXE. The
    // question is answered from this list.
    dialogs.fileAnswers = {DemoExe()};
    TMapEdForm form(dialogs, {});
    ASSERT_TRUE(form.StartUp());
    EXPECT_EQ(dialogs.fileTitles,
              std::vector<std::string>{"Please locate WAR2.EXE in your WarCraft2 directory"});
    EXPECT_EQ(form.GameDirectory(), testing::GameDir().string());
    // Without a file name the caption says "unnamed", and without changes it has no '*'.
    EXPECT_EQ(form.windowTitle().toStdString(), "Tarnwick 0.96 beta - [unnamed]");
    ASSERT_NE(form.Map(), nullptr);
    EXPECT_EQ(form.Map()->Width(), 128);
    EXPECT_EQ(form.Map()->Era(), 0);
    // The map and window fall back to their defaults: 128 cells wide, era 0, and a window width of
    // 640.
    EXPECT_EQ(form.Settings().W, 640);
    EXPECT_TRUE(form.Action("MiniMap1")->isChecked());
    EXPECT_TRUE(form.Initialised());
    // Closing writes the settings, which are read back here from the same file.
    form.close();
    const TIniFile written(config.Path() / "tarnwick.ini");
    EXPECT_EQ(written.ReadString("path", "war2path", ""), testing::GameDir().string());
    // The two predefined entries and, at the first start, the example plug-ins found beside the
    // program.
    EXPECT_EQ(written.ReadInteger("plugins", "number", 0), 4);
    EXPECT_EQ(written.ReadString("plugins", "3.name", ""), "Tarnwick Mirror");
    EXPECT_EQ(written.ReadString("plugins", "4.name", ""), "Tarnwick Fair Start");
}

TEST_F(MapEdFormTest, BaseGameArchiveAsksForAnotherDirectory) {
    const auto base = config.Path() / "base";
    std::filesystem::create_directories(base / "DATA");
    // An archive built with the main data identity is placed where the game's DATA directory would
    // hold it, and the settings point to its parent.
    const auto bytes = TWarArchiveWriter(kMaindatId, 527).Build();
    std::ofstream(base / "DATA" / "MAINDAT.WAR", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    WriteSettings("[path]\nwar2path=" + base.string() + "\n");
    // Yes is answered to the message. The locate question that follows gets the demo directory,
    // which start-up accepts.
    dialogs.answers = {TModalResult::mrYes};
    dialogs.fileAnswers = {DemoExe()};
    TMapEdForm yes(dialogs, {});
    EXPECT_TRUE(yes.StartUp()) << "Yes asks again, and the demo directory is good";
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages[0].text.find("does not contain the expansion version of WarCraft."),
              std::string::npos);

    // A fresh fake holding only Cancel: start-up fails, and no file question is asked.
    TFakeUserDialogs cancel;
    cancel.answers = {TModalResult::mrCancel};
    TMapEdForm no(cancel, {});
    EXPECT_FALSE(no.StartUp()) << "Cancel ends the program";
    EXPECT_TRUE(cancel.fileTitles.empty());
}

TEST_F(MapEdFormTest, SettingsAreReadAndWrittenBack) {
    // The text covers several cases: a gap in the MRU list (only 1 and 10), a negative x and a
    // hidden toolbar. It also has a plug-in entry with an empty name, one with no path, a count
    // above the entries given, and an option in another section.
    WriteSettings("[mru]\n1=/maps/first.pud\n10=/maps/tenth.pud\n[misc]\nx=-5\ny=20\nw=800\nh=600\n"
                  "[view]\ntoolbar=0\n[plugins]\nnumber=4\n1.name=Mine\n1.path=/bin/"
                  "mine\n2.name=\n3.name=Lost\n"
                  "[opts]\nownneutrals=1\n");
    TMapEdForm form(dialogs, {testing::GameDir().string(), ""});
    ASSERT_TRUE(form.StartUp());
    EXPECT_TRUE(dialogs.fileTitles.empty()) << "--war2path needs no question";
    // The stored -5 comes back as 0.
    EXPECT_EQ(form.Settings().X, 0);
    EXPECT_EQ(form.Settings().W, 800);
    EXPECT_FALSE(form.Action("Toolbar1")->isChecked());
    // The tenth entry takes the mnemonic 0, the first takes 1.
    EXPECT_EQ(form.Action("MRU10")->text().toStdString(), "&0 /maps/tenth.pud");
    EXPECT_EQ(form.Action("MRU1")->text().toStdString(), "&1 /maps/first.pud");
    EXPECT_TRUE(form.Action("MRU10")->isVisible());
    // MRU entries with no stored file are hidden.
    EXPECT_FALSE(form.Action("MRU2")->isVisible());
    std::vector<std::string> names;
    form.PlugIns().GetNames(names);
    // Of the four slots, Mine is kept, Lost with no path is gone, and War2Unit and UDTAed appear
    // after it.
    EXPECT_EQ(names, (std::vector<std::string>{"Mine", "War2Unit", "UDTAed"}));
    form.close();
    const TIniFile written(config.Path() / "tarnwick.ini");
    EXPECT_EQ(written.ReadString("mru", "10", ""), "/maps/tenth.pud");
    // The directory came from the command line, so the stored path is empty, not the default "x".
    EXPECT_EQ(written.ReadString("path", "war2path", "x"), "") << "--war2path is not stored";
    EXPECT_FALSE(written.ReadBool("view", "toolbar", true));
    EXPECT_TRUE(written.ReadBool("opts", "ownneutrals", false));
    EXPECT_EQ(written.ReadString("plugins", "1.path", ""), "/bin/mine");
    // War2Unit now sits in slot 2, where the entry with the empty name was.
    EXPECT_EQ(written.ReadString("plugins", "2.name", ""), "War2Unit");
}

TEST_F(MapEdFormTest, ZoomAndMiniMapLayoutAreKeptBetweenRuns) {
    {
        // The block ends the first form's life before the file is read and a second form starts.
        TMapEdForm form(dialogs, {testing::GameDir().string(), ""});
        ASSERT_TRUE(form.StartUp());
        form.Action("ZoomOut1")->trigger();
        form.Action("ZoomOut1")->trigger();
        form.Action("MiniMapSize2")->trigger();
        form.close();
    }
    const TIniFile written(config.Path() / "tarnwick.ini");
    // Two zoom-outs from 0 give shift 2, stored under [layout] with the minimap size.
    EXPECT_EQ(written.ReadInteger("layout", "zoom", -1), 2);
    EXPECT_EQ(written.ReadInteger("layout", "minimapsize", -1), 2);
    TMapEdForm again(dialogs, {testing::GameDir().string(), ""});
    ASSERT_TRUE(again.StartUp());
    EXPECT_EQ(again.View()->ZoomShift(), 2);
    EXPECT_TRUE(again.Action("MiniMapSize2")->isChecked());
    // Zoom In is enabled because 2 is above the smallest shift, -2.
    EXPECT_TRUE(again.Action("ZoomIn1")->isEnabled());
}

TEST_F(MapEdFormTest, StoredWar2UnitKeepsItsPath) {
    // A lowercase name with a path and an old note. The name is matched and normalised, the path
    // is kept, and the note is replaced.
    WriteSettings("[plugins]\nnumber=1\n1.name=war2unit\n1.path=/opt/war2unit\n1.note=old\n");
    TMapEdForm form(dialogs, {testing::GameDir().string(), ""});
    ASSERT_TRUE(form.StartUp());
    TPlugIn entry;
    ASSERT_TRUE(form.PlugIns().GetPlugIn("War2Unit", entry));
    EXPECT_EQ(entry.Name, "War2Unit");
    EXPECT_EQ(entry.Path, "/opt/war2unit");
    EXPECT_EQ(entry.Note, "War2Unit (version 3.0 or higher)");
}

TEST_F(MapEdFormTest, ViewMiniMapAndLayerViewer) {
    TMapEdForm form(dialogs, {testing::GameDir().string(), ""});
    // Shown with events handled, so the view has its size before the grab.
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.Initialised());
    TMapData& map = *form.Map();
    // Two units: type 0 at (2, 1) with 6 << 4 as its fourth field, and type 74 at (4, 4).
    map.Units = {{2, 1, 0, static_cast<std::uint8_t>(6 << 4), 0}, {4, 4, 74, 3, 0}};
    map.PrepareUnitPictures();
    form.View()->update();
    // The grab is converted to RGB32 so that its pixels compare with the renderer's.
    const QImage shown = form.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), 200);
    TMapRenderer renderer;
    // The same 200 by 200 area, painted straight through the renderer with default view options.
    const QImage expected = PaintMapArea(renderer, map, QRect(0, 0, 200, 200), TViewOptions{});
    int differing = 0;
    // Every second pixel in each direction is compared, 100 × 100 = 10000 samples, and every one
    // must match.
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 200; x += 2)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The first pixel is the tile's own colour.
    std::array<std::uint8_t, 32 * 32> tile{};
    map.Terrain().MakeTile(map.getMTXM(0, 0), tile.data());
    // Masked to the low 24 bits, dropping the alpha byte. tile[0] is the top-left pixel of the
    // tile in cell (0, 0).
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, map.Terrain().ColorTable()[tile[0]]);

    // The minimap shows each cell's tile at pixel (15, 15) at the standard size.
    const QImage mini = form.MiniMapForm()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At the standard size, a 128-cell map gives one minimap pixel per cell, so pixel (60, 70)
    // shows cell (60, 70).
    ASSERT_EQ(mini.width(), 128);
    EXPECT_EQ(mini.pixel(60, 70) & 0xFFFFFF,
              map.Terrain().ColorTable()[map.Terrain().ColorOfTile(map.getMTXM(60, 70), 15, 15)]);

    form.Action("MiniMapSize3")->trigger();
    EXPECT_EQ(form.MiniMapForm()->Scale(), 3);
    // Scale 3 triples the width to 128 × 3 = 384, for the window and its picture alike.
    EXPECT_EQ(form.MiniMapForm()->width(), 384);
    EXPECT_EQ(form.MiniMapForm()->Picture().PictureWidth(), 384);

    // The layer viewer fills the info window's list. Its first rows are checked by their leading
    // characters only.
    form.Action("ShowOILM1")->trigger();
    QListWidget* list = form.InfoForm()->List();
    ASSERT_GE(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().left(12).toStdString(), "       0   1");
    EXPECT_EQ(list->item(1)->text().toStdString(), "");
    EXPECT_EQ(list->item(2)->text().left(8).toStdString(), "  0:  00");
    EXPECT_EQ(form.InfoForm()->windowTitle().toStdString(), "InfoForm");
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

class MapEdFormEditingTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    TFakeUserDialogs dialogs;
    // Declared after config and dialogs, so it is destroyed first, while the objects it was built
    // with still exist.
    std::unique_ptr<TMapEdForm> form;
    MapEdFormEditingTest() {
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        // Built with the demo directory as if given on the command line, so no locate question is
        // asked.
        form =
            std::make_unique<TMapEdForm>(dialogs, TStartOptions{testing::GameDir().string(), ""});
        // Shown with events processed, so the view has its geometry before the tests click on it.
        form->show();
        QApplication::processEvents();
    }
};

TEST_F(MapEdFormEditingTest, MenusShortcutsAndToolbarAreWired) {
    ASSERT_TRUE(form->Initialised());
    EXPECT_EQ(form->Action("New1")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo");
    EXPECT_FALSE(form->Action("Undo1")->isEnabled());
    EXPECT_FALSE(form->Action("CutSelectedUnits1")->isEnabled());
    EXPECT_FALSE(form->Action("Dark1")->isEnabled());
    EXPECT_EQ(form->Action("unit01")->text().toStdString(), "Footman");
    // Unit actions are named "unit", the type, then 1: unit341 is type 34. A type with no name is
    // labelled by its number.
    EXPECT_EQ(form->Action("unit341")->text().toStdString(), "Unit #34");
    EXPECT_EQ(form->Action("unit1051")->text().toStdString(), "Unit #105 (Corpse)");
    EXPECT_EQ(form->Action("Dirt1")->text().toStdString(), "&Dirt");
    EXPECT_EQ(form->ToolButton(13)->toolTip().toStdString(), "Dirt");
    EXPECT_TRUE(form->ToolButton(19)->isEnabled());
    // Toolbar button 20 selects the movement tool and checks its menu item.
    form->ToolButton(20)->click();
    EXPECT_EQ(form->Editor()->Tools().Tool(), etMovement);
    EXPECT_TRUE(form->Action("Movement1")->isChecked());
    EXPECT_EQ(form->Action("SelectAllTerrain1")->shortcut(), QKeySequence("Ctrl+Shift+A"));
    EXPECT_FALSE(form->Action("CopyTerrain1")->isEnabled());
    // Copy needs a selection, and Paste needs something copied.
    form->Action("SelectAllTerrain1")->trigger();
    EXPECT_TRUE(form->Action("CopyTerrain1")->isEnabled());
    form->Action("CopyTerrain1")->trigger();
    EXPECT_TRUE(form->Action("PasteTerrain1")->isEnabled());
    EXPECT_TRUE(form->Action("SmoothEdges1")->isChecked());

    // The Water button chooses the terrain tool, like the menu item, and enables Dark.
    form->ToolButton(12)->click();
    // The Water button sets the same tool as the Water menu item.
    EXPECT_EQ(form->Editor()->Tools().Tool(), etTerrain);
    EXPECT_TRUE(form->Action("Water1")->isChecked());
    EXPECT_TRUE(form->Action("Dark1")->isEnabled());
    EXPECT_TRUE(form->ToolButton(12)->isChecked());
    // Button 11, in the same group as 12, selects units and releases the Water button.
    form->ToolButton(11)->click();
    EXPECT_EQ(form->Editor()->Tools().Tool(), etSelectUnits);
    EXPECT_TRUE(form->ToolButton(11)->isChecked());
    EXPECT_FALSE(form->ToolButton(12)->isChecked()) << "group 4 buttons stay down one at a time";
}

TEST_F(MapEdFormEditingTest, PaintingThroughTheViewAndUndo) {
    form->ToolButton(12)->click();
    // Cell (3, 3) at 32 pixels per cell is (112, 112).
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(16 + 32 * 3, 16 + 32 * 3));
    // The tile number shifted right by 4 goes from 5 to 1 with water, and back on undo.
    EXPECT_EQ(form->Map()->getMTXM(3, 3) >> 4, 1);
    // The first change puts '*' before the file name in the caption.
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [* unnamed]");
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Editing Terrain");
    form->Action("Undo1")->trigger();
    EXPECT_EQ(form->Map()->getMTXM(3, 3) >> 4, 5);
    EXPECT_EQ(form->Action("Redo1")->text().toStdString(), "R&edo Editing Terrain");
    // Both redo keys reach Edit > Redo; Ctrl+Z undoes again.
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y redoes the one step.
    EXPECT_EQ(form->Map()->getMTXM(3, 3) >> 4, 1);
    // After the only step is redone, nothing is left to redo.
    EXPECT_FALSE(form->Action("Redo1")->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Map()->getMTXM(3, 3) >> 4, 5);
    // Ctrl+Shift+Z is the second redo key.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->Map()->getMTXM(3, 3) >> 4, 1);
    // With no step to redo, the action's text loses its name.
    EXPECT_EQ(form->Action("Redo1")->text().toStdString(), "R&edo");
}

TEST_F(MapEdFormEditingTest, TheStatusBarNamesTheToolAndWhyAPlacementIsRefused) {
    // Panel 2 names the tool and the player. For a unit tool, it also says why the cell under the
    // pointer is refused.
    QLabel* panel = form->StatusPanel(2);
    EXPECT_EQ(panel->text().toStdString(), "Select Units - Player 1 (Red)");
    form->Action("unit01")->trigger(); // Footman
    // Cells 0 to 3 in both directions get the value 0x40. The pointer at cell (2, 2) lies inside
    // them, and cell (8, 8) lies outside.
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 4; ++x)
            form->Map()->setSQM(x, y, 0x40);
    QTest::mouseMove(form->View(), QPoint(16 + 32 * 2, 16 + 32 * 2));
    EXPECT_EQ(panel->text().toStdString(), "Footman - Player 1 (Red) - refused: on water");
    QTest::mouseMove(form->View(), QPoint(16 + 32 * 8, 16 + 32 * 8));
    EXPECT_EQ(panel->text().toStdString(), "Footman - Player 1 (Red)");
    form->Action("Water1")->trigger();
    // Choosing player 3 changes the panel's suffix but keeps the tool's name first.
    form->Action("Player31")->trigger();
    EXPECT_TRUE(panel->text().startsWith("Water (light)")) << panel->text().toStdString();
    EXPECT_TRUE(panel->text().endsWith(" - Player 3 (Green)")) << panel->text().toStdString();
}

// View > Placement Overlay tints the cells for the unit chosen: greener where it may stand,
// redder where not, and follows another unit and a placement on the map.
TEST_F(MapEdFormEditingTest, ThePlacementOverlayFollowsTheUnitAndTheMap) {
    // Samples a cell's centre with the overlay on, turns it off, samples again, and turns it back
    // on. It must be called with the overlay on. Green minus red, on less off, leaves only the
    // tint.
    const auto tint = [&](int x, int y) {
        const QColor on = form->View()->grab().toImage().pixelColor(x * 32 + 16, y * 32 + 16);
        form->Action("PlacementOverlay1")->trigger();
        const QColor off = form->View()->grab().toImage().pixelColor(x * 32 + 16, y * 32 + 16);
        form->Action("PlacementOverlay1")->trigger();
        return (on.green() - on.red()) - (off.green() - off.red()); // > 0 green, < 0 red
    };
    // The overlay is turned on once, before any tint is measured.
    form->Action("PlacementOverlay1")->trigger();
    form->Action("unit741")->trigger(); // Town Hall
    EXPECT_GT(tint(16, 10), 0);
    form->Action("unit921")->trigger(); // Gold Mine
    // (656, 330) falls in cell (20, 10), four cells right of the town hall's test cell (16, 10).
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, QPoint(20 * 32 + 16, 330));
    ASSERT_EQ(form->Map()->Units.size(), 1u);
    form->Action("unit741")->trigger();
    EXPECT_LT(tint(16, 10), 0) << "too close to the mine now";
    form->Action("Select1")->trigger();
    // With the selection tool no tint is drawn, so the two samples match.
    EXPECT_EQ(tint(16, 10), 0) << "only with the unit tool";
}

TEST_F(MapEdFormEditingTest, SelectAllTerrainPutsTheAreaInTheStatusBar) {
    form->Action("SelectAllTerrain1")->trigger();
    // The default map has 128 × 128 = 16384 cells and no units.
    EXPECT_TRUE(form->StatusPanel(0)->text().startsWith("Area 128 x 128: 16384 cells, 0 units"))
        << form->StatusPanel(0)->text().toStdString();
}

// Sends one notch of the wheel to the view at a position.
void TurnWheel(QWidget* view, QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
    // The angle delta is 120 per notch in y. A negative count scrolls down.
    QWheelEvent event(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

TEST_F(MapEdFormEditingTest, EveryZoomMapsThePointerToItsCell) {
    form->Action("Water1")->trigger();
    // Two shortcuts reach Zoom In.
    EXPECT_EQ(form->Action("ZoomIn1")->shortcuts().size(), 2);
    form->Action("ZoomIn1")->trigger();
    form->Action("ZoomIn1")->trigger();
    // Two zoom-ins from shift 0 reach -2, the smallest shift, where Zoom In is disabled.
    EXPECT_FALSE(form->Action("ZoomIn1")->isEnabled());
    form->ScrollViewTo(0, 0);
    // Walks every shift from -2 to 3, zooming out one step after each, until Zoom Out is disabled
    // at 3.
    for (int shift = -2; shift <= 3; ++shift) {
        EXPECT_EQ(form->View()->ZoomShift(), shift);
        // kPictureZooms starts at shift -2, hence the index shift + 2.
        EXPECT_EQ(form->ZoomPanel()->text().toStdString(),
                  std::string("Zoom ") + kPictureZooms[static_cast<std::size_t>(shift + 2)].Text +
                      " %");
        // View pixel (140 + 8 * shift, 20) from the map's corner: the cell it shows.
        const QPoint at = QPoint(140 + 8 * shift, 20) + form->View()->Origin();
        // The point moves 8 pixels per shift, so each zoom tries another spot. ViewToMap turns the
        // distance from the map's corner into map pixels, and dividing by 32 gives the cell.
        const int cellX = ViewToMap(at.x() - form->View()->Origin().x(), shift) / 32,
                  cellY = ViewToMap(at.y() - form->View()->Origin().y(), shift) / 32;
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(form->Map()->getMTXM(static_cast<std::uint16_t>(cellX),
                                       static_cast<std::uint16_t>(cellY)) >>
                      4,
                  1)
            << "zoom shift " << shift;
        // Panel 1 shows the cell under the pointer as x,y.
        EXPECT_EQ(form->StatusPanel(1)->text().toStdString(),
                  std::to_string(cellX) + "," + std::to_string(cellY));
        if (shift < 3)
            form->Action("ZoomOut1")->trigger();
    }
    EXPECT_FALSE(form->Action("ZoomOut1")->isEnabled());
    form->Action("ActualSize1")->trigger();
    EXPECT_EQ(form->View()->ZoomShift(), 0);

    // The wheel scrolls down, with Shift sideways; with Ctrl it zooms around the pointer.
    form->ZoomTo(0, QPoint(0, 0));
    // The offsets before the wheel, from which each scroll is measured.
    const int x0 = form->View()->OffsetX(), y0 = form->View()->OffsetY();
    TurnWheel(form->View(), QPoint(100, 100), -1, Qt::NoModifier);
    // One notch down scrolls 96 pixels.
    EXPECT_EQ(form->View()->OffsetY(), y0 + 96);
    TurnWheel(form->View(), QPoint(100, 100), 2, Qt::ShiftModifier);
    // Two notches with Shift scroll 2 × 96 = 192 pixels sideways, to the left.
    EXPECT_EQ(form->View()->OffsetX(), x0 - 192);
    const int x1 = form->View()->OffsetX();
    TurnWheel(form->View(), QPoint(100, 100), -1, Qt::ControlModifier);
    EXPECT_EQ(form->View()->ZoomShift(), 1);
    // At shift 1 the view shows map pixels at half size. Map pixel x1 + 100, under the pointer,
    // lands at (x1 + 100) / 2, and the offset is that less the pointer's 100.
    EXPECT_EQ(form->View()->OffsetX(), (x1 + 100) / 2 - 100) << "the map pixel stays at 100";
    TurnWheel(form->View(), QPoint(100, 100), 1, Qt::ControlModifier);
    EXPECT_EQ(form->View()->ZoomShift(), 0);
    // Halving with integer division can lose a pixel, hence the tolerance of 1 on the way back.
    EXPECT_NEAR(form->View()->OffsetX(), x1, 1);
    // At 12.5 % a map smaller than the view sits in its middle: just right of and below the
    // view's centre lies the map's centre cell.
    form->ZoomTo(3, QPoint(0, 0));
    // A 32-cell map at shift 3 is smaller than the view and centred in it. So two pixels right of
    // and below the middle is cell (16, 16).
    ASSERT_TRUE(form->Document()->New(32, 0));
    form->Action("Water1")->trigger();
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(form->View()->width() / 2 + 2, form->View()->height() / 2 + 2));
    EXPECT_EQ(form->Map()->getMTXM(16, 16) >> 4, 1);
    EXPECT_EQ(form->StatusPanel(1)->text().toStdString(), "16,16");
}

TEST_F(MapEdFormEditingTest, DecorateTerrainWindowDecoratesTheSelectionAndUndoes) {
    form->Action("DecorateTerrain1")->trigger();
    auto* window = form->findChild<TDecorateTerrainForm*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QCheckBox* grass = nullptr;
    // Finds the check box by its visible text.
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text() == "Light Grass")
            grass = box;
    ASSERT_NE(grass, nullptr);
    grass->click();
    // The window's fifth scroll bar is set to 100.
    window->findChildren<QScrollBar*>().at(4)->setValue(100);
    QCheckBox* only = nullptr;
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text() == "Only affect Selected Terrain")
            only = box;
    ASSERT_NE(only, nullptr);
    // The option stays disabled until there is a terrain selection.
    EXPECT_FALSE(only->isEnabled()) << "no terrain selection yet";

    form->Action("SelectTerrain1")->trigger();
    TMapEditor& editor = *form->Editor();
    // Drives the selection tool with map pixel positions, from cell (2, 2) to cell (4, 4), without
    // going through the view.
    editor.Tools().MouseDown(TMouseButton::Left, 2 * 32 + 5, 2 * 32 + 5, false, false);
    editor.Tools().MouseMove(4 * 32 + 5, 4 * 32 + 5, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, 4 * 32 + 5, 4 * 32 + 5, false, false);
    ASSERT_TRUE(editor.Terrain().Selection().has_value());
    ASSERT_TRUE(only->isEnabled());
    only->setChecked(true);
    // A copy of the whole layer, used for the outside cell and the undo check.
    const std::vector<std::uint16_t> before = form->Map()->MtxmLayer();
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "&Decorate")
            button->click();
    const int plain = form->Map()->PlainCount(5);
    // Cell (3, 3) lies inside the selection. Its low four bits must be at least PlainCount(5).
    EXPECT_GE(form->Map()->getMTXM(3, 3) & 15, plain);
    // The layer is stored row by row with 128 cells per row, so cell (5, 5) is index 645.
    EXPECT_EQ(form->Map()->getMTXM(5, 5), before[5 * 128 + 5]) << "outside the selection";
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Decorating Terrain");
    form->Action("Undo1")->trigger();
    // One undo restores the whole layer.
    EXPECT_EQ(form->Map()->MtxmLayer(), before);
}

TEST_F(MapEdFormEditingTest, NewScenarioDialogStartsOnLargeAndWinter) {
    // Queued before New1 is triggered, since the trigger blocks in the dialog. The lambda checks
    // the defaults, then picks size button 3.
    QTimer::singleShot(0, [this] {
        TNewScenarioForm* dialog = form->NewScenarioForm();
        EXPECT_EQ(dialog->MapSize(), 128);
        EXPECT_EQ(dialog->Era(), 1);
        dialog->RgSize()->button(3)->setChecked(true);
        dialog->accept();
    });
    form->Action("New1")->trigger();
    // Size button 3 gives a 32-cell map. Era 1 renames Dirt to Ice.
    EXPECT_EQ(form->Map()->Width(), 32);
    EXPECT_EQ(form->Map()->Era(), 1);
    EXPECT_EQ(form->Action("Dirt1")->text().toStdString(), "&Ice");
    // A new scenario starts unmodified, with no '*' in the title.
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [unnamed]");
}

TEST_F(MapEdFormEditingTest, SaveAndOpenThroughTheFileCommands) {
    TMapData& map = *form->Map();
    map.Units = {{5, 5, 94, 0, 0}, {7, 7, 0, 0, 0}};
    const std::string file = (config.Path() / "saved").string();
    // The answer has no extension, so .pud is added.
    dialogs.fileAnswers = {file};
    ASSERT_TRUE(form->SaveAsCommand());
    EXPECT_EQ(form->FileName(), file + ".pud") << "the default extension";
    // The MRU item shows only the file's name.
    EXPECT_EQ(form->Action("MRU1")->text().toStdString(), "&1 saved.pud");
    // The units are cleared, so only the reload can bring them back.
    map.Units.clear();
    ASSERT_TRUE(form->OpenFile(file + ".pud"));
    EXPECT_EQ(form->Map()->Units.size(), 2u);
    // Opening a file starts a fresh history.
    EXPECT_FALSE(form->Action("Undo1")->isEnabled());
    // A file that cannot be opened leaves everything as it was.
    EXPECT_FALSE(form->OpenFile((config.Path() / "missing.pud").string()));
    // After the failed open, the file name and the units are still those of the saved scenario.
    EXPECT_EQ(form->FileName(), file + ".pud");
    EXPECT_EQ(form->Map()->Units.size(), 2u);
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST(MyMessageFormTest, ButtonsInOneRowAndMinusOneWhenClosed) {
    TMyMessageForm box(nullptr, "Warning",
                       "The Footman at (0,0) is at an invalid position. Delete it ?",
                       "&Yes|&No|N&o to all|", 1, 0);
    ASSERT_EQ(box.Buttons().size(), 3u) << "a trailing bar adds no button";
    const int w = box.Buttons()[0]->width();
    // The width less 8 is split into three equal slots. Button i is centred in its slot at 8 +
    // slot × i + (slot − w) / 2, and all the buttons share one row.
    const int slot = (box.width() - 8) / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.Buttons()[static_cast<std::size_t>(i)]->width(), w);
        EXPECT_EQ(box.Buttons()[static_cast<std::size_t>(i)]->x(), slot * i + 8 + (slot - w) / 2);
        EXPECT_EQ(box.Buttons()[static_cast<std::size_t>(i)]->y(), box.Buttons()[0]->y());
    }
    // The box ends 5 pixels below the buttons.
    EXPECT_EQ(box.height(), box.Buttons()[0]->y() + box.Buttons()[0]->height() + 5);
    // Clicking the third button ends exec with its index, 2.
    QTimer::singleShot(0, &box, [&box] { box.Buttons()[2]->click(); });
    box.exec();
    EXPECT_EQ(box.Result(), 2);
    // An empty title is shown as "Message".
    TMyMessageForm closed(nullptr, "", "text", "A|B", 1, 0);
    EXPECT_EQ(closed.windowTitle().toStdString(), "Message");
    QTimer::singleShot(0, &closed, [&closed] { closed.close(); });
    closed.exec();
    // Closing the box without a button gives -1.
    EXPECT_EQ(closed.Result(), -1);
}

TEST(MyMessageFormTest, EscapePressesTheCancelButton) {
    // With 3 as the fourth argument, Escape ends with result 3, the index of &Cancel.
    TMyMessageForm box(nullptr, "Warning", "text", "&Yes|&No|N&o to all|&Cancel", 3, 0);
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
    box.exec();
    EXPECT_EQ(box.Result(), 3);
}

} // namespace
} // namespace tarnwick
