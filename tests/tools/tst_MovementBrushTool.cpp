// The movement brush through the mouse: the right button picks a value up and paints nothing,
// a click paints it and removes the units it makes illegal.

#include "editor/MapEditor.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, RightButtonPicksTheMovementValueAndAClickPaintsIt) {
    Add(0, 20, 20);
    doc->setSQM(5, 5, 0x0240);
    const auto movement = doc->SqmLayer();
    editor.Document().Reset();
    editor.Tools().ChooseMovementTool();
    editor.Tools().MouseDown(TMouseButton::Right, Px(5), Px(5), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(5), Px(5), false, false);
    EXPECT_EQ(editor.Tools().MovementBrush(), 0x0240) << "the right button picks the value up";
    EXPECT_EQ(doc->SqmLayer(), movement) << "picking up paints nothing";
    EXPECT_FALSE(editor.History().CanUndo());
    Click(20, 20);
    EXPECT_EQ(doc->getSQM(20, 20), 0x0240);
    EXPECT_TRUE(doc->Units.empty()) << "a footman cannot stand on water";
    EXPECT_EQ(doc->getMTXM(20, 20) >> 4, 5) << "the tile stays";
}

} // namespace
} // namespace tarnwick
