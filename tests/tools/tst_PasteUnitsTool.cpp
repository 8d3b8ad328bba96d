// Pasting units with the mouse: the unit limit, the selection after a paste, start locations,
// the clipboard's transforms and heroes.

#include "editor/MapEditor.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, PastingTenOntoFiveHundredNinetyFillsTheMapWithoutAQuestion) {
    TenFootmenCopiedOnto(590);
    editor.Clipboard().Paste(2, 40);
    EXPECT_TRUE(doc.dialogs.messages.empty());
    EXPECT_EQ(doc->Units.size(), 600u);
    // One more paste is one too many: the question offers none, and nothing is pasted.
    doc.dialogs.answers = {TModalResult::mrCancel};
    editor.Clipboard().Paste(2, 44);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Pasting 10 Units exceeds the number of maximum allowable Units per Map.\rPaste the "
              "first 0 Units only ?");
    EXPECT_EQ(doc->Units.size(), 600u);
}

TEST_F(MapEditorTest, PastingTenOntoFiveHundredNinetyFiveOffersFive) {
    TenFootmenCopiedOnto(595);
    editor.Status().UpdateStatus();
    editor.Tools().ChoosePasteUnitsTool();
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Tools().MouseMove(Px(2), Px(40), false, false); // the preview follows the pointer
    editor.Tools().MouseDown(TMouseButton::Left, Px(2), Px(40), false, false);
    editor.Tools().MouseMove(Px(3), Px(41), false, false); // dragging moves the preview only
    editor.Tools().MouseUp(TMouseButton::Left, Px(3), Px(41), false, false);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Pasting 10 Units exceeds the number of maximum allowable Units per Map.\rPaste the "
              "first 5 Units only ?");
    EXPECT_EQ(doc->Units.size(), 600u);
    EXPECT_EQ(doc->Units[595].x, 2);
    EXPECT_EQ(doc->Units[595].y, 40);
}

TEST_F(MapEditorTest, AfterAPasteOnlyThePastedUnitsAreSelected) {
    Add(0, 5, 5);
    Select({0});
    CopyAndPasteAt(20, 20);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_FALSE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    EXPECT_EQ(editor.Status().SelectedCount(), 1);
    editor.Units().DeleteSelected();
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 5) << "Del after a paste keeps the originals";
}

TEST_F(MapEditorTest, PastingAStartLocationReplacesTheOwnersOne) {
    view.width = view.height = 64 * 32; // no auto-scroll
    Add(94, 2, 2, 0);
    Select({0});
    CopyAndPasteAt(20, 20);
    ASSERT_EQ(doc->Units.size(), 1u) << "player 1 keeps one start location";
    EXPECT_EQ(doc->Units[0].x, 20);
    // A clipboard with one unit that cannot stand where it goes asks first.
    Add(0, 30, 30);
    Add(0, 32, 30);
    editor.Units().DeselectAll(); // the pasted start location is still selected
    Select({1, 2});
    editor.Clipboard().Copy();
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(45, y, 0x40);
    editor.Tools().ChoosePasteUnitsTool();
    doc.dialogs.messages.clear();
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Tools().MouseMove(Px(43), Px(40), false, false);
    editor.Tools().MouseDown(TMouseButton::Left, Px(43), Px(40), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(43), Px(40), false, false);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "1 Units are at an invalid location. Paste the others only ?");
    EXPECT_EQ(doc->Units.size(), 4u);
}

TEST_F(MapEditorTest, EveryClipboardTransformMovesUnitsInsideTheExtent) {
    // A footman at (0, 0) and a 2 x 2 farm at (3, 1): the extent is 5 x 3 (MaxX 4, MaxY 2).
    // The farm comes first in the list, so the smallest x is not the first unit's.
    Add(58, 13, 11);
    Add(0, 10, 10);
    struct TCase {
        TClipboardTransform transform;
        std::pair<int, int> farm, footman;
        int maxX, maxY;
    };
    const std::vector<TCase> cases = {
        {TClipboardTransform::Flip, {0, 1}, {4, 0}, 4, 2},
        {TClipboardTransform::Mirror, {3, 0}, {0, 2}, 4, 2},
        {TClipboardTransform::Rotate90, {0, 3}, {2, 0}, 2, 4},
        {TClipboardTransform::Rotate180, {0, 0}, {4, 2}, 4, 2},
        {TClipboardTransform::Rotate270, {1, 0}, {0, 4}, 2, 4},
    };
    for (const TCase& c : cases) {
        Select({0, 1});
        editor.Clipboard().Copy();
        ASSERT_EQ(editor.Clipboard().Units[0].x, 3);
        ASSERT_EQ(editor.Clipboard().MaxX, 4);
        editor.Clipboard().Transform(c.transform);
        const auto& units = editor.Clipboard().Units;
        EXPECT_EQ(std::pair(int{units[0].x}, int{units[0].y}), c.farm);
        EXPECT_EQ(std::pair(int{units[1].x}, int{units[1].y}), c.footman);
        EXPECT_EQ(editor.Clipboard().MaxX, c.maxX);
        EXPECT_EQ(editor.Clipboard().MaxY, c.maxY);
    }
    // Cut copies first, then deletes.
    Select({0, 1});
    editor.Clipboard().Cut();
    EXPECT_TRUE(doc->Units.empty());
    EXPECT_EQ(editor.Clipboard().Units.size(), 2u);
}

TEST_F(MapEditorTest, ClipboardTransformsAndHeroes) {
    Add(58, 0, 0); // a 2 x 2 farm
    Add(0, 4, 1);
    Select({0, 1});
    editor.Clipboard().Copy();
    EXPECT_EQ(editor.Clipboard().MaxX, 4);
    EXPECT_EQ(editor.Clipboard().MaxY, 1);
    editor.Clipboard().Transform(TClipboardTransform::Rotate90);
    EXPECT_EQ(editor.Clipboard().MaxX, 1);
    EXPECT_EQ(editor.Clipboard().MaxY, 4);
    // (x, y) becomes (max y - y - w + 1, x) with the old max y of 1.
    EXPECT_EQ(editor.Clipboard().Units[0].x, 0);
    EXPECT_EQ(editor.Clipboard().Units[0].y, 0);
    EXPECT_EQ(editor.Clipboard().Units[1].x, 0);
    EXPECT_EQ(editor.Clipboard().Units[1].y, 4);

    doc->SIDE[1] = 1;
    doc->Units = {{1, 1, 25, 1, 0}, {3, 3, 25, 0, 0}, {5, 5, 46, 0, 0}};
    EXPECT_TRUE(editor.Units().HeroesExist());
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChangeHeroes();
    EXPECT_EQ(doc->Units[0].type, 1) << "an orc's Grom becomes a grunt";
    EXPECT_EQ(doc->Units[1].type, 0) << "a human's becomes a footman";
    EXPECT_EQ(doc->Units[2].type, 0);
    EXPECT_FALSE(editor.Units().HeroesExist());
}

} // namespace
} // namespace tarnwick
