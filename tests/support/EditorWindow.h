#pragma once

#include "editor/ui/MapEdMain.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace tarnwick::testing {

// Triggers the window's menu item `item` and works the modal dialog of type TForm it opens.
template <typename TForm>
void WithDialog(TMapEdForm& form, const char* item, const std::function<void(TForm&)>& work) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << item;
        seen = true;
        work(*dialog);
    });
    form.Action(item)->trigger();
    EXPECT_TRUE(seen) << item;
}

// The main window on the demo data with scripted dialogs, shown and past its start-up (with
// the settings of $TARNWICK_CONFIG_DIR).
inline std::unique_ptr<TMapEdForm> StartEditorWindow(TFakeUserDialogs& dialogs) {
    auto form = std::make_unique<TMapEdForm>(dialogs, TStartOptions{GameDir().string(), ""});
    form->show();
    QApplication::processEvents();
    return form;
}

// The same with settings of its own.
class TEditorWindowTest : public ::testing::Test {
protected:
    TTempDir config;
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;

    TEditorWindowTest() {
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        form = StartEditorWindow(dialogs);
    }
};

} // namespace tarnwick::testing
