// File > New Random Map as the user reaches it: the save question first, a preview that changes
// with "Another", a refusal that offers no OK, and OK opening the map unnamed as File > New does.

#include "dialogs/NewRandomMap.h"
#include "editor/ScenarioDocument.h"
#include "editor/ui/MapEdMain.h"
#include "scenario/MapData.h"
#include "support/EditorWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace tarnwick {
namespace {

class RandomMapWindowTest : public testing::TEditorWindowTest {};

TEST_F(RandomMapWindowTest, AnotherChangesThePreviewAndOkOpensTheMapUnnamed) {
    ASSERT_TRUE(form->Initialised());
    std::uint32_t seed = 0;
    testing::WithDialog<TNewRandomMapForm>(*form, "NewRandomMap1", [&](TNewRandomMapForm& dialog) {
        const QImage first = dialog.LbPreview()->pixmap().toImage();
        EXPECT_FALSE(first.isNull());
        EXPECT_TRUE(dialog.LbVerdicts()->text().contains("nearest gold:"));
        dialog.BtAnother()->click();
        EXPECT_NE(dialog.LbPreview()->pixmap().toImage(), first);
        dialog.SePlayers()->setValue(8);
        dialog.CbSize()->setCurrentIndex(0); // 32 x 32: too small for eight
        EXPECT_FALSE(dialog.BtOk()->isEnabled());
        EXPECT_TRUE(dialog.LbVerdicts()->text().contains("eight players need"));
        dialog.CbSize()->setCurrentIndex(1);
        dialog.SePlayers()->setValue(4);
        ASSERT_TRUE(dialog.BtOk()->isEnabled());
        seed = dialog.Options().Seed;
        dialog.BtOk()->click();
    });
    EXPECT_EQ(form->Document()->FileName(), "");
    EXPECT_FALSE(form->Document()->Modified());
    int starts = 0;
    for (const TPudUnit& unit : form->Map()->Units)
        starts += unit.type == 94 || unit.type == 95 ? 1 : 0;
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(form->RandomMapForm()->Options().Seed, seed);
}

} // namespace
} // namespace tarnwick
