// The terrain brush through the mouse: strokes remove exactly the units they make illegal and
// undo brings them back; the custom brush places the picked tile as picked.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, PaintingDeletesUnitsItMakesIllegalAndUndoBringsThemBack) {
    Add(0, 10, 10);
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    editor.Tools().ChooseTerrain(0x10);
    Click(10, 10);
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 1);
    EXPECT_TRUE(doc->Units.empty()) << "a footman cannot stand in water";
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.History().Caption(), "&Undo Editing Terrain");
    editor.Document().Undo();
    EXPECT_EQ(doc->MtxmLayer(), before);
    EXPECT_EQ(doc->Units.size(), 1u);
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_EQ(editor.History().Caption(), "&Undo");
}

TEST_F(MapEditorTest, PaintingDeletesOnlyTheUnitsItMadeIllegal) {
    view.width = view.height = 64 * 32; // no auto-scroll
    Add(0, 10, 10);
    Add(0, 20, 20);
    Select({0, 1});
    editor.Tools().ChooseTerrain(0x10);       // deselects
    doc->Units[1].owner |= kOwnerSelectedBit; // selected again, as after an undo
    Click(10, 10);
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 20);
    EXPECT_TRUE(doc->Units[0].Selected()) << "the other unit keeps its selection";
    Click(40, 40);
    EXPECT_EQ(doc->Units.size(), 1u) << "a stroke far away deletes nothing";
    // The movement brush too.
    editor.Tools().ChooseMovementTool();
    editor.Tools().SetMovementBrush(0x0040);
    Add(0, 30, 30);
    Click(45, 45);
    EXPECT_EQ(doc->Units.size(), 2u);
    Click(30, 30);
    EXPECT_EQ(doc->Units.size(), 1u);
}

TEST_F(MapEditorTest, CustomBrushPlacesThePickedTile) {
    editor.Tools().ChooseCustomTile(0x0843); // a human wall connected north and south, variant 3
    Click(10, 10);
    EXPECT_EQ(doc->getMTXM(10, 10), 0x0843) << "placed exactly as picked";
}

} // namespace
} // namespace tarnwick
