// Selecting, copying and pasting terrain with the mouse, the paste anchor, and filling.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, TerrainSelectionCopyPasteAndFill) {
    view.width = view.height = 64 * 32; // no auto-scroll
    doc->PlaceTile(5, 5, 0x10, 0);
    editor.Tools().ChooseSelectTerrainTool();
    editor.Tools().MouseDown(TMouseButton::Left, Px(6), Px(6), false, false);
    editor.Tools().MouseMove(Px(4), Px(4), false,
                             false); // dragged up and left: still includes the start
    editor.Tools().MouseUp(TMouseButton::Left, Px(4), Px(4), false, false);
    ASSERT_TRUE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Selection()->Left, 4);
    EXPECT_EQ(editor.Terrain().Selection()->Right, 7);
    editor.Terrain().Copy();
    ASSERT_NE(editor.Terrain().Clipboard(), nullptr);
    EXPECT_EQ(editor.Terrain().Clipboard()->Width(), 3);

    Add(0, 31, 31); // a footman where the pond will land
    editor.Tools().ChoosePasteTerrainTool();
    editor.Tools().MouseMove(Px(30), Px(30), false, false);
    ASSERT_TRUE(editor.Tools().PasteOutline());
    EXPECT_EQ(editor.Tools().PasteOutline()->Left, 30);
    editor.Tools().MouseDown(TMouseButton::Left, Px(30), Px(30), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(30), Px(30), false, false);
    EXPECT_EQ(doc->getMTXM(31, 31), doc->getMTXM(5, 5));
    EXPECT_TRUE(doc->Units.empty()) << "the footman stood where water came";
    EXPECT_EQ(editor.History().Caption(), "&Undo Pasting Terrain");
    // The right button moves the anchor: 2 puts the outline's top-right corner at the pointer.
    editor.Tools().MouseDown(TMouseButton::Right, Px(40), Px(10), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(40), Px(10), false, false);
    EXPECT_EQ(editor.Tools().PasteOutline()->Right, 41);

    editor.Terrain().SelectAll();
    EXPECT_EQ(editor.Terrain().Selection()->Right, 64);
    editor.Tools().ChooseTerrain(0x70);
    editor.Terrain().AdjustEdges = false;
    editor.Terrain().Fill();
    EXPECT_EQ(doc->getMTXM(63, 0) >> 4, 7);
    EXPECT_EQ(editor.History().Caption(), "&Undo Filling Terrain");
    editor.Terrain().ClearSelection();
    EXPECT_FALSE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Clipboard(), nullptr);
}

} // namespace
} // namespace tarnwick
