// Unsaved work after the editor ended without saving, as the user meets it: the recovery copy
// written while painting, the "Recover Unsaved Work" window at the next start, SIGTERM, and a
// clean Save or Exit that leave no copy behind.

#include "dialogs/RecoverWork.h"
#include "editor/MapEditor.h"
#include "editor/Recovery.h"
#include "editor/ui/AutoSaver.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"
#include "scenario/ui/ScenarioPropertiesForms.h"
#include "support/EditorWindow.h"
#include "support/FakeUserDialogs.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class RecoverWorkTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    testing::TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;
    const fs::path recovery = config.Path() / "recovery";
    const std::string file = (config.Path() / "forest.pud").string();

    RecoverWorkTest() {
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        std::ofstream(config.Path() / "tarnwick.ini") << "[autosave]\ninterval=2\n";
    }
    void Start() {
        form = testing::StartEditorWindow(dialogs);
        ASSERT_TRUE(form->Initialised());
    }
    void PaintWater(int x, int y) {
        form->ToolButton(12)->click();
        QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x * 32 + 16, y * 32 + 16));
    }
    bool WaitForCopy() {
        for (int i = 0; i < 100 && !form->AutoSaver()->Writer().Exists(); ++i)
            QTest::qWait(100);
        return form->AutoSaver()->Writer().Exists();
    }
    std::size_t FilesInRecovery() {
        std::error_code error;
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(recovery, error), fs::directory_iterator()));
    }
    // Acts on the recovery window once it shows; notes the rows it showed.
    void WhenOffered(std::function<void(TRecoverWorkForm&)> act) {
        QTimer::singleShot(50, [this, act] {
            auto* window = qobject_cast<TRecoverWorkForm*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->AllPicturesArrived(); }, 20000));
            for (int i = 0; i < window->LbCopies()->count(); ++i)
                offered.push_back(window->LbCopies()->item(i)->text().toStdString());
            act(*window);
        });
    }
    void EndBySigterm() {
        ASSERT_EQ(::raise(SIGTERM), 0);
        for (int i = 0; i < 20 && form->isVisible(); ++i)
            QTest::qWait(50);
        EXPECT_FALSE(form->isVisible()) << "ended";
    }
    // Whether a copy in the recovery folder comes to hold `text` within ten seconds.
    bool WaitForCopyHolding(const std::string& text) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        return QTest::qWaitFor(
            [&] {
                std::error_code error;
                for (const auto& entry : fs::directory_iterator(recovery, error)) {
                    const std::vector<std::uint8_t> copy = testing::ReadAll(entry.path());
                    if (entry.path().extension() == ".pud" &&
                        std::search(copy.begin(), copy.end(), bytes.begin(), bytes.end()) !=
                            copy.end())
                        return true;
                }
                return false;
            },
            10000);
    }
    std::vector<std::string> offered;
};

// The copy follows the dialogs too: a new gold amount and a description reach it, and a killed
// editor's work comes back with both.
TEST_F(RecoverWorkTest, StartingConditionsAndMapPropertiesReachTheCopy) {
    Start();
    testing::WithDialog<TStartingConditionsForm>(*form, "StartingConditions1",
                                                 [](TStartingConditionsForm& dialog) {
                                                     dialog.Edit(1)->clear();
                                                     QTest::keyClicks(dialog.Edit(1), "4321");
                                                     dialog.BtOK()->click();
                                                 });
    ASSERT_TRUE(WaitForCopyHolding(std::string("SGLD\x20\0\0\0\xE1\x10", 10)))
        << "the new gold, player 1's";
    testing::WithDialog<TMapPropertiesForm>(*form, "MapProperties1",
                                            [](TMapPropertiesForm& dialog) {
                                                QTest::keyClicks(dialog.EdDesc(), "Islands");
                                                dialog.accept();
                                            });
    ASSERT_TRUE(WaitForCopyHolding(std::string("DESC\x20\0\0\0Islands", 15)));
    form.reset(); // ended without its clean exit, as a killed process

    WhenOffered([](TRecoverWorkForm& window) { window.BtOpen()->click(); });
    Start();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(form->Map()->SGLD[0], 4321);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(form->Map()->DESC.data())), "Islands");
    EXPECT_TRUE(form->Editor()->Modified());
}

TEST_F(RecoverWorkTest, WorkOfAKilledEditorComesBackUnderItsOwnName) {
    Start();
    form->Map()->Units.push_back({20, 20, 94, 0, 0}); // a start location, for the save checks
    ASSERT_TRUE(form->SaveFile(file));
    PaintWater(3, 2);
    ASSERT_TRUE(WaitForCopy()) << "written within the 2-second interval";
    form.reset(); // ended without its clean exit, as a killed process

    WhenOffered([](TRecoverWorkForm& window) {
        EXPECT_TRUE(window.BtOpen()->isDefault());
        window.BtOpen()->click();
    });
    Start();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].rfind(file + "\n", 0), 0u) << offered[0];
    EXPECT_EQ(form->Map()->getMTXM(3, 2) >> 4, 1) << "the painted water";
    EXPECT_EQ(form->FileName(), file);
    EXPECT_NE(form->windowTitle().toStdString().find("[* forest.pud]"), std::string::npos)
        << form->windowTitle().toStdString();

    dialogs.answers = {TModalResult::mrYes};
    ASSERT_TRUE(form->SaveCommand())
        << "Save writes the scenario's own file" << ::testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(dialogs.messages.back().text,
              "This work was recovered. Save it into \"" + file + "\"?");
    EXPECT_EQ(FilesInRecovery(), 0u);
    ASSERT_TRUE(form->LoadFile(file));
    EXPECT_EQ(form->Map()->getMTXM(3, 2) >> 4, 1);
}

TEST_F(RecoverWorkTest, ExitLeavesNoCopyAndSigtermLeavesOne) {
    Start();
    PaintWater(1, 1);
    ASSERT_TRUE(WaitForCopy());
    dialogs.answers = {TModalResult::mrNo}; // let the changes go
    ASSERT_TRUE(form->close());
    EXPECT_EQ(FilesInRecovery(), 0u);

    dialogs.messages.clear();
    Start();
    EndBySigterm(); // nothing to keep
    EXPECT_EQ(FilesInRecovery(), 0u);

    Start();
    PaintWater(2, 2); // no time for the interval: only the signal writes
    EndBySigterm();
    EXPECT_TRUE(dialogs.answers.empty() && dialogs.messages.empty()) << "without a question";
    const std::vector<TRecoveryCopy> left =
        AbandonedRecoveryCopies(recovery, [](const TRecoveryCopy&) { return false; });
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Original, "") << "unnamed";
}

TEST_F(RecoverWorkTest, RunningEditorsAreLeftAloneAndDamagedCopiesCanBeDiscarded) {
    // A process called like the editor that still runs, with a copy of its own.
    const fs::path editor = config.Path() / "tarnwick";
    fs::create_symlink("/bin/sleep", editor);
    QProcess running;
    running.start(QString::fromStdString(editor.string()), {"30"});
    ASSERT_TRUE(running.waitForStarted());
    TRecoveryWriter(recovery, running.processId()).WriteNow({1, 2, 3}, "/maps/busy.pud");
    TRecoveryWriter(recovery, 999999).WriteNow({'n', 'o', 'n', 'e'}, "/maps/broken.pud");

    WhenOffered([](TRecoverWorkForm& window) {
        EXPECT_FALSE(window.BtOpen()->isEnabled()) << "a damaged copy cannot be opened";
        window.BtDiscard()->click();
    });
    Start();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].rfind("/maps/broken.pud\n", 0), 0u);
    EXPECT_NE(offered[0].find("\nDamaged: "), std::string::npos) << offered[0];
    EXPECT_EQ(FilesInRecovery(), 2u) << "the running editor's copy and sidecar stay";
    running.kill();
    running.waitForFinished();
}

// A recovery folder that cannot be used is said at start and stays named in the Options menu.
TEST_F(RecoverWorkTest, AnUnusableRecoveryFolderIsSaidAtStartAndInOptions) {
    std::ofstream(recovery) << "not a folder";
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, 10000));
    EXPECT_EQ(dialogs.messages[0].text.rfind("Unsaved work cannot be kept for recovery: ", 0), 0u)
        << dialogs.messages[0].text;
    QAction* item = form->Action("RecoveryFolder1");
    ASSERT_TRUE(item->isVisible());
    item->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
} // namespace tarnwick
