#pragma once

#include "editor/ui/MapEdMain.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tarnwick::testing {

// The main window started on the demo data with settings of its own and scripted dialogs, shown
// and past its start-up.
class TEditorWindowTest : public ::testing::Test {
protected:
    TTempDir config;
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapEdForm> form;

    TEditorWindowTest() {
        setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1);
        form = std::make_unique<TMapEdForm>(dialogs, TStartOptions{GameDir().string(), ""});
        form->show();
        QApplication::processEvents();
    }
};

} // namespace tarnwick::testing
