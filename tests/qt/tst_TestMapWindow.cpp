// Tools > Test Map as the user reaches it: F5 with no command opens Options > Test Map, whose
// Test button hands the open scenario to the command and keeps it for the next F5; the
// scenario's mark stays.

#include "dialogs/TestMapOptions.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"
#include "support/EditorWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <thread>

namespace tarnwick {
namespace {

bool Appears(const std::filesystem::path& file) {
    for (int k = 0; k < 3000 && !std::filesystem::exists(file); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(file);
}

class TestMapWindowTest : public testing::TEditorWindowTest {};

TEST_F(TestMapWindowTest, F5WithoutACommandOpensTheWindowWhoseTestRunsIt) {
    ASSERT_TRUE(form->Initialised());
    form->Map()->Units.push_back({2, 2, 94, 0, 0});
    form->Map()->OWNR[0] = kControllerHuman;
    form->Action("Grass1")->trigger(); // a change: the scenario is modified
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    ASSERT_TRUE(form->windowTitle().contains("[*"));
    const std::filesystem::path received = config.Path() / "received.pud";
    const std::string command =
        R"(/bin/sh -c "cp \"\$1\" \"\$2.part\" && mv \"\$2.part\" \"\$2\"" sh %f ")" +
        received.string() + "\"";
    testing::WithDialog<TTestMapForm>(*form, "TestMap1", [&](TTestMapForm& dialog) {
        EXPECT_FALSE(dialog.BtTest()->isEnabled());
        dialog.EdCommand()->setText(QString::fromStdString(command));
        dialog.BtTest()->click();
        dialog.accept();
    });
    ASSERT_TRUE(Appears(received))
        << (dialogs.messages.empty() ? "" : dialogs.messages.back().text);
    EXPECT_TRUE(form->windowTitle().contains("[*"));
    // The command is kept: the next F5 runs it without a window.
    std::filesystem::remove(received);
    form->activateWindow(); // active again after the dialog
    QApplication::processEvents();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(Appears(received));
}

} // namespace
} // namespace tarnwick
