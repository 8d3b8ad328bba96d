// Tools > Symmetry as the user reaches it: the kept choice at start, a click on the map painting
// the pointer's cell and its image as one step of Edit > Undo, the choice kept at exit.

#include "editor/MapEditor.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "platform/IniFile.h"
#include "scenario/MapData.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwick {
namespace {

// Start writes tarnwick.ini with the given symmetry value before building the form, so the form
// reads that value when it starts.
class SymmetryMenuTest : public ::testing::Test {
protected:
    testing::TTempDir config;
    testing::TFakeUserDialogs dialogs;
    SymmetryMenuTest() { setenv("TARNWICK_CONFIG_DIR", config.Path().c_str(), 1); }
    std::unique_ptr<TMapEdForm> Start(const std::string& symmetry) {
        std::ofstream(config.Path() / "tarnwick.ini") << "[editing]\nsymmetry=" << symmetry << "\n";
        auto form =
            std::make_unique<TMapEdForm>(dialogs, TStartOptions{testing::GameDir().string(), ""});
        form->show();
        QApplication::processEvents();
        return form;
    }
};

// "spiral" is not a known value and falls back to None. SymmetryKey maps the expected value back
// to the action name, so the check finds the menu item that should be ticked.
TEST_F(SymmetryMenuTest, TheKeptChoiceIsCheckedAndAnUnknownOneMeansNone) {
    const std::pair<const char*, TSymmetry> cases[] = {{"rotate180", TSymmetry::Rotate180},
                                                       {"spiral", TSymmetry::None}};
    for (const auto& [kept, symmetry] : cases) {
        auto form = Start(kept);
        ASSERT_TRUE(form->Initialised());
        EXPECT_EQ(form->Editor()->Symmetry, symmetry) << kept;
        EXPECT_TRUE(form->Action(QString("Symmetry_") + SymmetryKey(symmetry))->isChecked())
            << kept;
    }
}

TEST_F(SymmetryMenuTest, AClickPaintsTheImageTooAndUndoTakesBoth) {
    auto form = Start("none");
    ASSERT_TRUE(form->Initialised());
    TMapData& map = *form->Map();
    // The left–right image of column 2 is column Width − 1 − 2; on a 64-wide map that is column
    // 61. Its tile is saved so the test can check that Undo restores it exactly.
    const int mirrorX = map.Width() - 1 - 2;
    const std::uint16_t before = map.getMTXM(static_cast<std::uint16_t>(mirrorX), 3);
    form->Action("Symmetry_leftright")->trigger();
    form->Action("Water1")->trigger();
    QTest::mouseClick(form->View(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(2 * 32 + 16, 3 * 32 + 16));
    // Masking with 0xFFF0 drops the low four bits, which can differ within one tile type.
    EXPECT_EQ(map.getMTXM(2, 3) & 0xFFF0, kTileLightWater);
    EXPECT_EQ(map.getMTXM(static_cast<std::uint16_t>(mirrorX), 3) & 0xFFF0, kTileLightWater);
    // A single Undo must restore the image cell as well, so the click and its mirror form one
    // step.
    form->Action("Undo1")->trigger();
    EXPECT_EQ(map.getMTXM(static_cast<std::uint16_t>(mirrorX), 3), before);
    // Closing the form writes the symmetry choice back to tarnwick.ini, which is then read again.
    form->close();
    const TIniFile written(config.Path() / "tarnwick.ini");
    EXPECT_EQ(written.ReadString("editing", "symmetry", ""), "leftright");
}

} // namespace
} // namespace tarnwick
