// Running plug-ins from the editor as a map maker does: Debug > For PlugIn Authors > Use a
// PlugIn..., the run dialog's states and texts, and plug-ins that misbehave.
#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "editor/UndoHistory.h"
#include "platform/BinaryFile.h"
#include "plugins/TarnwickInterface.h"
#include "plugins/ui/ConfigurePlugIns.h"
#include "plugins/ui/RunPlugIn.h"
#include "plugins/ui/TarnwickPlugIn.h"
#include "scenario/MapData.h"
#include "support/EditorWindow.h"
#include "support/Files.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnwick {
namespace {

// Each fixture sets TARNWICK_PLUGIN_BLOCK to its own name before any plug-in runs. The destructor
// removes the block of that name and clears both variables, so a hostile mode set by one test does
// not carry into the next one.
class PlugInRunTest : public testing::TEditorWindowTest {
protected:
    // The leading slash makes this a POSIX shared-memory object name. The same string goes to the
    // editor through the environment and to shm_open and shm_unlink in the tests, which is how a
    // test can look at or check the editor's block.
    std::string block = testing::UniqueName("/tarnwick-test-run-");

    // The overwrite flag 1 replaces any name an earlier fixture left in the environment.
    PlugInRunTest() { setenv("TARNWICK_PLUGIN_BLOCK", block.c_str(), 1); }
    // The result of shm_unlink is ignored because the block is normally gone already: several
    // tests expect the editor to have removed it.
    ~PlugInRunTest() override {
        shm_unlink(block.c_str());
        unsetenv("TARNWICK_PLUGIN_BLOCK");
        // The tests that set TARNWICK_HOSTILE_MODE do not unset it themselves, so this line is
        // what keeps the mode from reaching later tests.
        unsetenv("TARNWICK_HOSTILE_MODE");
    }
    // This dereferences the form's map with no null check, so it is only usable once the form
    // holds a map; the tests assert Initialised() first.
    TMapData& Map() { return *form->Map(); }

    // While the next run dialog is up: waits until it shows "Close" (at most `seconds`), notes
    // the status and whether Close is shown, then presses Close.
    struct TSeen {
        // The dialog's status text at the moment the poll gave up waiting or found the button
        // panel shown.
        std::string status;
        // This is false when the deadline passed with the button panel still hidden.
        bool closeShown = false;
        bool closeWhole = false; // as high as it wants to be
        std::string title;
    };
    // A single record shared by the poll's lambda and the test body. A test that runs several
    // plug-ins must reset it itself, as the hostile loop does.
    TSeen seen;
    // Must be called before the call that opens the run dialog: RunPlugIn blocks in the dialog's
    // modal loop, and the timer only ticks from inside that loop. It polls every 20 ms and presses
    // Close once, then removes itself.
    void CloseWhenItOffersClose(int seconds = 5) {
        // The timer has no parent. The lambda stops it and hands it to deleteLater once it has
        // pressed Close.
        auto* poll = new QTimer;
        // The clock is held in a shared_ptr so that the lambda's copy keeps it alive after this
        // function has returned.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(poll, &QTimer::timeout, [this, poll, clock, seconds] {
            // activeModalWidget is the run form only while that dialog is the top modal window.
            // While a message box or nothing is modal, the cast gives null and the tick is
            // skipped.
            auto* run = qobject_cast<TRunPlugInForm*>(QApplication::activeModalWidget());
            if (run == nullptr)
                return;
            // The poll keeps waiting while the panel is hidden, until the deadline. After it, the
            // current state is recorded anyway. With seconds = 10 the limit is 10000 ms, so a
            // panel still hidden at 10020 ms is recorded with closeShown false.
            if (!run->ButtonPanel()->isVisible() && clock->elapsed() < seconds * 1000)
                return;
            seen.status = run->StatusText().toStdString();
            seen.closeShown = run->ButtonPanel()->isVisible();
            seen.title = run->windowTitle().toStdString();
            // True when the layout gives the button at least the height of its minimum size hint,
            // meaning it is not squashed.
            seen.closeWhole =
                run->CloseButton()->height() >= run->CloseButton()->minimumSizeHint().height();
            // The timer is stopped and released before the click because the click ends the modal
            // loop and hands control back to the test. A later tick must not find and close
            // another dialog.
            poll->stop();
            poll->deleteLater();
            run->CloseButton()->click();
        });
        poll->start(20);
    }
};

// The queued file answer is what the fake file dialog returns for "Select PlugIn", so triggering
// the menu item runs the fair-start program without any real dialog.
TEST_F(PlugInRunTest, UseAPlugInRunsTheChosenProgramAndTakesItsChanges) {
    ASSERT_TRUE(form->Initialised());
    // Player 0's gold serves as a marker: finding 4000 in player 5's slot afterwards shows the
    // program ran and its changes were taken.
    Map().SGLD[0] = 4000;
    dialogs.fileAnswers.push_back(std::string(TARNWICK_FAIR_START_PLUGIN));
    form->Action("UseaPlugIn1")->trigger();
    EXPECT_EQ(dialogs.fileTitles.back(), "Select PlugIn");
    EXPECT_EQ(Map().SGLD[5], 4000);
    EXPECT_TRUE(form->Editor()->Modified());
    // The Undo caption names the whole run as one history step.
    EXPECT_EQ(form->Editor()->History().Caption(), "&Undo PlugIn");

    // The mirror changes the terrain and the units; Undo takes both back.
    Map().PlaceTile(3, 3, 0x10, 0);
    // This unit is type 94 for player 0 at (10,12). The mirror is expected to add a copy owned by
    // player 1 at x = Width - 1 - 10; on a map 64 wide that is 53.
    Map().Units.push_back({10, 12, 94, 0, 0});
    // This is the mirror column of x = 3; for a width of 64 it is 60.
    const auto right = static_cast<std::uint16_t>(Map().Width() - 1 - 3);
    // The tile is read before the run so that Undo can be checked to give back exactly this value.
    const std::uint16_t before = Map().getMTXM(right, 3);
    ASSERT_TRUE(form->RunPlugIn(TARNWICK_MIRROR_PLUGIN));
    // The tile placed at (3,3) was 0x10, and shifting it right by four gives 1. The same group
    // showing up at the mirrored column means the terrain was copied.
    EXPECT_EQ(Map().getMTXM(right, 3) >> 4, 1) << "the mirrored water";
    ASSERT_EQ(Map().Units.size(), 2u) << "the mirrored start location";
    EXPECT_EQ(Map().Units[1].x, Map().Width() - 1 - 10);
    EXPECT_EQ(Map().Units[1].Player(), 1);
    // A single Undo restores both the tile and the unit list, so both kinds of change form one
    // step.
    form->Action("Undo1")->trigger();
    EXPECT_EQ(Map().getMTXM(right, 3), before);
    EXPECT_EQ(Map().Units.size(), 1u);
}

TEST_F(PlugInRunTest, AMissingProgramSaysSoAndWaitsForClose) {
    ASSERT_TRUE(form->Initialised());
    const auto desc = Map().DESC;
    // This is armed before RunPlugIn because that call does not return until Close is pressed.
    CloseWhenItOffersClose();
    bool timerRan = true;
    // The hook runs when the fake dialogs are asked to show a message. It notes whether the run
    // form's child timer named "Timer" is still active at that moment; a missing run form counts
    // as active.
    dialogs.onMessage = [&](const std::string&) {
        auto* run = qobject_cast<TRunPlugInForm*>(QApplication::activeModalWidget());
        timerRan = run == nullptr || run->findChild<QTimer*>("Timer")->isActive();
    };
    EXPECT_FALSE(form->RunPlugIn("/no/such/plug-in"));
    EXPECT_FALSE(timerRan) << "the no-answer timer stops before the error box";
    EXPECT_TRUE(seen.closeWhole) << "Close is not squashed";
    // "plug-in" is the last part of "/no/such/plug-in", so the title is built from the file name
    // alone.
    EXPECT_EQ(seen.title, "PlugIn plug-in") << "the file name without its folder";
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              "Cannot load PlugIn. Please go to Configure in the PlugIn menu and see if the PlugIn "
              "path is correctly set.");
    EXPECT_FALSE(form->Editor()->Modified());
    EXPECT_EQ(Map().DESC, desc);
    // shm_unlink fails when no object of that name exists. A nonzero result therefore shows that
    // the editor removed its block after the failed run.
    EXPECT_NE(shm_unlink(block.c_str()), 0) << "the block was released";
}

// One hostile run: mode is written to TARNWICK_HOSTILE_MODE before starting the hostile program.
struct THostileCase {
    const char* mode;
    const char* status;  // what the dialog shows when the test presses Close ("" none)
    const char* message; // the last message shown ("" none)
};

TEST_F(PlugInRunTest, MisbehavingPlugInsLeaveTheScenarioAsItWas) {
    ASSERT_TRUE(form->Initialised());
    // Only the two crash cases leave the dialog waiting for Close with an exit status or signal in
    // its status. The other cases must make RunPlugIn return by themselves, through a message box
    // or silently.
    const THostileCase cases[] = {
        {"garbage", "",
         "An error occured: The PlugIn put tile number 65535 at (0,0); tile numbers go up to "
         "2527."},
        {"crash-after-start",
         "Error: The PlugIn ended without handing the scenario back (signal SIGABRT, Aborted).",
         ""},
        {"crash-before-start",
         "Error: The PlugIn ended without handing the scenario back (exit status 3).", ""},
        {"shrink", "",
         "The PlugIn changed the size of the exchange block. Its changes were not taken."},
        {"wrong-endpoint", "", ""},
        {"discard", "", ""},
    };
    // All the cases run on the same form, one after the other, so each pass resets the state it
    // checks.
    for (const THostileCase& c : cases) {
        setenv("TARNWICK_HOSTILE_MODE", c.mode, 1);
        // Clearing the messages makes back() and empty() refer to this case only.
        dialogs.messages.clear();
        const auto desc = Map().DESC;
        // The whole tile layer is copied, not a few tiles, so a change anywhere is caught.
        const auto tiles = Map().MtxmLayer();
        // The reset makes a case without a Close wait compare against an empty status rather than
        // the previous case's status.
        seen = {};
        // Only cases that expect a status arm the poll. Otherwise a dialog that closes by itself
        // would leave the poll running into the next case.
        if (*c.status != '\0')
            CloseWhenItOffersClose();
        EXPECT_FALSE(form->RunPlugIn(TARNWICK_HOSTILE_PLUGIN)) << c.mode;
        EXPECT_EQ(seen.status, c.status) << c.mode;
        if (*c.message != '\0') {
            ASSERT_FALSE(dialogs.messages.empty()) << c.mode;
            EXPECT_EQ(dialogs.messages.back().text, c.message) << c.mode;
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << c.mode;
        }
        // Whatever way the plug-in failed, the description, the tiles and the modified flag must
        // be as they were before the run.
        EXPECT_EQ(Map().DESC, desc) << c.mode;
        EXPECT_EQ(Map().MtxmLayer(), tiles) << c.mode;
        EXPECT_FALSE(form->Editor()->Modified()) << c.mode;
    }
}

// Another copy started by hand and another user's message during a run are refused: only the
// program the editor started hands back. A plug-in that hangs after opening can be closed.
TEST_F(PlugInRunTest, OnlyTheStartedProgramMayHandBackAndAHangingOneCanBeClosed) {
    ASSERT_TRUE(form->Initialised());
    // In this mode the program opens the block and then never hands back, so the run stays open
    // until Close.
    setenv("TARNWICK_HOSTILE_MODE", "hang-after-open", 1);
    const auto desc = Map().DESC;
    // This holds the pids of the forked children so they can be reaped with waitpid.
    std::vector<pid_t> intruders; // collected after the run: the window must keep answering
    // After 1500 ms the lambda fires inside the run dialog's modal loop, when the hanging program
    // has had time to open the block.
    QTimer::singleShot(1500, [&] {
        // The block's first four bytes, read as a 32-bit value with GetU32, are the endpoint that
        // SendPlugInMessage takes.
        const int fd = shm_open(block.c_str(), O_RDONLY, 0);
        std::uint8_t bytes[4] = {};
        ASSERT_EQ(pread(fd, bytes, 4, 0), 4);
        close(fd);
        const std::uint32_t endpoint = GetU32(bytes);
        // In the child branch the hostile program is started by hand in "garbage" mode, outside
        // the editor. _exit(9) is reached only if execl fails, and it skips the exit handlers
        // inherited from the test process.
        if (const pid_t copy = fork(); copy == 0) { // a second copy, "garbage" changes the map
            setenv("TARNWICK_HOSTILE_MODE", "garbage", 1);
            execl(TARNWICK_HOSTILE_PLUGIN, TARNWICK_HOSTILE_PLUGIN, "-TarnwickPlugIn", nullptr);
            _exit(9);
        } else {
            intruders.push_back(copy);
        }
        // Only root can setuid to another uid, so the second intruder is tried only when the tests
        // run as root.
        if (geteuid() == 0) { // another user on the machine
            if (const pid_t stranger = fork(); stranger == 0) {
                if (setuid(65534) != 0)
                    _exit(9);
                SendPlugInMessage(endpoint, {WM_PLUGINCLOSED, 1, 0});
                _exit(0);
            } else {
                intruders.push_back(stranger);
            }
        }
    });
    // The wait allows 10 s because the plug-in never hands back, and the dialog must still come to
    // offer Close.
    CloseWhenItOffersClose(10);
    EXPECT_FALSE(form->RunPlugIn(TARNWICK_HOSTILE_PLUGIN));
    // A non-empty list shows that the single-shot timer fired during the run.
    EXPECT_FALSE(intruders.empty());
    // Reaping the children leaves no zombie processes behind the test.
    for (pid_t pid : intruders)
        waitpid(pid, nullptr, 0);
    EXPECT_EQ(seen.status, "Plugin started") << "the intruders' messages were not taken";
    EXPECT_TRUE(seen.closeShown);
    EXPECT_EQ(Map().DESC, desc);
    EXPECT_FALSE(form->Editor()->Modified());
}

TEST_F(PlugInRunTest, APlugInThatHandedBackMayFinishItsOwnWork) {
    ASSERT_TRUE(form->Initialised());
    const auto file = config.Path() / "after.txt";
    // In this mode the program hands back first and then writes the file named in
    // TARNWICK_HOSTILE_FILE.
    setenv("TARNWICK_HOSTILE_MODE", "write-after-close", 1);
    setenv("TARNWICK_HOSTILE_FILE", file.c_str(), 1);
    EXPECT_TRUE(form->RunPlugIn(TARNWICK_HOSTILE_PLUGIN));
    // The loop waits at most 100 × 30 ms, about 3 s, while processing events, and stops as soon as
    // the file appears.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(file); ++wait)
        QTest::qWait(30);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the plug-in was not stopped";
    // The destructor does not clear this variable, so the test removes it itself.
    unsetenv("TARNWICK_HOSTILE_FILE");
}

TEST_F(PlugInRunTest, APlugInThatFailsShowsHowItEndedAndWhatItWrote) {
    ASSERT_TRUE(form->Initialised());
    setenv("TARNWICK_HOSTILE_MODE", "complain", 1);
    std::string errors;
    auto* poll = new QTimer;
    // The lambda captures errors by reference, and errors outlives the run because RunPlugIn
    // returns only after the click.
    QObject::connect(poll, &QTimer::timeout, [&errors, poll] {
        if (auto* run = qobject_cast<TRunPlugInForm*>(QApplication::activeModalWidget());
            run != nullptr && run->ButtonPanel()->isVisible()) {
            // The label's text counts only while the label is shown. An empty string therefore
            // means no output was displayed.
            errors = run->ErrorLabel()->isVisible() ? run->ErrorLabel()->text().toStdString() : "";
            poll->stop();
            poll->deleteLater();
            run->CloseButton()->click();
        }
    });
    poll->start(20);
    EXPECT_FALSE(form->RunPlugIn(TARNWICK_HOSTILE_PLUGIN));
    // The label's heading line comes first, then the lines the plug-in wrote, in order.
    EXPECT_EQ(errors, "The PlugIn wrote:\nstarting\nlibtarnwick-missing.so: cannot open shared "
                      "object file");
}

TEST_F(PlugInRunTest, APlugInThatNeverAnswersGetsOneWarningAndCanBeAborted) {
    ASSERT_TRUE(form->Initialised());
    setenv("TARNWICK_HOSTILE_MODE", "silent", 1);
    CloseWhenItOffersClose(10);
    EXPECT_FALSE(form->RunPlugIn(TARNWICK_HOSTILE_PLUGIN));
    EXPECT_TRUE(seen.closeShown);
    EXPECT_EQ(seen.status, "Plugin loading - waiting for response");
    // Exactly one message: the warning is not repeated during the up to 10 s of waiting.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The PlugIn does not respond. You may continue waiting or "
                                        "hit the Close button to abort.");
    // Aborting with Close still releases the block, which is checked the same way as for a missing
    // program.
    EXPECT_NE(shm_unlink(block.c_str()), 0) << "the block was released";
}

TEST_F(PlugInRunTest, ASecondRunWhileTheFirstHoldsTheBlockIsRefused) {
    ASSERT_TRUE(form->Initialised());
    // A second interface in the test opens the block first, so the editor's own run finds it
    // taken.
    TTarnwickInterface other;
    other.OpenInterface(200000);
    CloseWhenItOffersClose();
    EXPECT_FALSE(form->RunPlugIn(TARNWICK_FAIR_START_PLUGIN));
    EXPECT_EQ(seen.status, "Error: PlugIn Interface already in use.");
    // Once the first holder closes the block, the same run succeeds, so the refusal lasts only
    // while the block is held.
    other.CloseInterface();
    EXPECT_TRUE(form->RunPlugIn(TARNWICK_FAIR_START_PLUGIN)) << "works once the first ended";
}

// The PlugIn's menu at the first start: Configure..., the two predefined entries and the
// plug-ins that come with the editor, which run from there.
TEST_F(PlugInRunTest, PlugInMenuListsTheConfiguredPlugInsAndRunsThem) {
    ASSERT_TRUE(form->Initialised());
    QMenu* menu = nullptr;
    // The menu is found by its caption, ampersand included, because the check compares the whole
    // text.
    for (QAction* top : form->menuBar()->actions())
        if (top->text() == "Plu&gIn's")
            menu = top->menu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> captions;
    for (QAction* item : menu->actions())
        captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Configure...", "-", "War2Unit", "UDTAed",
                                                  "Tarnwick Mirror", "Tarnwick Fair Start"}));
    // Player 0's lumber serves as a marker. Finding it in player 7's slot shows that the last
    // entry, Fair Start, ran.
    Map().SLBR[0] = 1234;
    menu->actions().back()->trigger();
    EXPECT_EQ(Map().SLBR[7], 1234) << "Fair Start ran from the menu";
}

TEST_F(PlugInRunTest, ConfigureAddsAPlugInThatTheMenuThenOffers) {
    ASSERT_TRUE(form->Initialised());
    // This answer is used by the "..." button inside the dialog, not by the menu item.
    dialogs.fileAnswers.push_back(std::string(TARNWICK_FAIR_START_PLUGIN));
    QTimer::singleShot(0, [this] {
        auto* config = qobject_cast<TConfigurePlugInsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->windowTitle().toStdString(), "Configure PlugIn's");
        EXPECT_EQ(config->ListBox()->currentRow(), 0) << "the first line is selected";
        EXPECT_TRUE(config->Field(0)->isReadOnly()) << "War2Unit's name is fixed";
        // The buttons are found by caption, so a change of caption or of its ampersand breaks the
        // test.
        for (QPushButton* button : config->findChildren<QPushButton*>())
            if (button->text() == "&New")
                button->click();
        EXPECT_EQ(config->Field(0)->text().toStdString(), "new 1");
        // Selecting all makes the typed name replace "new 1" instead of being appended to it.
        config->Field(0)->selectAll();
        QTest::keyClicks(config->Field(0), "Starter");
        EXPECT_EQ(config->ListBox()->currentItem()->text().toStdString(), "Starter")
            << "the line shows the name as typed";
        for (QPushButton* button : config->findChildren<QPushButton*>())
            if (button->text() == "...")
                button->click();
        EXPECT_EQ(dialogs.fileTitles.back(), "Locate the PlugIn");
        for (QPushButton* button : config->findChildren<QPushButton*>())
            if (button->text() == "&Close")
                button->click();
    });
    form->Action("Configure1")->trigger();
    // The file is read after the dialog has closed; the message names that moment as when it is
    // written.
    EXPECT_NE(testing::ReadText(config.Path() / "tarnwick.ini").find("Starter"), std::string::npos)
        << "written when the dialog closes";
    TPlugIn entry;
    ASSERT_TRUE(form->PlugIns().GetPlugIn("Starter", entry));
    EXPECT_EQ(entry.Path, TARNWICK_FAIR_START_PLUGIN);
    bool offered = false;
    for (QAction* top : form->menuBar()->actions())
        if (top->text() == "Plu&gIn's")
            for (QAction* item : top->menu()->actions())
                offered = offered || item->text() == "Starter";
    EXPECT_TRUE(offered);
}

// The dialog's edge cases: a clash keeps the entry being edited selected with the user's text,
// a predefined entry keeps its name but takes a path, Delete spares it and selects the line
// that takes the deleted one's place.
TEST_F(PlugInRunTest, ConfigureKeepsTheUsersTextAfterARefusedChange) {
    ASSERT_TRUE(form->Initialised());
    // This local vector hides the fixture's seen inside this test.
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        auto* config = qobject_cast<TConfigurePlugInsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(config, nullptr);
        // The helper returns null when no button has that caption, and the callers use the result
        // without checking it.
        auto button = [config](const char* text) {
            for (QPushButton* b : config->findChildren<QPushButton*>())
                if (b->text() == text)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        EXPECT_FALSE(button("&Delete")->isEnabled()) << "War2Unit is predefined";
        // The path goes into the predefined entry's field. Pressing New switches away from the
        // entry and commits it.
        config->Field(3)->setText("/opt/war2unit");
        button("&New")->click(); // commits War2Unit's path, adds "new 1"
        config->Field(0)->setText("udtaed");
        config->ListBox()->setCurrentRow(0); // refused: the name is taken
        seen.push_back(config->ListBox()->currentItem()->text().toStdString());
        seen.push_back(config->Field(0)->text().toStdString());
        // With a name that is not taken, the same row change is accepted, and the new entry at the
        // end of the list shows it.
        config->Field(0)->setText("Helper");
        config->ListBox()->setCurrentRow(0);
        seen.push_back(
            config->ListBox()->item(config->ListBox()->count() - 1)->text().toStdString());
        // Deleting the last row leaves the selection on the row before it, here Tarnwick Fair
        // Start.
        config->ListBox()->setCurrentRow(config->ListBox()->count() - 1);
        button("&Delete")->click();
        seen.push_back(config->ListBox()->currentItem()->text().toStdString());
        button("&Close")->click();
    });
    form->Action("Configure1")->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"new 1", "udtaed", "Helper", "Tarnwick Fair Start"}));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].text, "PlugIn with same name already exists.");
    TPlugIn entry;
    ASSERT_TRUE(form->PlugIns().GetPlugIn("War2Unit", entry));
    EXPECT_EQ(entry.Path, "/opt/war2unit");
    EXPECT_FALSE(form->PlugIns().GetPlugIn("Helper", entry)) << "deleted";
}

// The plug-in author's test window, reached through Debug > For PlugIn Authors.
TEST_F(PlugInRunTest, TheTestWindowOpensTheBlockAndShowsThePlugInsMessages) {
    ASSERT_TRUE(form->Initialised());
    const auto gold = Map().SGLD;
    // The two answers are used in order: the first Launch gets the missing program, the second
    // gets fair start.
    dialogs.fileAnswers.push_back(std::string("/no/such/plug-in"));
    dialogs.fileAnswers.push_back(std::string(TARNWICK_FAIR_START_PLUGIN));
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TTarnwickPlugInForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        seen.push_back(window->windowTitle().toStdString());
        window->OpenInterfaceClick();
        seen.push_back(window->windowTitle().toStdString());
        // The window already holds the block after its first Open, so this second Open produces
        // the "already in use" message.
        window->OpenInterfaceClick(); // the window itself still holds the block
        window->LaunchClick();        // a missing program
        window->LaunchClick();
        QElapsedTimer clock;
        clock.start();
        // The loop processes events for up to 5 s until the plug-in reports that it has closed the
        // connection.
        while (!window->StatusText().startsWith("Plugin closed") && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        seen.push_back(window->StatusText().toStdString());
        window->CloseInterfaceClick();
        seen.push_back(window->windowTitle().toStdString());
        window->close();
    });
    form->Action("BasicPlugInTest1")->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"Interface closed", "Interface opened and ready",
                                              "Plugin closed connection - changes saved",
                                              "Interface closed"}));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "PlugIn Interface already in use.");
    EXPECT_EQ(dialogs.messages[1].text, "Error launching /no/such/plug-in");
    // The status reads "changes saved", yet the map's gold is unchanged: this window does not
    // write back to the editor's map.
    EXPECT_EQ(Map().SGLD, gold) << "the test window takes nothing back";
}

} // namespace
} // namespace tarnwick
