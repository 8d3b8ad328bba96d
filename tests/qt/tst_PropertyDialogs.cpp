// The Player menu's property dialogs and File > Import, reached through the menus: OK writes
// back, Cancel changes nothing, wrong numbers are refused.

#include "dialogs/ExportImage.h"
#include "dialogs/MapAnalysis.h"
#include "dialogs/MapEdMiniMap.h"
#include "dialogs/MapSize.h"
#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "editor/ui/ToolWindows.h"
#include "gamedata/WarEntries.h"
#include "platform/BinaryFile.h"
#include "scenario/MapData.h"
#include "scenario/ui/RestrictionPropertiesForm.h"
#include "scenario/ui/ScenarioPropertiesForms.h"
#include "scenario/ui/UnitPropertiesForm.h"
#include "support/EditorWindow.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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
#include <QToolButton>

#include <QTableWidget>

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QScreen>

#include <cstring>
#include <functional>

namespace tarnwick {
namespace {

using testing::TFakeUserDialogs;

// The fixture builds its own main form with a temporary config folder and the shared game data.
// Each test opens one property dialog through its menu item and checks the map afterwards.
class PropertyDialogsTest : public ::testing::Test {
protected:
    // Declaration order matters here. The folder and the fake dialogs are built before the form
    // and destroyed after it, so the form never outlives the dialogs it was given.
    testing::TTempDir config;
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;
    PropertyDialogsTest() {
        // The variable is set before the form is made, so the form reads and writes its settings
        // in the temporary folder.
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        form =
            std::make_unique<TMapEdForm>(dialogs, TStartOptions{testing::GameDir().string(), ""});
        form->show();
        // Processing events lets the show and the first layout finish before the tests look at
        // widgets.
        QApplication::processEvents();
    }
    TMapData& Map() { return *form->Map(); }

    // Triggers the menu item and works the dialog it opens.
    template <typename TForm>
    void WithDialog(const char* item, std::function<void(TForm&)> work) {
        // This delegates to the shared helper with this fixture's form, which triggers the item
        // and calls work on the dialog it opens.
        testing::WithDialog<TForm>(*form, item, work);
    }
};

TEST_F(PropertyDialogsTest, TheItemsAreInTheirMenus) {
    EXPECT_EQ(form->Action("MapProperties1")->text().toStdString(), "&Map Properties...");
    EXPECT_EQ(form->Action("PlayerProperties1")->text().toStdString(), "&Player Properties...");
    EXPECT_EQ(form->Action("StartingConditions1")->text().toStdString(), "&Starting Conditions...");
    EXPECT_EQ(form->Action("Import1")->text().toStdString(), "&Import...");
    EXPECT_EQ(form->Action("UnitProperties1")->text().toStdString(), "&Unit Properties...");
    EXPECT_EQ(form->Action("UpgradeProperties1")->text().toStdString(), "Up&grade Properties...");
    EXPECT_EQ(form->Action("RestrictionProperties1")->text().toStdString(),
              "&Restriction Properties...");
}

TEST_F(PropertyDialogsTest, MapPropertiesChangeTheEraAndDescription) {
    WithDialog<TMapPropertiesForm>("MapProperties1", [](TMapPropertiesForm& dialog) {
        EXPECT_TRUE(dialog.RgType()->button(0)->isChecked());
        dialog.RgType()->button(1)->setChecked(true);
        QTest::keyClicks(dialog.EdDesc(), QString(40, 'd'));
        dialog.reject();
    });
    EXPECT_EQ(Map().Era(), 0) << "Cancel changes nothing";
    // A description of zero bytes from the start means Cancel left it empty.
    EXPECT_EQ(Map().DESC[0], 0);
    WithDialog<TMapPropertiesForm>("MapProperties1", [](TMapPropertiesForm& dialog) {
        dialog.RgType()->button(1)->setChecked(true);
        QTest::keyClicks(dialog.EdDesc(), QString(40, 'd'));
        EXPECT_EQ(dialog.EdDesc()->text().size(), 31);
        dialog.accept();
    });
    EXPECT_EQ(Map().Era(), 1);
    // The description is read as a zero-terminated string, so exactly 31 letters were stored.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Map().DESC.data())), std::string(31, 'd'));
    // Choosing era 1 renames the Dirt terrain item to Ice.
    EXPECT_EQ(form->Action("Dirt1")->text().toStdString(), "&Ice");
    // The star in the title marks the map as modified.
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [* unnamed]");
}

TEST_F(PropertyDialogsTest, MapSizeNamesTheUnitsItRemovesAndUndoGivesTheOldMapBack) {
    const int old = Map().Width();
    // There are two units at opposite corners: player 0's start location at (2,2) and a type 92
    // unit of player 15 near the far corner. Each anchor drops one of them.
    Map().Units = {
        {2, 2, 94, 0, 0},
        {static_cast<std::uint16_t>(old - 4), static_cast<std::uint16_t>(old - 20), 92, 15, 10}};
    WithDialog<TMapSizeForm>("MapSize1", [](TMapSizeForm& dialog) {
        EXPECT_EQ(dialog.LbRemoved()->text().toStdString(), "No unit will be removed.");
        dialog.CbSize()->setCurrentIndex(dialog.CbSize()->findData(32));
        QTest::mouseClick(dialog.Anchor(8), Qt::LeftButton);
        EXPECT_EQ(dialog.LbRemoved()->text().toStdString(),
                  "1 unit will be removed, including the start location of player 1: Human Start "
                  "Location");
        QTest::mouseClick(dialog.Anchor(0), Qt::LeftButton);
        EXPECT_EQ(dialog.LbRemoved()->text().toStdString(), "1 unit will be removed: Gold Mine");
        dialog.EdOffsetX()->setValue(4); // typed: no anchor is pressed any more
        EXPECT_FALSE(dialog.Anchor(0)->isChecked());
        // Fill index 0 gives water to the columns the offset opens. Column 0 is one of them.
        dialog.CbFill()->setCurrentIndex(0); // water
        dialog.accept();
    });
    ASSERT_EQ(Map().Width(), 32);
    // 128 pixels for 32 cells shows the minimap is drawn at four pixels per cell.
    EXPECT_EQ(form->MiniMapForm()->width(), 128) << "a small map's minimap is magnified";
    ASSERT_EQ(Map().Units.size(), 1u);
    EXPECT_EQ(Map().Units[0].x, 6);
    EXPECT_EQ(Map().getMTXM(0, 20) >> 4, 1) << "the new column is water";
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Map Size");
    EXPECT_EQ(form->windowTitle().toStdString(), "Tarnwick 0.96 beta - [* unnamed]");
    form->Action("Undo1")->trigger();
    EXPECT_EQ(Map().Width(), old);
    EXPECT_EQ(Map().Units.size(), 2u);
}

TEST_F(PropertyDialogsTest, ExportImageWritesThePictureAtTheChosenZoom) {
    Map().Units = {{2, 2, 94, 0, 0}};
    // The full picture side at 100 % is 32 pixels per cell.
    const int side = Map().Width() * 32;
    WithDialog<TExportImageForm>("ExportImage1", [&](TExportImageForm& dialog) {
        dialog.CbZoom()->setCurrentIndex(0); // 400 %
        // OK is allowed only when the side at 400 % fits in 8192 pixels. For a map 128 cells wide
        // that is 4096 × 4 = 16384, so OK is disabled.
        EXPECT_EQ(dialog.BtOk()->isEnabled(), side * 4 <= 8192)
            << dialog.LbPicture()->text().toStdString();
        QApplication::processEvents(); // the refusal's lines show whole
        // The label must be at least as tall as its text needs at its width, so a wrapped refusal
        // is not cut off.
        EXPECT_GE(dialog.LbPicture()->height(),
                  dialog.LbPicture()->heightForWidth(dialog.LbPicture()->width()));
        // Index 3 is 50 %, so the picture side is side / 2. For 128 cells that is 2048 pixels.
        dialog.CbZoom()->setCurrentIndex(3); // 50 %
        EXPECT_TRUE(dialog.BtOk()->isEnabled());
        EXPECT_EQ(dialog.LbPicture()->text().toStdString(),
                  "The whole map, " + std::to_string(side / 32) + " x " +
                      std::to_string(side / 32) + " cells: a picture of " +
                      std::to_string(side / 2) + " x " + std::to_string(side / 2) + " pixels.");
        dialog.CbUnits()->setChecked(false);
        dialog.accept();
    });
    const std::string path = (config.Path() / "map.png").string();
    // The first export was accepted with no file answer queued. Only this second one gets a path
    // to write to.
    dialogs.fileAnswers.push_back(path);
    WithDialog<TExportImageForm>("ExportImage1", [](TExportImageForm& dialog) {
        dialog.CbZoom()->setCurrentIndex(3);
        dialog.accept();
    });
    const QImage picture(QString::fromStdString(path));
    EXPECT_EQ(picture.width(), side / 2);
    EXPECT_EQ(picture.height(), side / 2);
    EXPECT_EQ(dialogs.fileTitles.back(), "Export Image");
    // Exporting must not set the modified flag.
    EXPECT_FALSE(form->Editor()->Modified()) << "a picture changes nothing";
}

TEST(MapPropertiesDamagedDataTest, AFailedEraChangeKeepsTheTypedDescription) {
    testing::TTempDir dir;
    // The game folder is written with era 2's tileset entry, kEraTilesetBase[2], listed for
    // damage, so choosing era 2 fails.
    testing::WriteDamagedGameDir(dir.Path() / "game", {kEraTilesetBase[2]});
    setenv("TARNWICK_CONFIG_DIR", dir.Path().c_str(), 1);
    TFakeUserDialogs dialogs;
    TMapEdForm form(dialogs, TStartOptions{(dir.Path() / "game").string(), ""});
    form.show();
    QApplication::processEvents();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TMapPropertiesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->RgType()->button(2)->setChecked(true);
        QTest::keyClicks(dialog->EdDesc(), "Islands");
        dialog->accept();
    });
    form.Action("MapProperties1")->trigger();
    // The era stays 0, but the typed description is kept, and the change is still recorded as a
    // Map Properties step.
    EXPECT_EQ(form.Map()->Era(), 0);
    ASSERT_FALSE(dialogs.messages.empty()) << "the failure is reported";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(form.Map()->DESC.data())), "Islands");
    EXPECT_EQ(form.Action("Undo1")->text().toStdString(), "&Undo Map Properties");
}

TEST_F(PropertyDialogsTest, PlayerPropertiesWriteRaceControllerAndAI) {
    WithDialog<TPlayerPropertiesForm>("PlayerProperties1", [](TPlayerPropertiesForm& dialog) {
        // RaceButton takes a player and a race. Player 1 starts with race 0 chosen.
        EXPECT_TRUE(dialog.RaceButton(1, 0)->isChecked());
        EXPECT_TRUE(dialog.LevelButton(0)->isChecked());
        dialog.RaceButton(1, 1)->click();
        dialog.reject();
    });
    EXPECT_EQ(Map().SIDE[1], 0) << "Cancel changes nothing";
    WithDialog<TPlayerPropertiesForm>("PlayerProperties1", [](TPlayerPropertiesForm& dialog) {
        dialog.RaceButton(1, 1)->click();
        dialog.CbCtrl(1)->setCurrentIndex(ciComputer);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to make the dialog react.
        emit dialog.CbCtrl(1)->activated(ciComputer);
        dialog.LevelButton(2)->click();
        QComboBox* ai = dialog.CbAI(1);
        ai->setCurrentIndex(ai->findData(40));
        emit ai->activated(ai->currentIndex());
        // Once an AI is chosen, the level buttons no longer all apply, and level 1 is disabled.
        EXPECT_FALSE(dialog.LevelButton(1)->isEnabled());
        dialog.accept();
    });
    EXPECT_EQ(Map().SIDE[1], 1);
    EXPECT_EQ(Map().OWNR[1], 4);
    EXPECT_EQ(Map().AIPL[1], 40);
    // The orc player's race menus are usable when it is the current player.
    form->Action("Player21")->trigger();
    EXPECT_TRUE(form->Action("unit951")->isEnabled());
    EXPECT_FALSE(form->Action("unit941")->isEnabled());
}

TEST_F(PropertyDialogsTest, StartingConditionsRefuseTextAndClampNumbers) {
    WithDialog<TStartingConditionsForm>("StartingConditions1", [&](TStartingConditionsForm& d) {
        // The fields run three per player, with gold first: Edit(1) is player 0's gold and Edit(1
        // + 3 × 7) = Edit(22) is player 7's.
        EXPECT_EQ(d.Edit(1)->text().toStdString(), "1000");
        auto type = [](QLineEdit* edit, const char* text) {
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        type(d.Edit(1), "abc");
        // OK refuses "abc" with a message and leaves the dialog open.
        d.BtOK()->click();
        EXPECT_TRUE(d.isVisible()) << "the wrong text keeps the dialog open";
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, "Please enter an integer value from 0 to 65535.");
        type(d.Edit(2), "-5");
        type(d.Edit(3), "250");
        type(d.Edit(1), "70000");
        // Duplicate first clamps the typed 70000 to 65535 and then copies player 0's row to every
        // player.
        d.BtDuplicate()->click();
        EXPECT_EQ(d.Edit(1)->text().toStdString(), "65535");
        EXPECT_EQ(d.Edit(22)->text().toStdString(), "65535");
        d.BtOK()->click();
    });
    for (std::size_t p = 0; p < 8; ++p) {
        EXPECT_EQ(Map().SGLD[p], 65535) << p;
        EXPECT_EQ(Map().SOIL[p], 250) << p;
    }
    // Slot 8 lies past the eight players, so Duplicate leaves it untouched.
    EXPECT_EQ(Map().SGLD[8], 0);
}

// Types into a grid field and leaves it, as a user tabbing on does.
void TypeInto(QLineEdit* edit, const char* text) {
    // Focusing this field takes focus from the previous one, which is when the previous field is
    // checked. selectAll makes the typed text replace the old value.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(PropertyDialogsTest, UnitPropertiesStoreTypedValuesOnOkOnly) {
    // The whole unit table is copied so that Cancel can be checked byte for byte.
    const std::array<std::uint8_t, kUdtaBufferSize> before = Map().UDTA;
    WithDialog<TUnitPropertiesForm>("UnitProperties1", [&](TUnitPropertiesForm& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Unit Properties");
        EXPECT_EQ(d.LbCol(1)->text().toStdString(), "Footman");
        EXPECT_TRUE(d.CbUseDefaultData()->isChecked());
        TypeInto(d.Edit(21), "1234"); // gold cost of the footman
        // "x" is only checked when focus leaves the field, which happens when the next field is
        // typed into.
        TypeInto(d.Edit(1), "x");     // typing on in the next field finds the error
        TypeInto(d.Edit(2), "5");
        EXPECT_EQ(dialogs.messages.empty() ? "" : dialogs.messages.back().text,
                  "Please enter an integer from 1 to 9.");
        // The cost was stored rounded down to a multiple of ten: 1234 became 1230.
        EXPECT_EQ(d.Edit(21)->text().toStdString(), "1230");
        d.reject();
    });
    EXPECT_EQ(Map().UDTA, before) << "Cancel changes nothing";
    EXPECT_FALSE(form->Editor()->Modified());

    WithDialog<TUnitPropertiesForm>("UnitProperties1", [&](TUnitPropertiesForm& d) {
        // After scrolling to the end, the columns show the last unit types, with type 99 in column
        // 5.
        d.ScrollBar()->setValue(d.ScrollBar()->maximum());
        EXPECT_EQ(d.ScrollBar()->maximum(), 86);
        EXPECT_EQ(d.LbCol(1)->text().toStdString(), "Fortress");
        EXPECT_EQ(d.LbCol(5)->text().toStdString(), "Orc Cannon Tower");
        ASSERT_TRUE(d.CbUseDefaultData()->isChecked());
        TypeInto(d.Edit(25), "3000"); // gold cost of type 99
        // Editing a value clears "use default data", so the changed table is used in the game.
        EXPECT_FALSE(d.CbUseDefaultData()->isChecked()) << "an edit takes effect in the game";
        TypeInto(d.Edit(1), "abc");
        d.BtOK()->click();
        EXPECT_TRUE(d.isVisible()) << "the wrong text keeps the dialog open";
        TypeInto(d.Edit(1), "12");
        d.BtOK()->click();
    });
    EXPECT_EQ(Map().UDTA[2118 + 99], 255);
    EXPECT_EQ(GetU32(&Map().UDTA[1238 + 4 * 91]), 9u);
    // The first byte of the table staying 0 shows that the values written went to their own
    // entries only.
    EXPECT_EQ(Map().UDTA[0], 0);
    EXPECT_TRUE(form->Editor()->Modified());
}

TEST_F(PropertyDialogsTest, CancelAndEscapeCheckNoField) {
    WithDialog<TStartingConditionsForm>("StartingConditions1", [](TStartingConditionsForm& d) {
        // Escape closes the dialog without checking the field, so the bad text brings no message.
        TypeInto(d.Edit(1), "abc");
        d.Edit(1)->clearFocus(); // another program chosen
        QTest::keyClick(d.Edit(1), Qt::Key_Escape);
    });
    WithDialog<TUnitPropertiesForm>("UnitProperties1", [](TUnitPropertiesForm& d) {
        TypeInto(d.Edit(3), "-");
        for (QPushButton* button : d.findChildren<QPushButton*>())
            if (button->text() == "&Cancel")
                button->click();
    });
    // The streamed text is only evaluated when the check fails, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    EXPECT_FALSE(form->Editor()->Modified());
}

TEST_F(PropertyDialogsTest, UpgradePropertiesDefaultBringsBackTheGamesData) {
    // A marker value is placed in the map's upgrade data while the map is flagged as having none.
    PutU16(&Map().UGRD[54], 9999);
    Map().UgrdPresent = false;
    WithDialog<TUpgradePropertiesForm>("UpgradeProperties1", [&](TUpgradePropertiesForm& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Upgrade Properties");
        EXPECT_EQ(d.ScrollBar()->maximum(), 47);
        EXPECT_EQ(d.Edit(6)->text().toStdString(), "9999");
        d.ScrollBar()->setValue(10);
        d.BtDefault()->click();
        // Default also scrolls back to the first page.
        EXPECT_EQ(d.ScrollBar()->value(), 0);
        EXPECT_EQ(d.Edit(6)->text().toStdString(),
                  QString::number(GetU16(&Map().DefaultUpgradeData.Data[52])).toStdString());
        d.BtOK()->click();
    });
    EXPECT_EQ(GetU16(&Map().UGRD[54]), GetU16(&Map().DefaultUpgradeData.Data[52]));
    EXPECT_TRUE(Map().UgrdPresent);
}

TEST_F(PropertyDialogsTest, RestrictionCellsToggleWhereTheUserClicks) {
    WithDialog<TRestrictionPropertiesForm>(
        "RestrictionProperties1", [&](TRestrictionPropertiesForm& d) {
            EXPECT_EQ(d.GroupBox()->title().toStdString(), "Allowed Units/Buildings");
            EXPECT_TRUE(d.UseDefaultData()->isChecked());
            EXPECT_FALSE(d.BtPrev()->isEnabled());
            // The first page has 31 rows, 0 to 30.
            EXPECT_TRUE(d.LbBits(30)->isVisibleTo(&d));
            EXPECT_FALSE(d.LbBits(31)->isVisibleTo(&d));
            EXPECT_EQ(d.LbText(13)->text().toStdString(), "Unused");
            // A click at x = 1 falls on the first column of row 0, which turns it from X to "-".
            QTest::mouseClick(d.LbBits(0), Qt::LeftButton, {}, QPoint(1, 5));
            EXPECT_EQ(d.LbBits(0)->text().toStdString(), "-  X  X  X  X  X  X  X");
            EXPECT_FALSE(d.UseDefaultData()->isChecked());
            // A quick second click is a double click: it toggles too.
            QTest::mouseDClick(d.LbBits(0), Qt::LeftButton, {}, QPoint(1, 5));
            EXPECT_EQ(d.LbBits(0)->text().toStdString(), "X  X  X  X  X  X  X  X");
            // Pages of fewer rows leave the buttons where they are.
            const QPoint next = d.BtNext()->mapTo(&d, QPoint());
            d.BtNext()->click();
            d.BtNext()->click();
            EXPECT_EQ(d.BtNext()->mapTo(&d, QPoint()), next);
            d.reject();
        });
    EXPECT_FALSE(Map().AlowPresent) << "Cancel changes nothing";
    // Cancel leaves the table equal to the defaults and not flagged as present.
    EXPECT_EQ(Map().ALOW, DefaultRestrictions());

    WithDialog<TRestrictionPropertiesForm>(
        "RestrictionProperties1", [&](TRestrictionPropertiesForm& d) {
            d.BtNext()->click();
            d.BtNext()->click();
            EXPECT_EQ(d.GroupBox()->title().toStdString(), "Spells Players have at the beginning");
            EXPECT_FALSE(d.LbBits(21)->isVisibleTo(&d));
            const int w = d.CharWidth();
            ASSERT_GT(w, 0);
            // Cells are three characters apart, so x = 21 × w + 1 lies in character 21, column 21
            // / 3 = 7. That toggles bit 17 in player 7's 32-bit word at offset 64 + 4 × 7 = 92.
            QTest::mouseClick(d.LbBits(17), Qt::LeftButton, {}, QPoint(21 * w + 1, 5));
            // With orc names on, row 20 reads with orc unit names.
            d.CbOrcNames()->click();
            EXPECT_EQ(d.LbText(20)->text().toStdString(), "Upgrade Ogres to Ogre-Mages");
            d.accept();
        });
    EXPECT_TRUE(Map().AlowPresent);
    EXPECT_EQ(GetU32(&Map().ALOW[64 + 4 * 7]), 0x4020u | 1u << 17);
    // Player 0's word at offset 64 keeps its default bits, so the click changed only player 7.
    EXPECT_EQ(GetU32(&Map().ALOW[64]), 0x4020u);
    EXPECT_TRUE(form->Editor()->Modified());
}

TEST_F(PropertyDialogsTest, ImportThroughTheFileMenu) {
    std::vector<std::uint8_t> pl;
    const std::array<std::pair<const char*, std::uint32_t>, 6> chunks = {
        {{"OWNR", 16}, {"SIDE", 16}, {"SGLD", 32}, {"SLBR", 32}, {"SOIL", 32}, {"AIPL", 16}}};
    for (const auto& [name, length] : chunks) {
        // Each chunk is a four-byte name, a length stored little-endian in four bytes, and then
        // length bytes all set to 4. Only the low byte is needed because every length is below
        // 256.
        std::vector<std::uint8_t> chunk(8 + length, 4);
        std::memcpy(chunk.data(), name, 4);
        chunk[4] = static_cast<std::uint8_t>(length);
        chunk[5] = chunk[6] = chunk[7] = 0;
        pl.insert(pl.end(), chunk.begin(), chunk.end());
    }
    const std::string file = (config.Path() / "players.PL").string();
    testing::WriteAll(file, pl);
    Map().Units.push_back({2, 2, 94, 0, 0});
    // Saving first gives the editor a folder, which the import dialog then starts in.
    ASSERT_TRUE(form->SaveFile((config.Path() / "open.pud").string()));
    dialogs.fileAnswers = {file};
    form->Action("Import1")->trigger();
    EXPECT_EQ(dialogs.fileTitles.back(), "Select File to Import");
    EXPECT_EQ(dialogs.fileStarts.back(), config.Path().string()) << "the folder, no file chosen";
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), "Imported players.PL");
    EXPECT_EQ(form->Action("Undo1")->text().toStdString(), "&Undo Import");
    EXPECT_EQ(Map().OWNR[0], 4);
    // Two bytes of 4 read as one 16-bit value give 0x0404.
    EXPECT_EQ(Map().SGLD[0], 0x0404);
    EXPECT_TRUE(form->Editor()->Modified());
    // The same bytes under a .txt name are refused, so the type is chosen from the file name.
    dialogs.fileAnswers = {(config.Path() / "players.txt").string()};
    testing::WriteAll(config.Path() / "players.txt", pl);
    form->Action("Import1")->trigger();
    EXPECT_EQ(dialogs.messages.back().text, "Error importing " +
                                                (config.Path() / "players.txt").string() +
                                                ": Unrecognized File Type");
}

TEST_F(PropertyDialogsTest, MapAnalysisShowsThePlayersAndTheirDistancesOnTheMap) {
    // There are two start locations, for players 1 and 2, and a type 92 unit of player 15 at
    // (8,2).
    Map().Units = {{2, 2, 94, 0, 0}, {20, 2, 95, 1, 0}, {8, 2, 92, 15, 4}};
    form->Action("MapAnalysis1")->trigger();
    auto* window = form->AnalysisForm();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // Only units with start locations give rows, so there are two.
    ASSERT_EQ(window->TbPlayers()->rowCount(), 2);
    EXPECT_EQ(window->TbPlayers()->item(0, 2)->text().toStdString(),
              "5 steps to (8,2), 10000 gold");
    EXPECT_EQ(window->LbVerdicts()->text().split('\n').first().toStdString(),
              "nearest gold: 5 to 9 steps, player 2 is furthest");

    const QImage before = form->View()->grab().toImage();
    const QRect row1 = window->TbPlayers()->visualItemRect(window->TbPlayers()->item(1, 0));
    QTest::mouseClick(window->TbPlayers()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      row1.center());
    // The heat map holds one value per cell, row by row. Index 2 × 128 + 17 is cell (17,2), three
    // steps from player 2's start at (20,2).
    ASSERT_EQ(form->LandHeat().size(), 128u * 128u);
    EXPECT_EQ(form->LandHeat()[2 * 128 + 17], 3) << "player 2's steps";
    EXPECT_NE(form->View()->grab().toImage(), before) << "drawn over the map";
    // Clicking the same row a second time removes the overlay and gives back the picture from
    // before.
    QTest::mouseClick(window->TbPlayers()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      row1.center());
    EXPECT_TRUE(form->LandHeat().empty()) << "a second click takes it away";
    EXPECT_EQ(form->View()->grab().toImage(), before);
}

// Eight players fit without a scroll bar and every heading shows whole; the window goes where
// it hides least of the map.
TEST_F(PropertyDialogsTest, MapAnalysisIsSizedToItsRowsAndPlacedBesideTheMap) {
    Map().Units.clear();
    // Eight start locations go on row 4 at x = 4 + 14p, from 4 up to 102.
    for (int p = 0; p < 8; ++p)
        Map().Units.push_back(
            {static_cast<std::uint16_t>(4 + 14 * p), 4, 94, static_cast<std::uint8_t>(p), 0});
    form->Action("MapAnalysis1")->trigger();
    QTableWidget* table = form->AnalysisForm()->TbPlayers();
    QApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 8);
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    const int last = table->columnCount() - 1;
    // The last column must be at least as wide as its heading needs, so the heading is not cut
    // off.
    EXPECT_GE(table->columnWidth(last), table->horizontalHeader()->sectionSizeHint(last));
    // The map view's rectangle is taken in screen coordinates, the same frame as the window
    // position it is compared with.
    const QRect view(form->View()->mapToGlobal(QPoint(0, 0)), form->View()->size());
    EXPECT_EQ(form->AnalysisForm()->pos(),
              BesidePlace(view, form->AnalysisForm()->frameGeometry().size(),
                          form->screen()->availableGeometry()));
}

TEST(ToolWindowPlaceTest, BesideTheMapWhereItHidesLeast) {
    const QRect map(100, 100, 400, 300), screen(0, 0, 1000, 800);
    // The map spans x 100 to 500 and y 100 to 400. In the first case, a 300 × 200 window fits to
    // its right at (500,100). In the second, the area is 600 wide: the right side would end at 800
    // and the left side start at -200, so the window goes below at (100,400). In the third, 500
    // wide at x 100 would end at 600, past 550, so it moves to 550 - 500 = 50.
    struct TCase {
        QSize size;
        QRect area;
        QPoint at;
    } const cases[] = {
        {{300, 200}, screen, {500, 100}},           // right of it
        {{300, 200}, {0, 0, 600, 800}, {100, 400}}, // no room right or left: below
        {{500, 200}, {0, 0, 550, 800}, {50, 400}},  // below, moved onto the screen
        {{700, 500}, {0, 0, 700, 500}, {0, 0}},     // covers it whatever: the first place
    };
    // The streamed sizes identify a failing case, because the cases differ in window and area
    // widths.
    for (const TCase& c : cases)
        EXPECT_EQ(BesidePlace(map, c.size, c.area), c.at)
            << c.size.width() << "x" << c.area.width();
}

} // namespace
} // namespace tarnwick
