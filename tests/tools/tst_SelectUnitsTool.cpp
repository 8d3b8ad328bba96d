// The select tool through the mouse: Shift toggles, a click on the ground deselects, a right
// click on a unit asks for its value.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, ShiftDragTogglesAndAClickOnGroundDeselects) {
    doc->LoadGfxFromMaindat(doc->MaindatFile(), 0);
    Add(0, 5, 5);
    Add(0, 20, 20);
    Select({0, 1});
    editor.Tools().ChooseSelectTool();
    editor.Tools().MouseDown(TMouseButton::Left, Px(5) - 20, Px(5) - 20, true, false);
    editor.Tools().MouseMove(Px(5) + 20, Px(5) + 20, true, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(5) + 20, Px(5) + 20, true, false);
    EXPECT_FALSE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    Click(40, 40);
    EXPECT_FALSE(doc->Units[1].Selected());
    EXPECT_EQ(editor.Status().SelectedCount(), 0);
    // A press and release without moving is a band of one pixel: the unit under it is chosen,
    // also at the first pixel of its picture.
    const TRect picture = editor.UnitPictureRect(doc->Units[0]);
    const int x = picture.Left - view.scrollX, y = picture.Top - view.scrollY; // view pixels
    editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
    EXPECT_TRUE(doc->Units[0].Selected());
}

TEST_F(MapEditorTest, RightClickOnAUnitAsksForItsValue) {
    Add(0, 3, 3);
    Add(kGoldMine, 10, 10, 15, 40);
    editor.Tools().MouseDown(TMouseButton::Right, Px(11), Px(11), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(11), Px(11), false, false);
    EXPECT_EQ(view.unitDialogs, std::vector<std::size_t>{1});
    EXPECT_TRUE(doc->Units[1].Selected());
    EXPECT_FALSE(doc->Units[0].Selected());
    editor.Tools().MouseDown(TMouseButton::Right, Px(30), Px(30), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(30), Px(30), false, false);
    EXPECT_EQ(view.unitDialogs.size(), 1u) << "a click on the ground asks nothing";
}

} // namespace
} // namespace tarnwick
