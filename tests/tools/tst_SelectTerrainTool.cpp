// The terrain selection tool through the mouse: a drag beside a small map selects only the map.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, TerrainSelectionStartedBesideASmallMapStaysOnIt) {
    // A 32 by 32 map, so every tile column or row from 32 on lies beside it, inside the larger
    // view.
    doc.NewMap(32, 0);
    view.width = view.height = 64 * 32;
    editor.Tools().ChooseSelectTerrainTool();
    // The first drag runs from tile (40, 5) to (45, 10), wholly right of the map, so it selects
    // nothing and Copy leaves the clipboard empty.
    editor.Tools().MouseDown(TMouseButton::Left, Px(40), Px(5), false, false);
    editor.Tools().MouseMove(Px(45), Px(10), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(45), Px(10), false, false);
    EXPECT_FALSE(editor.Terrain().Selection()) << "nothing of the map was dragged over";
    editor.Terrain().Copy();
    EXPECT_EQ(editor.Terrain().Clipboard(), nullptr);
    // The second drag goes up and left, from (40, 50) to (30, 28), and is clamped to the map:
    // columns 30 to 32 and rows 28 to 32, with Right and Bottom exclusive, so the copy is 32 - 30
    // = 2 wide.
    editor.Tools().MouseDown(TMouseButton::Left, Px(40), Px(50), false, false);
    editor.Tools().MouseMove(Px(30), Px(28), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(30), Px(28), false, false);
    ASSERT_TRUE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Selection()->Left, 30);
    EXPECT_EQ(editor.Terrain().Selection()->Right, 32);
    EXPECT_EQ(editor.Terrain().Selection()->Top, 28);
    EXPECT_EQ(editor.Terrain().Selection()->Bottom, 32);
    editor.Terrain().Copy();
    ASSERT_NE(editor.Terrain().Clipboard(), nullptr);
    EXPECT_EQ(editor.Terrain().Clipboard()->Width(), 2);
}

} // namespace
} // namespace tarnwick
