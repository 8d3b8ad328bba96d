// The editing state of the main window, played through mouse values and scripted dialogs:
// painting, placing, selecting, pasting, giving units to players, the clipboard, heroes, undo,
// the status texts and the file commands' checks.

#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/RecentFiles.h"
#include "platform/TextCodec.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

// The gold mine's unit type number; some tests pass 92 directly.
constexpr int kGoldMineType = 92;

using testing::TRecordingView;

// Fixture: a new 64 × 64 era-0 map with an editor connected to the document's scripted dialogs and
// a recording view. Tests drive the editor only through tool mouse events in view pixels, then
// read the document, the dialogs and the view.
class MapEditorTest : public ::testing::Test {
protected:
    TDocument doc;
    TRecordingView view;
    TMapEditor editor{*doc.map, doc.dialogs, view};
    MapEditorTest() { doc->NewMap(64, 0); }

    // The centre of a tile in view pixels.
    static int Px(int tile) { return tile * 32 + 16; }
    // A press and release at the same tile centre with no move between them; shift is passed to
    // both events.
    void Click(int tileX, int tileY, bool shift = false) {
        editor.Tools().MouseDown(TMouseButton::Left, Px(tileX), Px(tileY), shift, false);
        editor.Tools().MouseUp(TMouseButton::Left, Px(tileX), Px(tileY), shift, false);
    }
    // Appends directly, with no legality check and no undo entry, so tests can set up states the
    // tools would refuse.
    void Add(int type, int x, int y, int owner = 0, std::uint16_t value = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              value});
    }
    // Copies the selected units and pastes them with a click at the tile, as the user does.
    void CopyAndPasteAt(int tileX, int tileY) {
        editor.Clipboard().Copy();
        editor.Tools().ChoosePasteUnitsTool();
        // The move places the preview first; the paste tests below show that units land where the
        // preview was when the button went down.
        editor.Tools().MouseMove(Px(tileX), Px(tileY), false, false);
        Click(tileX, tileY);
    }
    // Ten footmen on the clipboard, and `count` footmen on the map instead.
    void TenFootmenCopiedOnto(int count) {
        for (int i = 0; i < 10; ++i)
            Add(0, i, 50);
        // Footman i is copied from (i, 50), so the clipboard's offsets run from 0 to 9 along one
        // row.
        Select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        editor.Clipboard().Copy();
        doc->Units.clear();
        // Rows of 60: with 590 units, i / 60 gives rows 0 to 9 and i % 60 gives columns 0 to 59,
        // so every unit stays clear of row 40 and beyond.
        for (int i = 0; i < count; ++i)
            Add(0, i % 60, i / 60);
    }
    void Select(std::initializer_list<std::size_t> indexes) {
        // Sets the selection bit in the owner byte without any tool, then refreshes the status so
        // SelectedCount and the status line agree with the bits.
        for (std::size_t i : indexes)
            doc->Units[i].owner |= kOwnerSelectedBit;
        editor.Status().UpdateStatus();
    }
};

TEST_F(MapEditorTest, PaintingDeletesUnitsItMakesIllegalAndUndoBringsThemBack) {
    Add(0, 10, 10);
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    // Brush 0x10 paints water, as the deleted footman's message below states.
    editor.Tools().ChooseTerrain(0x10);
    Click(10, 10);
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 1);
    EXPECT_TRUE(doc->Units.empty()) << "a footman cannot stand in water";
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.History().Caption(), "&Undo Editing Terrain");
    // One undo restores both the tiles and the deleted unit, and leaves nothing else to undo.
    editor.History().Undo();
    EXPECT_EQ(doc->MtxmLayer(), before);
    EXPECT_EQ(doc->Units.size(), 1u);
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_EQ(editor.History().Caption(), "&Undo");
}

TEST_F(MapEditorTest, DraggingAUnitToolPlacesOneUnitPerNewTile) {
    editor.Tools().ChooseUnit(0);
    editor.Tools().MouseDown(TMouseButton::Left, Px(2), Px(2), false, false);
    // A move of a few pixels inside the same tile places nothing more.
    editor.Tools().MouseMove(Px(2) + 5, Px(2) + 3, false, false);
    EXPECT_EQ(doc->Units.size(), 1u);
    editor.Tools().MouseMove(Px(3), Px(2), false, false);
    editor.Tools().MouseMove(Px(4), Px(2), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(4), Px(2), false, false);
    ASSERT_EQ(doc->Units.size(), 3u);
    EXPECT_EQ(doc->Units[2].x, 4);
    // A footman placed by the tool gets value 1, whereas the raw Add used elsewhere leaves it at
    // 0.
    EXPECT_EQ(doc->Units[0].value, 1);
    EXPECT_EQ(editor.History().Caption(), "&Undo Placing Unit(s)");
    // The whole drag is a single history step: one undo removes all three units.
    editor.History().Undo();
    EXPECT_TRUE(doc->Units.empty()) << "undo after placing on an empty map";
}

TEST_F(MapEditorTest, StartLocationMovesAndPlatformConvertsItsPatch) {
    editor.Tools().ChooseUnit(94);
    Click(5, 5);
    // A second click with the start-location tool moves the existing start location instead of
    // adding another.
    Click(10, 12);
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 10);
    EXPECT_EQ(doc->Units[0].y, 12);

    for (std::uint16_t y = 0; y < 64; ++y)
        for (std::uint16_t x = 0; x < 64; ++x)
            doc->setSQM(x, y, 0x40);
    // Type 93 is neutral (owner 15) with value 5, and the whole map is covered with movement value
    // 0x40.
    Add(93, 11, 11, 15, 5);
    editor.Tools().ChooseUnit(86);
    // Type 86 converts the 93 in place for player 0, so the count stays at two: the start location
    // and the converted unit.
    Click(10, 10); // snapped to the odd tile (11, 11)
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[1].type, 86);
    EXPECT_EQ(doc->Units[1].Player(), 0);
    EXPECT_EQ(doc->Units[1].value, 5) << "the amount stays";
}

TEST_F(MapEditorTest, FlyersSnapToEvenTilesAndOverlapWalkers) {
    Add(0, 4, 4);
    editor.Tools().ChooseUnit(42);
    // The click at (5, 5) snaps down to the even tile (4, 4), the cell the footman already
    // occupies.
    Click(5, 5);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[1].x, 4);
    EXPECT_EQ(doc->Units[1].y, 4);
    Click(4, 4);
    EXPECT_EQ(doc->Units.size(), 2u) << "not on another flyer";
}

TEST_F(MapEditorTest, TheUnitLimit) {
    // 600 footmen on even rows 0 to 18, columns 0 to 59: the map is full.
    for (int i = 0; i < 600; ++i)
        Add(0, i % 60, 2 * (i / 60));
    editor.Tools().ChooseUnit(0);
    // Row 41 is free, so the only reason for the refusal is the unit count; the whole message is
    // compared word for word.
    Click(10, 41);
    EXPECT_EQ(doc->Units.size(), 600u);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Additional units cannot be placed because the map now contains the maximum "
              "allowable number of units.You may "
              "delete some units so that you can place them elsewhere.");
}

TEST_F(MapEditorTest, PastingTenOntoFiveHundredNinetyFillsTheMapWithoutAQuestion) {
    TenFootmenCopiedOnto(590);
    // 590 + 10 is exactly 600, so the paste goes through without a question.
    editor.Clipboard().Paste(2, 40);
    EXPECT_TRUE(doc.dialogs.messages.empty());
    EXPECT_EQ(doc->Units.size(), 600u);
    // One more paste is one too many: the question offers none, and nothing is pasted.
    doc.dialogs.answers = {TModalResult::mrCancel};
    // At 600 the question offers the first 0 units, and Cancel leaves the map unchanged.
    editor.Clipboard().Paste(2, 44);
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Pasting 10 Units exceeds the number of maximum allowable Units per Map.\rPaste the "
              "first 0 Units only ?");
    EXPECT_EQ(doc->Units.size(), 600u);
}

TEST_F(MapEditorTest, PastingTenOntoFiveHundredNinetyFiveOffersFive) {
    // 595 + 10 is 605, five over the limit, so the question offers the first 5.
    TenFootmenCopiedOnto(595);
    editor.Status().UpdateStatus();
    // The status is refreshed because TenFootmenCopiedOnto changed the units directly.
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
    // The first pasted unit, at index 595, lands on the press tile (2, 40) and not at (3, 41),
    // where the button was released.
    EXPECT_EQ(doc->Units[595].x, 2);
    EXPECT_EQ(doc->Units[595].y, 40);
}

TEST_F(MapEditorTest, ShiftDragTogglesAndAClickOnGroundDeselects) {
    // Footman pictures are loaded so units have picture rectangles for the band and the click to
    // hit.
    doc->LoadGfxFromMaindat(doc->MaindatFile(), 0);
    Add(0, 5, 5);
    Add(0, 20, 20);
    Select({0, 1});
    editor.Tools().ChooseSelectTool();
    // The band spans 20 pixels on each side of tile 5's centre and covers only the first footman;
    // shift toggles it off and leaves the second selected.
    editor.Tools().MouseDown(TMouseButton::Left, Px(5) - 20, Px(5) - 20, true, false);
    editor.Tools().MouseMove(Px(5) + 20, Px(5) + 20, true, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(5) + 20, Px(5) + 20, true, false);
    EXPECT_FALSE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    // A plain click on empty ground at (40, 40) clears the whole selection.
    Click(40, 40);
    EXPECT_FALSE(doc->Units[1].Selected());
    EXPECT_EQ(editor.Status().SelectedCount(), 0);
    // A press and release without moving is a band of one pixel: the unit under it is chosen,
    // also at the first pixel of its picture.
    const TRect picture = editor.UnitPictureRect(doc->Units[0]);
    // UnitPictureRect is in map pixels; subtracting the scroll gives the view pixel where the
    // picture starts.
    const int x = picture.Left - view.scrollX, y = picture.Top - view.scrollY; // view pixels
    editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
    EXPECT_TRUE(doc->Units[0].Selected());
}

TEST_F(MapEditorTest, GivingUnitsToPlayersWithNeutralsAndStartLocations) {
    Add(92, 10, 10, 15, 6);
    Add(0, 2, 2, 0);
    Select({0, 1});
    // The mine stays neutral because OwnNeutrals is off; the footman moves to player index 1.
    editor.Units().ChoosePlayer(1);
    EXPECT_EQ(doc->Units[0].Player(), 15) << "with the option off a gold mine stays neutral";
    EXPECT_EQ(doc->Units[1].Player(), 1);
    EXPECT_EQ(editor.History().Caption(), "&Undo Changing Unit(s) Owner");
    editor.Units().ChoosePlayer(15);
    EXPECT_EQ(doc->Units[0].Player(), 15);
    EXPECT_EQ(doc->Units[1].Player(), 15) << "Neutral takes them all";

    // With OwnNeutrals on, the change first asks; Yes gives the mine to index 3, which the
    // question calls Player 4.
    editor.Units().OwnNeutrals = true;
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChoosePlayer(3);
    EXPECT_EQ(doc->Units[0].Player(), 3);
    EXPECT_NE(doc.dialogs.messages.back().text.find("Do you really want Player 4 to own these ?"),
              std::string::npos);

    // Two start locations, for players 0 and 1, are both selected and given to index 2.
    doc->Units = {{20, 20, 94, 0, 0}, {30, 30, 94, 1, 0}};
    Select({0, 1});
    editor.Units().ChoosePlayer(2);
    EXPECT_EQ(doc->Units[0].Player(), 2) << "the first start location goes to Player 3";
    EXPECT_EQ(doc->Units[1].Player(), 1) << "the second stays";
}

TEST_F(MapEditorTest, ClipboardTransformsAndHeroes) {
    Add(58, 0, 0); // a 2 x 2 farm
    Add(0, 4, 1);
    Select({0, 1});
    editor.Clipboard().Copy();
    // The farm covers x 0 to 1 and y 0 to 1, and the footman sits at (4, 1), so the extent ends at
    // MaxX 4, MaxY 1.
    EXPECT_EQ(editor.Clipboard().MaxX, 4);
    EXPECT_EQ(editor.Clipboard().MaxY, 1);
    // Rotation swaps the extent to MaxX 1, MaxY 4.
    editor.Clipboard().Transform(TUnitTransform::Rotate90);
    EXPECT_EQ(editor.Clipboard().MaxX, 1);
    EXPECT_EQ(editor.Clipboard().MaxY, 4);
    // (x, y) becomes (max y - y - w + 1, x) with the old max y of 1.
    EXPECT_EQ(editor.Clipboard().Units[0].x, 0);
    EXPECT_EQ(editor.Clipboard().Units[0].y, 0);
    EXPECT_EQ(editor.Clipboard().Units[1].x, 0);
    EXPECT_EQ(editor.Clipboard().Units[1].y, 4);

    // Player 2 (index 1) is orc; indexes 0 and above default to human here.
    doc->SIDE[1] = 1;
    doc->Units = {{1, 1, 25, 1, 0}, {3, 3, 25, 0, 0}, {5, 5, 46, 0, 0}};
    EXPECT_TRUE(editor.Units().HeroesExist());
    doc.dialogs.answers = {TModalResult::mrYes};
    // With Yes, each hero becomes the basic unit of its owner's race: type 25 of the orc player
    // becomes a grunt (1); both units of player 0 become footmen (0).
    editor.Units().ChangeHeroes();
    EXPECT_EQ(doc->Units[0].type, 1) << "an orc's Grom becomes a grunt";
    EXPECT_EQ(doc->Units[1].type, 0) << "a human's becomes a footman";
    EXPECT_EQ(doc->Units[2].type, 0);
    EXPECT_FALSE(editor.Units().HeroesExist());
}

TEST_F(MapEditorTest, StatusTexts) {
    Add(92, 10, 10, 15, 6);
    Select({0});
    // The mine's value 6 is shown as 6 × 2500 = 15000 gold.
    EXPECT_EQ(view.status, "Gold Mine(Gold Amount: 15000)");
    doc->Units.clear();
    for (int i = 0; i < 7; ++i)
        Add(0, i, 0, i < 3 ? 1 : 4);
    Select({0, 1, 2, 3, 4, 5, 6});
    // Owners 1 and 4 are listed one-based as 2 and 5, followed by the selection count.
    EXPECT_EQ(view.status, "Player: 2,5   [7 Units selected]");
    const auto checks = editor.Status().PlayerChecks();
    // PlayerChecks is indexed from zero: indexes 1 and 4 are set, index 0 is not.
    EXPECT_TRUE(checks[1] && checks[4] && !checks[0]);
    // Owner 0x82 shows as Player 3 from its low nibble; value 1 reads as Passive, while the
    // code-page test shows value 0 as Active.
    doc->Units = {{1, 1, 0, 0x82, 1}};
    editor.Status().UpdateStatus();
    EXPECT_EQ(view.status, "Player: 3; Footman(Passive)");
    EXPECT_NE(editor.Status().MapStatsText().find("NumUnits: 1\n  Player  3: 1\n"),
              std::string::npos);
    // With nothing copied the statistics text says "none".
    EXPECT_NE(editor.Status().MapStatsText().find("Copied Units: none"), std::string::npos);
}

TEST_F(MapEditorTest, TerrainSelectionCopyPasteAndFill) {
    view.width = view.height = 64 * 32; // no auto-scroll
    // Places a water tile at (5, 5) so the terrain clipboard has something visible to carry.
    doc->PlaceTile(5, 5, 0x10, 0);
    editor.Tools().ChooseSelectTerrainTool();
    editor.Tools().MouseDown(TMouseButton::Left, Px(6), Px(6), false, false);
    editor.Tools().MouseMove(Px(4), Px(4), false,
                             false); // dragged up and left: still includes the start
    editor.Tools().MouseUp(TMouseButton::Left, Px(4), Px(4), false, false);
    ASSERT_TRUE(editor.Terrain().Selection());
    // The drag ran from tile 6 back to tile 4; Right is exclusive, so the selection covers tiles 4
    // to 6 and is 3 wide.
    EXPECT_EQ(editor.Terrain().Selection()->Left, 4);
    EXPECT_EQ(editor.Terrain().Selection()->Right, 7);
    editor.Terrain().Copy();
    ASSERT_NE(editor.Terrain().Clipboard(), nullptr);
    EXPECT_EQ(editor.Terrain().Clipboard()->Width(), 3);

    Add(0, 31, 31); // a footman where the pond will land
    editor.Tools().ChoosePasteTerrainTool();
    editor.Tools().MouseMove(Px(30), Px(30), false, false);
    ASSERT_TRUE(editor.Tools().PasteOutline());
    // The outline's left edge follows the pointer tile, 30.
    EXPECT_EQ(editor.Tools().PasteOutline()->Left, 30);
    editor.Tools().MouseDown(TMouseButton::Left, Px(30), Px(30), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(30), Px(30), false, false);
    // The 3 × 3 paste at 30..32 puts the tile from (5, 5) at (31, 31) and removes the footman
    // standing there.
    EXPECT_EQ(doc->getMTXM(31, 31), doc->getMTXM(5, 5));
    EXPECT_TRUE(doc->Units.empty()) << "the footman stood where water came";
    EXPECT_EQ(editor.History().Caption(), "&Undo Pasting Terrain");
    // The right button moves the anchor: 2 puts the outline's top-right corner at the pointer.
    editor.Tools().MouseDown(TMouseButton::Right, Px(40), Px(10), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(40), Px(10), false, false);
    // Right is exclusive, so 41 makes pointer tile 40 the outline's rightmost column.
    EXPECT_EQ(editor.Tools().PasteOutline()->Right, 41);

    editor.Terrain().SelectAll();
    // SelectAll covers the whole 64-wide map, with Right exclusive again.
    EXPECT_EQ(editor.Terrain().Selection()->Right, 64);
    editor.Tools().ChooseTerrain(0x70);
    editor.Terrain().AdjustEdges = false;
    editor.Terrain().Fill();
    EXPECT_EQ(doc->getMTXM(63, 0) >> 4, 7);
    EXPECT_EQ(editor.History().Caption(), "&Undo Filling Terrain");
    // Clearing the selection also drops the terrain clipboard.
    editor.Terrain().ClearSelection();
    EXPECT_FALSE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Clipboard(), nullptr);
}

TEST_F(MapEditorTest, CustomBrushAndMovementBrush) {
    editor.Tools().ChooseCustomTile(0x0843); // a human wall connected north and south, variant 3
    Click(10, 10);
    EXPECT_EQ(doc->getMTXM(10, 10), 0x0843) << "placed exactly as picked";

    Add(0, 20, 20);
    editor.Tools().ChooseMovementTool();
    // 0x0240 is written straight into the movement layer, and Forget clears the history so that
    // CanUndo below sees only what the pick-up did.
    doc->setSQM(5, 5, 0x0240);
    const auto movement = doc->SqmLayer();
    editor.History().Forget();
    editor.Tools().MouseDown(TMouseButton::Right, Px(5), Px(5), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(5), Px(5), false, false);
    EXPECT_EQ(editor.Tools().MovementBrush(), 0x0240) << "the right button picks the value up";
    EXPECT_EQ(doc->SqmLayer(), movement) << "picking up paints nothing";
    EXPECT_FALSE(editor.History().CanUndo());
    Click(20, 20);
    // Painting with the picked value removes the footman standing there but keeps the tile group 5
    // underneath.
    EXPECT_EQ(doc->getSQM(20, 20), 0x0240);
    EXPECT_TRUE(doc->Units.empty()) << "a footman cannot stand on water";
    EXPECT_EQ(doc->getMTXM(20, 20) >> 4, 5) << "the tile stays";
}

TEST_F(MapEditorTest, RightClickOnAUnitAsksForItsValue) {
    Add(0, 3, 3);
    Add(kGoldMineType, 10, 10, 15, 40);
    // Tile (11, 11) lies inside the gold mine placed at (10, 10), so the right click hits the
    // mine, index 1.
    editor.Tools().MouseDown(TMouseButton::Right, Px(11), Px(11), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(11), Px(11), false, false);
    EXPECT_EQ(view.unitDialogs, std::vector<std::size_t>{1});
    // The click selects only that unit and opens its dialog once.
    EXPECT_TRUE(doc->Units[1].Selected());
    EXPECT_FALSE(doc->Units[0].Selected());
    editor.Tools().MouseDown(TMouseButton::Right, Px(30), Px(30), false, false);
    editor.Tools().MouseUp(TMouseButton::Right, Px(30), Px(30), false, false);
    EXPECT_EQ(view.unitDialogs.size(), 1u) << "a click on the ground asks nothing";
}

TEST_F(MapEditorTest, FeedbackGoesWithTheToolAndThePointer) {
    editor.Tools().ChooseUnit(0);
    // With a unit tool a frame follows the pointer.
    editor.Tools().MouseMove(Px(5), Px(5), false, false);
    ASSERT_TRUE(editor.Tools().PointerFrame());
    const int before = view.invalidations;
    editor.Tools().ChooseSelectTool();
    EXPECT_FALSE(editor.Tools().PointerFrame());
    EXPECT_GT(view.invalidations, before) << "the old frame is drawn over";

    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().MouseMove(Px(6), Px(6), false, false);
    ASSERT_TRUE(editor.Tools().PointerFrame());
    // Leaving the view removes the frame and clears the pointer text.
    editor.Tools().MouseLeave();
    EXPECT_FALSE(editor.Tools().PointerFrame());
    EXPECT_EQ(view.pointer, "");

    Add(0, 2, 2);
    Select({0});
    editor.Clipboard().Copy();
    editor.Tools().ChoosePasteUnitsTool();
    editor.Tools().MouseMove(Px(12), Px(12), false, false);
    // The paste-units preview has an origin only while the pointer is over the view.
    ASSERT_TRUE(editor.Tools().PasteOrigin());
    editor.Tools().MouseLeave();
    EXPECT_FALSE(editor.Tools().PasteOrigin());
    editor.Tools().MouseMove(Px(12), Px(12), false, false);
    EXPECT_TRUE(editor.Tools().PasteOrigin()) << "the preview comes back with the pointer";
    editor.Tools().ChooseSelectTool();
    EXPECT_FALSE(editor.Tools().PasteOrigin());
}

// The frame at the pointer is one pixel wider than its cell on each side; every place it was is
// drawn over when it moves or goes.
TEST_F(MapEditorTest, PointerFrameRepaintsExactlyWhereItWasAndIs) {
    auto framed = [](int x, int y) {
        // The frame in view pixels for tile (x, y) at zero scroll: tile 5 gives {159, 159, 193,
        // 193}.
        return TRect{x * 32 - 1, y * 32 - 1, (x + 1) * 32 + 1, (y + 1) * 32 + 1};
    };
    auto repainted = [&](const TRect& r) {
        // Only an exact match of all four edges counts as repainted.
        return std::any_of(view.invalidated.begin(), view.invalidated.end(), [&](const TRect& i) {
            return i.Left == r.Left && i.Top == r.Top && i.Right == r.Right && i.Bottom == r.Bottom;
        });
    };
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().MouseMove(Px(5), Px(5), false, false);
    EXPECT_TRUE(repainted(framed(5, 5)));
    view.invalidated.clear();
    editor.Tools().MouseMove(Px(7), Px(5), false, false);
    EXPECT_TRUE(repainted(framed(5, 5))) << "the old place";
    EXPECT_TRUE(repainted(framed(7, 5))) << "the new place";
    view.invalidated.clear();
    editor.Tools().ChooseSelectTool();
    EXPECT_TRUE(repainted(framed(7, 5))) << "a tool without a frame takes it off";

    // The movement brush follows the pointer until a value is picked.
    editor.Tools().ChooseMovementTool();
    // Without a picked value, the movement brush mirrors the value under the pointer.
    doc->setSQM(9, 9, 0x0240);
    editor.Tools().MouseMove(Px(9), Px(9), false, false);
    EXPECT_EQ(editor.Tools().MovementBrush(), 0x0240);

    // Placing a unit redraws the minimap.
    const int repaints = view.minimapRepaints;
    editor.Tools().ChooseUnit(0);
    Click(20, 20);
    // The minimap repaint counter must rise with each placement.
    EXPECT_GT(view.minimapRepaints, repaints);
}

TEST_F(MapEditorTest, ChoosingAToolDeselectsAndSaysSo) {
    Add(0, 2, 2);
    Add(0, 4, 4);
    Select({0, 1});
    EXPECT_EQ(view.status, "Player: 1   [2 Units selected]");
    // Choosing a terrain brush clears the selection and empties the status line.
    editor.Tools().ChooseTerrain(0x10);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(editor.Status().SelectedCount(), 0);
}

TEST_F(MapEditorTest, AfterAPasteOnlyThePastedUnitsAreSelected) {
    Add(0, 5, 5);
    Select({0});
    CopyAndPasteAt(20, 20);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_FALSE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[1].Selected());
    // The original at (5, 5) lost its selection when the paste selected the new unit.
    EXPECT_EQ(editor.Status().SelectedCount(), 1);
    editor.Units().DeleteSelected();
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 5) << "Del after a paste keeps the originals";
}

TEST_F(MapEditorTest, PaintingDeletesOnlyTheUnitsItMadeIllegal) {
    view.width = view.height = 64 * 32; // no auto-scroll
    Add(0, 10, 10);
    Add(0, 20, 20);
    Select({0, 1});
    // ChooseTerrain deselects both, and the second is selected again by setting its bit directly.
    editor.Tools().ChooseTerrain(0x10);       // deselects
    doc->Units[1].owner |= kOwnerSelectedBit; // selected again, as after an undo
    Click(10, 10);
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 20);
    EXPECT_TRUE(doc->Units[0].Selected()) << "the other unit keeps its selection";
    // The stroke at (40, 40) is far from the remaining footman, at (20, 20).
    Click(40, 40);
    EXPECT_EQ(doc->Units.size(), 1u) << "a stroke far away deletes nothing";
    // The movement brush too.
    editor.Tools().ChooseMovementTool();
    editor.Tools().SetMovementBrush(0x0040);
    Add(0, 30, 30);
    // The empty cell (45, 45) deletes nothing; painting under the footman at (30, 30) deletes only
    // it.
    Click(45, 45);
    EXPECT_EQ(doc->Units.size(), 2u);
    Click(30, 30);
    EXPECT_EQ(doc->Units.size(), 1u);
}

TEST_F(MapEditorTest, RefusedClickKeepsTheLastActionUndoable) {
    editor.Tools().ChooseUnit(0);
    Click(5, 5);
    ASSERT_EQ(doc->Units.size(), 1u);
    // The refused click adds no history entry, so the caption and the undo still refer to the
    // first placement.
    Click(5, 5); // occupied: the frame is red and nothing happens
    EXPECT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(editor.History().Caption(), "&Undo Placing Unit(s)");
    editor.History().Undo();
    EXPECT_TRUE(doc->Units.empty()) << "the undo takes back the real placement";
    // A stroke that paints nothing new keeps the undo of the one before.
    editor.Tools().ChooseTerrain(0x10);
    Click(8, 8);
    const auto painted = doc->MtxmLayer();
    editor.Tools().MouseDown(TMouseButton::Left, Px(8), Px(8), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(8), Px(8), false, false);
    // The check runs only when the repeated stroke left the tiles exactly as they were; then undo
    // takes back the first stroke, and (8, 8) returns to group 5.
    if (doc->MtxmLayer() == painted) {
        editor.History().Undo();
        EXPECT_EQ(doc->getMTXM(8, 8) >> 4, 5) << "the first stroke is undone";
    }
}

TEST_F(MapEditorTest, TerrainSelectionStartedBesideASmallMapStaysOnIt) {
    // A 32 × 32 map in a view 64 tiles wide, so the pointer can be beside the map.
    doc->NewMap(32, 0);
    view.width = view.height = 64 * 32;
    editor.Tools().ChooseSelectTerrainTool();
    // Dragging from tile (40, 5) to (45, 10) never touches the map: no selection, and Copy leaves
    // the clipboard empty.
    editor.Tools().MouseDown(TMouseButton::Left, Px(40), Px(5), false, false);
    editor.Tools().MouseMove(Px(45), Px(10), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(45), Px(10), false, false);
    EXPECT_FALSE(editor.Terrain().Selection()) << "nothing of the map was dragged over";
    editor.Terrain().Copy();
    EXPECT_EQ(editor.Terrain().Clipboard(), nullptr);
    // A drag that starts off the map but ends on it is clipped to the map: Right and Bottom stop
    // at 32, so the copy is 2 wide.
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

TEST_F(MapEditorTest, UnitNamesInTextsAreDecodedFromCodePage437) {
    // A names table whose Footman (index 1) is "Kn\x81ppel".
    doc->UnitNames = {2, 0, 6, 0, 6, 0, 'K', 'n', 0x81, 'p', 'p', 'e', 'l', 0};
    Add(0, 5, 5);
    Select({0});
    EXPECT_EQ(view.status, "Player: 1; Kn\xC3\xBCppel(Active)");
    editor.Units().DeselectAll();
    // Column 5 gets movement value 0x40, the value other tests call water, which makes the footman
    // at (5, 5) stand at an invalid position.
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(5, y, 0x40);
    doc.dialogs.myMessageAnswers = {1};
    // The check's message names the unit with the same decoded name.
    InvalidPositionCheck(*doc.map, editor, doc.dialogs, false);
    ASSERT_FALSE(doc.dialogs.messages.empty());
    EXPECT_NE(doc.dialogs.messages[0].text.find("The Kn\xC3\xBCppel at (5,5)"), std::string::npos);
}

TEST_F(MapEditorTest, SaveCheckControllersOfEachPlayer) {
    // Player 1 human with a start location; the others as the table says.
    Add(94, 2, 2, 0);
    // Index 8 is shown as owner 9; an owner above 8 needs no start location.
    Add(0, 40, 40, 8); // a unit of owner 9 needs no start location
    doc->OWNR[0] = 5;
    // Each pair is the controller value set before the save checks and the value expected after
    // them: 3, 8 and 0 become 5; the others stay.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> withStart = {
        {2, 2}, {3, 5}, {4, 4}, {6, 6}, {7, 7}, {8, 5}, {0, 5}};
    for (std::size_t k = 0; k < withStart.size(); ++k) {
        // k % 7 + 1 runs through players 1 to 7, one per pair.
        const int player = static_cast<int>(k % 7) + 1;
        // Keeps the first two units (player 0's start location and the owner-9 footman) and drops
        // the start location left from the previous round.
        doc->Units.erase(doc->Units.begin() + 2, doc->Units.end());
        Add(95, 10 + 4 * player, 10, player);
        doc->OWNR[static_cast<std::size_t>(player)] = withStart[k].first;
        doc.dialogs.messages.clear();
        ASSERT_TRUE(RunSaveChecks(*doc.map, doc.dialogs)) << doc.dialogs.messages.at(0).text;
        EXPECT_EQ(doc->OWNR[static_cast<std::size_t>(player)], withStart[k].second)
            << "controller " << int(withStart[k].first);
    }
    doc->Units.erase(doc->Units.begin() + 2, doc->Units.end());
    // No player other than 0 has a start location now, so player 4's controller 4 is changed to 3.
    doc->OWNR[4] = 4;
    ASSERT_TRUE(RunSaveChecks(*doc.map, doc.dialogs));
    EXPECT_EQ(doc->OWNR[4], 3) << "a player without a start location plays nobody";
}

TEST_F(MapEditorTest, InvalidPositionDeletesOnlyTheUnitAskedAbout) {
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(7, y, 0x40);
    Add(0, 3, 3);
    // Column 7 was set to movement value 0x40, so only this footman is at an invalid position.
    Add(0, 7, 7); // on water
    Select({0});
    doc.dialogs.myMessageAnswers = {0};
    EXPECT_TRUE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, true)) << "Yes is no Cancel";
    ASSERT_EQ(doc->Units.size(), 1u);
    // The check removes only the unit it asked about; the selection does not widen what is
    // deleted.
    EXPECT_EQ(doc->Units[0].x, 3) << "the selected unit elsewhere stays";
    EXPECT_TRUE(editor.Modified());
}

TEST_F(MapEditorTest, EveryClipboardTransformMovesUnitsInsideTheExtent) {
    // A footman at (0, 0) and a 2 x 2 farm at (3, 1): the extent is 5 x 3 (MaxX 4, MaxY 2).
    // The farm comes first in the list, so the smallest x is not the first unit's.
    Add(58, 13, 11);
    Add(0, 10, 10);
    struct TCase {
        TUnitTransform transform;
        std::pair<int, int> farm, footman;
        int maxX, maxY;
    };
    // With MaxX 4 and MaxY 2: Flip gives x' = 4 − x − w + 1 (farm 0, footman 4), Mirror gives y' =
    // 2 − y − h + 1 (farm 0, footman 2), and Rotate90 gives (2 − y − h + 1, x) (farm (0, 3),
    // footman (2, 0)).
    const std::vector<TCase> cases = {
        {TUnitTransform::Flip, {0, 1}, {4, 0}, 4, 2},
        {TUnitTransform::Mirror, {3, 0}, {0, 2}, 4, 2},
        {TUnitTransform::Rotate90, {0, 3}, {2, 0}, 2, 4},
        {TUnitTransform::Rotate180, {0, 0}, {4, 2}, 4, 2},
        {TUnitTransform::Rotate270, {1, 0}, {0, 4}, 2, 4},
    };
    for (const TCase& c : cases) {
        // Each case copies again, so transforms start from the fresh clipboard and do not build on
        // one another; the assert on the farm's x of 3 proves it.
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

TEST_F(MapEditorTest, PastingAStartLocationReplacesTheOwnersOne) {
    view.width = view.height = 64 * 32; // no auto-scroll
    Add(94, 2, 2, 0);
    Select({0});
    // Player 1 may hold only one start location, so pasting moves it: the original at (2, 2) is
    // gone.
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
    // Yes pastes the one valid footman: the start location, the two originals and that one make
    // four.
    EXPECT_EQ(doc->Units.size(), 4u);
}

TEST(UnitRulesTest, DigitKeysAndRaceVariants) {
    // Digit 0 selects neutral 15, digits 1 to 8 select indexes 0 to 7, and 9 or −1 select nothing.
    const std::vector<std::pair<int, std::optional<int>>> keys = {
        {0, 15}, {1, 0}, {2, 1}, {8, 7}, {9, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [digit, player] : keys)
        EXPECT_EQ(PlayerOfDigitKey(digit), player) << digit;
    struct TCase {
        int type, race, expected;
    };
    // Types 0 and 1 and types 2 and 3 change to the member for the given race; types 5, 57 and 92,
    // and anything asked for race 2, stay the same.
    for (const TCase& c : std::vector<TCase>{{1, 0, 0},
                                             {0, 1, 1},
                                             {3, 0, 2},
                                             {2, 0, 2},
                                             {5, 1, 5},
                                             {0, 2, 0},
                                             {57, 1, 57},
                                             {92, 0, 92}})
        EXPECT_EQ(TypeForRace(c.type, c.race), c.expected) << c.type << " for race " << c.race;
}

TEST_F(MapEditorTest, UnitCommandsFollowTheRaceAndOwnerRules) {
    doc->SIDE[1] = 1; // player 2 is an orc
    editor.Tools().ChooseUnit(0);
    // Choosing an orc player turns the current footman tool into the grunt tool, type 1.
    editor.Units().ChoosePlayer(1);
    EXPECT_EQ(editor.Tools().CurrentUnitType(), 1) << "a footman tool becomes a grunt tool";
    // Heroes become their ordinary counterparts of the owner's race.
    Add(20, 2, 2, 0);
    Add(24, 6, 6, 1);
    editor.Units().ChangeHeroes();
    // Hero 20 of the human player becomes 8, and hero 24 of the orc player becomes 11.
    EXPECT_EQ(doc->Units[0].type, 8);
    EXPECT_EQ(doc->Units[1].type, 11);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.History().Caption(), "&Undo Changing Heroes");
    // Start locations go to players 1 to 8 only.
    doc->Units.clear();
    Add(94, 2, 2, 0);
    Select({0});
    editor.Units().ChoosePlayer(7);
    EXPECT_EQ(doc->Units[0].Player(), 7) << "player 8 takes a start location";
    // Neutral 15 is refused, so the start location stays with index 7.
    editor.Units().ChoosePlayer(15);
    EXPECT_EQ(doc->Units[0].Player(), 7) << "neutral does not";
    // Surplus start locations: one stays per player, none for owners above 8.
    doc->Units.clear();
    Add(94, 2, 2, 0);
    Add(94, 8, 8, 0);
    Add(94, 14, 14, 0);
    Add(95, 20, 20, 9);
    Add(0, 30, 30, 0);
    // Of player 0's three start locations the first, at (2, 2), stays; owner 9's start location is
    // removed; the footman is not a start location and stays.
    editor.Units().StartLocationCleanUp(false);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[0].x, 2);
    EXPECT_EQ(doc->Units[1].type, 0);
}

TEST_F(MapEditorTest, WallsOfAPlayerChangeKindWithOneQuestion) {
    editor.Tools().ChooseTerrain(0xC0); // the orc wall brush
    Click(4, 4);
    // Two adjacent wall pieces take joined shapes whose high byte is 9; a lone piece gets group
    // 10.
    Click(5, 4); // two pieces that join: shapes of block 9
    Click(8, 8); // a single piece: group 10
    ASSERT_EQ(doc->getMTXM(4, 4) >> 8, 9);
    ASSERT_EQ(doc->getMTXM(8, 8) >> 4, 10);
    // A wall cell's oil byte reads 0xF8.
    ASSERT_EQ(doc->getOILM(4, 4), 0xF8);
    const std::uint16_t joined = doc->getMTXM(4, 4);
    doc.dialogs.messages.clear();
    EXPECT_TRUE(editor.Units().ReplaceWalls(0)); // player 1 is human
    EXPECT_EQ(doc.dialogs.messages.size(), 1u) << "one question for all the walls";
    // The joined piece keeps its shape one block lower (minus 0x100), and the lone piece moves
    // from group 10 to 9.
    EXPECT_EQ(doc->getMTXM(4, 4), joined - 0x100) << "the same shape, human";
    EXPECT_EQ(doc->getMTXM(8, 8) >> 4, 9);
    // With no orc walls left, a second call returns false.
    EXPECT_FALSE(editor.Units().ReplaceWalls(0)) << "nothing left to convert";
}

TEST_F(MapEditorTest, ToolDetailsUsersSee) {
    view.width = view.height = 64 * 32;
    // The select tool drops Dark.
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Dark = true;
    editor.Tools().ChooseSelectTool();
    // Switching to the select tool resets Dark.
    EXPECT_FALSE(editor.Tools().Brush().Dark);
    // So does a tile picked for the custom brush, and the first tile of the wall blocks is
    // placed exactly as picked.
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Dark = true;
    editor.Tools().ChooseCustomTile(0x0800);
    EXPECT_FALSE(editor.Tools().Brush().Dark);
    Click(40, 40);
    // The first tile of the wall blocks is placed exactly as picked, as 0x0800.
    EXPECT_EQ(doc->getMTXM(40, 40), 0x0800);
    // Filler stays on brushes whose groups have fillers (every solid group of the demo data).
    editor.Tools().ChooseTerrain(0x30);
    editor.Tools().Brush().Variant = TBrushVariant::Filler;
    for (std::uint16_t brush : {0x10, 0x20, 0x30, 0x50, 0x70, 0x80}) {
        editor.Tools().ChooseTerrain(brush);
        EXPECT_EQ(editor.Tools().Brush().Variant, TBrushVariant::Filler) << brush;
    }
    // A group without fillers turns the brush to Plain; the void group is the demo data's only
    // one, and the group after it starts with a used slot.
    editor.Tools().ChooseTerrain(0x00);
    EXPECT_EQ(editor.Tools().Brush().Variant, TBrushVariant::Plain);
    // Column and row 0 are on the map.
    editor.Tools().MouseMove(5, 5, false, false);
    EXPECT_EQ(view.pointer, "0,0");
    // A selection dragged from the top-left corner starts at row and column 0.
    editor.Tools().ChooseSelectTerrainTool();
    // The press at pixel (3, 3) is inside tile 0, so the selection starts at column and row 0.
    editor.Tools().MouseDown(TMouseButton::Left, 3, 3, false, false);
    editor.Tools().MouseMove(Px(2), Px(2), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(2), Px(2), false, false);
    ASSERT_TRUE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Selection()->Left, 0);
    EXPECT_EQ(editor.Terrain().Selection()->Top, 0);
    // The terrain paste outline shows at once where the pointer is.
    editor.Terrain().Copy();
    editor.Tools().MouseMove(Px(10), Px(12), false, false);
    // The paste tool takes the last pointer position at once, so the outline sits at (10, 12)
    // before any further move.
    editor.Tools().ChoosePasteTerrainTool();
    ASSERT_TRUE(editor.Tools().PasteOutline());
    EXPECT_EQ(editor.Tools().PasteOutline()->Left, 10);
    EXPECT_EQ(editor.Tools().PasteOutline()->Top, 12);
    // A neutral kind placed for a player who may own it.
    editor.Units().OwnNeutrals = true;
    editor.Tools().ChooseUnit(kGoldMineType);
    doc.dialogs.answers = {TModalResult::mrYes};
    Click(30, 30);
    ASSERT_EQ(doc->Units.size(), 1u);
    // With OwnNeutrals on and Yes answered, the new gold mine goes to player 0 instead of staying
    // neutral.
    EXPECT_EQ(doc->Units[0].Player(), 0) << "Yes: the player owns it";
}

TEST(TextCodecTest, GameStringsAreCodePage437) {
    // Each high byte becomes one UTF-8 sequence, of two or three bytes.
    EXPECT_EQ(Cp437ToUtf8("Kn\x81ppel"), "Kn\xC3\xBCppel");
    EXPECT_EQ(Cp437ToUtf8("\xE1\xB0\xFF"), "\xC3\x9F\xE2\x96\x91\xC2\xA0");
    // An embedded NUL passes through and does not end the conversion.
    EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(RecentFilesTest, OrderEleventhFileAndCaptions) {
    std::array<std::string, 10> entries{};
    for (int i = 1; i <= 11; ++i)
        UpdateRecentFiles(entries, "/maps/m" + std::to_string(i) + ".pud");
    EXPECT_EQ(entries[0], "/maps/m11.pud");
    EXPECT_EQ(entries[9], "/maps/m2.pud") << "the eleventh pushes the oldest out";
    // Re-adding m5 moves it to the front and closes its old slot, so m2 stays last.
    UpdateRecentFiles(entries, "/maps/m5.pud");
    EXPECT_EQ(entries[0], "/maps/m5.pud");
    EXPECT_EQ(entries[1], "/maps/m11.pud");
    EXPECT_EQ(entries[9], "/maps/m2.pud") << "a known file moves up without pushing one out";
    // Letter case makes another file, and another folder.
    UpdateRecentFiles(entries, "/maps/M5.pud");
    EXPECT_EQ(entries[0], "/maps/M5.pud");
    EXPECT_EQ(entries[1], "/maps/m5.pud");
    EXPECT_EQ(entries[9], "/maps/m3.pud");
    entries[2] = "/MAPS/m11.pud";
    entries[3] = "/other/far.pud";
    // Entries in the folder of the given file show only their name; a folder spelled in other
    // letter case, or another folder, shows the full path.
    const auto captions = RecentFileCaptions(entries, "/maps/m11.pud");
    EXPECT_EQ(captions[1], "&2 m5.pud");
    EXPECT_EQ(captions[2], "&3 /MAPS/m11.pud");
    EXPECT_EQ(captions[3], "&4 /other/far.pud");
    // The tenth caption uses "&0" as its accelerator.
    EXPECT_EQ(captions[9].substr(0, 3), "&0 ");
}

} // namespace
} // namespace tarnwick
