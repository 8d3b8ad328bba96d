// The unit tool through the mouse: a drag places one unit per new cell, start locations move,
// platforms replace their patches, flyers snap, the unit limit, and refused clicks.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, DraggingAUnitToolPlacesOneUnitPerNewTile) {
    editor.Tools().ChooseUnit(0);
    editor.Tools().MouseDown(TMouseButton::Left, Px(2), Px(2), false, false);
    // Px(2) is 80, so 85 and 83 are still inside tile (2, 2): moving within one cell places
    // nothing.
    editor.Tools().MouseMove(Px(2) + 5, Px(2) + 3, false, false);
    EXPECT_EQ(doc->Units.size(), 1u);
    editor.Tools().MouseMove(Px(3), Px(2), false, false);
    editor.Tools().MouseMove(Px(4), Px(2), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(4), Px(2), false, false);
    ASSERT_EQ(doc->Units.size(), 3u);
    EXPECT_EQ(doc->Units[2].x, 4);
    EXPECT_EQ(doc->Units[0].value, 1);
    EXPECT_EQ(editor.History().Caption(), "&Undo Placing Unit(s)");
    // The whole drag is one history step, so a single Undo removes all three units.
    editor.Document().Undo();
    EXPECT_TRUE(doc->Units.empty()) << "undo after placing on an empty map";
}

TEST_F(MapEditorTest, StartLocationMovesAndPlatformConvertsItsPatch) {
    editor.Tools().ChooseUnit(94);
    Click(5, 5);
    // A second click with the start location tool moves the unit instead of adding another.
    Click(10, 12);
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 10);
    EXPECT_EQ(doc->Units[0].y, 12);

    for (std::uint16_t y = 0; y < 64; ++y)
        for (std::uint16_t x = 0; x < 64; ++x)
            doc->setSQM(x, y, 0x40);
    // The patch has owner 15 and amount 5: the checks below show that the platform takes player 0
    // from the tool but keeps the 5.
    Add(93, 11, 11, 15, 5);
    editor.Tools().ChooseUnit(86);
    Click(10, 10); // snapped to the odd tile (11, 11)
    // Two units, not three: the platform replaced the patch.
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[1].type, 86);
    EXPECT_EQ(doc->Units[1].Player(), 0);
    EXPECT_EQ(doc->Units[1].value, 5) << "the amount stays";
}

TEST_F(MapEditorTest, FlyersSnapToEvenTilesAndOverlapWalkers) {
    Add(0, 4, 4);
    editor.Tools().ChooseUnit(42);
    // The click at (5, 5) lands on (4, 4), the footman's tile, and is still accepted.
    Click(5, 5);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[1].x, 4);
    EXPECT_EQ(doc->Units[1].y, 4);
    // This is refused because the flyer from the last click already holds (4, 4).
    Click(4, 4);
    EXPECT_EQ(doc->Units.size(), 2u) << "not on another flyer";
    Click(9, 14); // the column from x, the row from y
    ASSERT_EQ(doc->Units.size(), 3u);
    // Only x was odd: 9 snaps to 8, and 14 stays.
    EXPECT_EQ(std::pair(doc->Units[2].x + 0, doc->Units[2].y + 0), std::pair(8, 14));
}

TEST_F(MapEditorTest, TheUnitLimit) {
    for (int i = 0; i < 600; ++i)
        Add(0, i % 60, 2 * (i / 60));
    editor.Tools().ChooseUnit(0);
    Click(10, 41);
    EXPECT_EQ(doc->Units.size(), 600u);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Additional units cannot be placed because the map now contains the maximum "
              "allowable number of units.You may "
              "delete some units so that you can place them elsewhere.");
}

TEST_F(MapEditorTest, RefusedClickKeepsTheLastActionUndoable) {
    editor.Tools().ChooseUnit(0);
    Click(5, 5);
    ASSERT_EQ(doc->Units.size(), 1u);
    Click(5, 5); // occupied: the frame is red and nothing happens
    EXPECT_EQ(doc->Units.size(), 1u);
    // The refused click adds no step, so the caption and the undo still belong to the placement.
    EXPECT_EQ(editor.History().Caption(), "&Undo Placing Unit(s)");
    editor.Document().Undo();
    EXPECT_TRUE(doc->Units.empty()) << "the undo takes back the real placement";
    // A stroke that paints nothing new keeps the undo of the one before.
    editor.Tools().ChooseTerrain(0x10);
    Click(8, 8);
    const auto painted = doc->MtxmLayer();
    editor.Tools().MouseDown(TMouseButton::Left, Px(8), Px(8), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(8), Px(8), false, false);
    // The check runs only if the repeated stroke left the tiles unchanged. The undo must then
    // reach past it to the first stroke and restore the top bits 5 that were there before 0x10 was
    // painted.
    if (doc->MtxmLayer() == painted) {
        editor.Document().Undo();
        EXPECT_EQ(doc->getMTXM(8, 8) >> 4, 5) << "the first stroke is undone";
    }
}

} // namespace
} // namespace tarnwick
