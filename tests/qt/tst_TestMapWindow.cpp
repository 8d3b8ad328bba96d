// Tools > Test Map as the user reaches it: F5 with no command opens Options > Test Map, whose
// Test button hands the open scenario to the command and keeps it for the next F5; the
// scenario's mark stays.

#include "dialogs/TestMapOptions.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"
#include "support/CopyingCommand.h"
#include "support/EditorWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tarnwick {
namespace {

class TestMapWindowTest : public testing::TEditorWindowTest {};

TEST_F(TestMapWindowTest, F5WithoutACommandOpensTheWindowWhoseTestRunsIt) {
    ASSERT_TRUE(form->Initialised());
    form->Map()->Units.push_back({2, 2, 94, 0, 0});
    form->Map()->OWNR[0] = kControllerHuman;
    form->Action("Grass1")->trigger(); // a change: the scenario is modified
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    ASSERT_TRUE(form->windowTitle().contains("[*"));
    const std::filesystem::path received = config.Path() / "received.pud";
    const testing::TCopyingCommand copying(config.Path());
    const std::string command = copying.Line(received);
    testing::WithDialog<TTestMapForm>(*form, "TestMap1", [&](TTestMapForm& dialog) {
        EXPECT_FALSE(dialog.BtTest()->isEnabled());
        dialog.EdCommand()->setText(QString::fromStdString(command));
        dialog.BtTest()->click();
        dialog.accept();
    });
    ASSERT_TRUE(copying.WaitForCopy())
        << (dialogs.messages.empty() ? "" : dialogs.messages.back().text);
    EXPECT_TRUE(form->windowTitle().contains("[*"));
    // The command is kept: the next F5 runs it without a window.
    std::filesystem::remove(received);
    form->activateWindow(); // active again after the dialog
    QApplication::processEvents();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(copying.WaitForCopy());
    EXPECT_TRUE(std::filesystem::exists(received));
}

} // namespace
} // namespace tarnwick
