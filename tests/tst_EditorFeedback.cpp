// What the editor shows around the pointer: the frame of the brush or unit footprint, and the
// status bar's tool text with the player and why a placement is refused.

#include "editor/MapEditor.h"
#include "editor/PropertyCommands.h"
#include "editor/UnitRoles.h"
#include "editor/ViewZoom.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "terrain/BrushStroke.h"

#include "terrain/TerrainClass.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

class EditorFeedbackTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    EditorFeedbackTest() {
        doc.NewMap(32, 0);
        view.width = view.height = 32 * 32;
    }
    void Hover(int tileX, int tileY) {
        editor.Tools().MouseMove(tileX * 32 + 16, tileY * 32 + 16, false, false);
    }
    std::optional<TRect> FrameInTiles() const {
        auto f = editor.Tools().PointerFrame();
        if (f)
            *f = {f->Left / 32, f->Top / 32, f->Right / 32, f->Bottom / 32};
        return f;
    }
};

TEST_F(EditorFeedbackTest, TheFrameCoversTheBrushOrUnitFootprint) {
    editor.Tools().ChooseTerrain(0x10);
    struct TCase {
        int size, x, y;
        TRect frame;
    };
    const TCase cases[] = {
        {1, 10, 10, {10, 10, 11, 11}}, {3, 10, 10, {9, 9, 12, 12}},   {5, 10, 10, {8, 8, 13, 13}},
        {5, 0, 1, {0, 0, 3, 4}},       {5, 31, 30, {29, 28, 32, 32}},
    };
    for (const TCase& c : cases) {
        editor.Tools().Brush().Size = c.size;
        Hover(c.x, c.y);
        ASSERT_TRUE(FrameInTiles());
        EXPECT_TRUE(*FrameInTiles() == c.frame) << c.size << " at " << c.x << "," << c.y;
    }
    editor.Tools().ChooseMovementTool(); // the movement brush paints one cell
    Hover(10, 10);
    EXPECT_TRUE(*FrameInTiles() == (TRect{10, 10, 11, 11}));
    editor.Tools().ChooseUnit(74); // a town hall: 4 x 4
    Hover(3, 4);
    EXPECT_TRUE(*FrameInTiles() == (TRect{3, 4, 7, 8}));
    editor.Tools().ChooseUnit(0); // a footman: one cell
    Hover(6, 2);
    EXPECT_TRUE(*FrameInTiles() == (TRect{6, 2, 7, 3}));
    // Below the map (the view is larger than the map): no pointer tile.
    view.height = 48 * 32;
    Hover(5, 40);
    EXPECT_EQ(view.pointer, "");
}

TEST_F(EditorFeedbackTest, TheToolTextNamesToolBrushPlayerAndRefusal) {
    EXPECT_EQ(editor.Status().ToolText(), "Select Units - Player 1 (Red)");
    editor.Tools().ChooseTerrain(0x30);
    editor.Tools().Brush().Size = 3;
    editor.Tools().Brush().Dark = true;
    EXPECT_EQ(editor.Status().ToolText(), "Dirt (dark), plain, 3 x 3 - Player 1 (Red)");
    editor.Tools().ChooseTerrain(0xB0);
    editor.Units().ChoosePlayer(4);
    EXPECT_EQ(editor.Status().ToolText(), "Human Wall, 3 x 3 - Player 5 (Orange)");
    editor.Units().ChoosePlayer(15);
    editor.Tools().ChooseUnit(92);
    EXPECT_EQ(editor.Status().ToolText(), "Gold Mine - Neutral");

    editor.Units().ChoosePlayer(0);
    editor.Tools().ChooseUnit(0);
    for (std::uint16_t y = 0; y < 4; ++y)
        for (std::uint16_t x = 0; x < 4; ++x)
            doc->setSQM(x, y, 0x40);
    Hover(2, 2);
    EXPECT_EQ(editor.Status().ToolText(), "Footman - Player 1 (Red) - refused: on water");
    EXPECT_TRUE(editor.Tools().PointerFrameInvalid());
    Hover(8, 8);
    EXPECT_EQ(editor.Status().ToolText(), "Footman - Player 1 (Red)");
    Hover(2, 2);
    editor.Tools().MouseLeave();
    EXPECT_EQ(editor.Status().ToolText(), "Footman - Player 1 (Red)") << "no pointer, no refusal";

    doc->ChangeEra(1);
    editor.Tools().ChooseTerrain(0x50);
    editor.Tools().Brush().Dark = false;
    EXPECT_EQ(editor.Status().ToolText(), "Snow (light), plain, 3 x 3 - Player 1 (Red)");
}

TEST_F(EditorFeedbackTest, APickedTileIsPaintedAsPickedAndACellCanBeClickedAgain) {
    // Filler chosen before: a picked tile still paints exactly its own variant.
    editor.Tools().ChooseTerrain(0x50);
    editor.Tools().Brush().Variant = TBrushVariant::Filler;
    editor.Tools().ChooseCustomTile(0x0052);
    EXPECT_EQ(editor.Tools().Brush().Variant, TBrushVariant::Plain);
    editor.Tools().MouseDown(TMouseButton::Left, 10 * 32 + 16, 10 * 32 + 16, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, 10 * 32 + 16, 10 * 32 + 16, false, false);
    EXPECT_EQ(doc->getMTXM(10, 10), 0x0052);

    // A unit placed, undone, and placed again with a second click on the same cell.
    editor.Tools().ChooseUnit(0);
    for (int click = 0; click < 2; ++click) {
        editor.Tools().MouseDown(TMouseButton::Left, 6 * 32 + 16, 6 * 32 + 16, false, false);
        editor.Tools().MouseUp(TMouseButton::Left, 6 * 32 + 16, 6 * 32 + 16, false, false);
        ASSERT_EQ(doc->Units.size(), 1u) << "click " << click;
        editor.Document().Undo();
        EXPECT_TRUE(doc->Units.empty());
    }
}

// Whether a repaint rectangle (not the whole view) covers the middle of a cell.
bool Repainted(const testing::TRecordingView& view, int cellX, int cellY) {
    const int x = cellX * 32 + 16, y = cellY * 32 + 16;
    return std::any_of(view.invalidated.begin(), view.invalidated.end(), [&](const TRect& r) {
        return !r.Empty() && r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
    });
}

TEST_F(EditorFeedbackTest, UnitCommandsRepaintWhatTheyChange) {
    auto add = [&](int type, int x, int y, int owner) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    };
    add(0, 10, 10, 0);          // a footman
    add(94, 5, 5, 1);           // the start location of player 2
    add(94, 20, 20, 0);         // the start location of player 1
    add(23, 28, 4, 0);          // a hero
    doc->setMTXM(15, 15, 0xB0); // a human wall of player 2
    doc->setOILM(15, 15, 0xF9);
    editor.Document().Reset(); // as opened
    editor.Units().SelectAll();
    EXPECT_TRUE(Repainted(view, 10, 10) && Repainted(view, 20, 20)) << "select all";
    view.invalidated.clear();
    editor.Units().DeselectAll();
    EXPECT_TRUE(Repainted(view, 28, 4)) << "deselect all";

    // Giving the footman and player 1's start location to player 2, whose own start location
    // the user deletes.
    doc->Units[0].owner |= kOwnerSelectedBit;
    doc->Units[2].owner |= kOwnerSelectedBit;
    editor.Status().UpdateStatus();
    view.invalidated.clear();
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChoosePlayer(1);
    EXPECT_TRUE(Repainted(view, 10, 10)) << "the footman";
    EXPECT_TRUE(Repainted(view, 20, 20)) << "the start location given";
    EXPECT_TRUE(Repainted(view, 5, 5)) << "the start location deleted";

    view.invalidated.clear();
    doc.dialogs.answers = {TModalResult::mrYes};
    editor.Units().ChangeHeroes();
    EXPECT_TRUE(Repainted(view, 28, 4)) << "the hero";

    // Player 2 becomes orc: its footman turns into a grunt, its human wall an orc wall.
    view.invalidated.clear();
    TPlayerProperties players = TPlayerProperties::Read(*doc.map);
    players.Race[1] = 1;
    doc.dialogs.answers = {TModalResult::mrYes};
    ApplyPlayerPropertiesCommand(editor, players);
    EXPECT_EQ(doc->Units[0].type, 1);
    EXPECT_TRUE(Repainted(view, 10, 10)) << "the footman of a new race";
    EXPECT_EQ(doc->getMTXM(15, 15), 0xC0);
    EXPECT_TRUE(Repainted(view, 15, 15)) << "the wall";
}

TEST(ViewZoomTest, ZoomingKeepsTheMapPointUnderThePointer) {
    // Offset and pointer in view pixels; the map pixel under the pointer stays the same.
    for (int from = kMinZoomShift; from <= kMaxZoomShift; ++from)
        for (int to = kMinZoomShift; to <= kMaxZoomShift; ++to)
            for (int pointer : {0, 17, 300}) {
                const int offset = MapToView(800, from);
                const int mapPixel = ViewToMap(offset + pointer, from);
                const int zoomed = ZoomedOffset(offset, pointer, from, to);
                EXPECT_EQ(MapToView(mapPixel, to), zoomed + pointer) << from << "->" << to;
            }
    EXPECT_EQ(ZoomedOffset(100, 50, 0, 1), 25); // map pixel 150 is view pixel 75 at 50 %
    EXPECT_EQ(ZoomedOffset(25, 50, 1, 0), 100);
    EXPECT_EQ(ViewToMap(5, 3), 40);
    EXPECT_EQ(MapToView(-1, 2), -1) << "left of the map stays left of it";
    EXPECT_EQ(ViewToMap(7, -2), 1) << "at 400 % view pixels 4..7 are map pixel 1";
    EXPECT_EQ(ViewToMap(-1, -2), -1);
    EXPECT_EQ(MapToView(3, -1), 6);
    EXPECT_EQ(ClampZoom(7), kMaxZoomShift);
    EXPECT_EQ(ClampZoom(-3), kMinZoomShift);
}

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, StatusTexts) {
    Add(92, 10, 10, 15, 6);
    Select({0});
    EXPECT_EQ(view.status, "Gold Mine(Gold Amount: 15000)");
    doc->Units.clear();
    for (int i = 0; i < 7; ++i)
        Add(0, i, 0, i < 3 ? 1 : 4);
    Select({0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(view.status, "Player: 2,5   [7 Units selected]");
    const auto checks = editor.Status().PlayerChecks();
    EXPECT_TRUE(checks[1] && checks[4] && !checks[0]);
    doc->Units = {{1, 1, 0, 0x82, 1}};
    editor.Status().UpdateStatus();
    EXPECT_EQ(view.status, "Player: 3; Footman(Passive)");
    EXPECT_NE(editor.Status().MapStatsText().find("NumUnits: 1\n  Player  3: 1\n"),
              std::string::npos);
    EXPECT_NE(editor.Status().MapStatsText().find("Copied Units: none"), std::string::npos);
}

// A terrain selection's statistics: its cells by kind, its units per owner, its gold and oil,
// in Map Stats and in the status bar (when no unit is selected).
TEST_F(MapEditorTest, TheTerrainSelectionSaysWhatItHolds) {
    for (const auto& [tile, kind] :
         std::vector<std::pair<std::uint16_t, TTerrainClass>>{{0x0010, TTerrainClass::Water},
                                                              {0x0025, TTerrainClass::Water},
                                                              {0x0103, TTerrainClass::Water},
                                                              {0x0221, TTerrainClass::Coast},
                                                              {0x0034, TTerrainClass::Dirt},
                                                              {0x0312, TTerrainClass::Dirt},
                                                              {0x0052, TTerrainClass::Grass},
                                                              {0x0506, TTerrainClass::Grass},
                                                              {0x0070, TTerrainClass::Trees},
                                                              {0x0701, TTerrainClass::Trees},
                                                              {0x0081, TTerrainClass::Rock},
                                                              {0x0402, TTerrainClass::Rock},
                                                              {0x0090, TTerrainClass::Walls},
                                                              {0x00C3, TTerrainClass::Walls},
                                                              {0x0905, TTerrainClass::Walls}})
        EXPECT_EQ(TerrainClassOf(tile), kind) << tile;
    for (std::uint16_t y = 0; y < 2; ++y)
        for (std::uint16_t x = 0; x < 3; ++x)
            doc->setMTXM(x, y, x == 0 ? 0x0010 : 0x0070);
    doc->Units = {{1, 1, kGoldMine, 15, 8}, {2, 0, 0, 1, 0}, {5, 5, 0, 1, 0}};
    editor.Terrain().SetSelection(TRect{0, 0, 3, 2});
    EXPECT_EQ(view.status, "Area 3 x 2: 6 cells, 2 units, gold 20000, oil 0");
    EXPECT_NE(editor.Status().MapStatsText().find("Selection: 3 x 2 (6 cells)\n  water: 2\n  "
                                                  "trees: 4\nUnits in it: 2\n  player 2: "
                                                  "1\n  neutral: 1\nGold: 20000\nOil: 0\n"),
              std::string::npos)
        << editor.Status().MapStatsText();
}

TEST_F(MapEditorTest, FeedbackGoesWithTheToolAndThePointer) {
    editor.Tools().ChooseUnit(0);
    editor.Tools().MouseMove(Px(5), Px(5), false, false);
    ASSERT_TRUE(editor.Tools().PointerFrame());
    const int before = view.invalidations;
    editor.Tools().ChooseSelectTool();
    EXPECT_FALSE(editor.Tools().PointerFrame());
    EXPECT_GT(view.invalidations, before) << "the old frame is drawn over";

    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().MouseMove(Px(6), Px(6), false, false);
    ASSERT_TRUE(editor.Tools().PointerFrame());
    editor.Tools().MouseLeave();
    EXPECT_FALSE(editor.Tools().PointerFrame());
    EXPECT_EQ(view.pointer, "");

    Add(0, 2, 2);
    Select({0});
    editor.Clipboard().Copy();
    editor.Tools().ChoosePasteUnitsTool();
    editor.Tools().MouseMove(Px(12), Px(12), false, false);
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
        return TRect{x * 32 - 1, y * 32 - 1, (x + 1) * 32 + 1, (y + 1) * 32 + 1};
    };
    auto repainted = [&](const TRect& r) {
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
    doc->setSQM(9, 9, 0x0240);
    editor.Tools().MouseMove(Px(9), Px(9), false, false);
    EXPECT_EQ(editor.Tools().MovementBrush(), 0x0240);

    // Placing a unit redraws the minimap.
    const int repaints = view.minimapRepaints;
    editor.Tools().ChooseUnit(0);
    Click(20, 20);
    EXPECT_GT(view.minimapRepaints, repaints);
}

TEST_F(MapEditorTest, ChoosingAToolDeselectsAndSaysSo) {
    Add(0, 2, 2);
    Add(0, 4, 4);
    Select({0, 1});
    EXPECT_EQ(view.status, "Player: 1   [2 Units selected]");
    editor.Tools().ChooseTerrain(0x10);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(editor.Status().SelectedCount(), 0);
}

TEST_F(MapEditorTest, ToolDetailsUsersSee) {
    view.width = view.height = 64 * 32;
    // The select tool drops Dark.
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Dark = true;
    editor.Tools().ChooseSelectTool();
    EXPECT_FALSE(editor.Tools().Brush().Dark);
    // So does a tile picked for the custom brush, and the first tile of the wall blocks is
    // placed exactly as picked.
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Dark = true;
    editor.Tools().ChooseCustomTile(0x0800);
    EXPECT_FALSE(editor.Tools().Brush().Dark);
    Click(40, 40);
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
    editor.Tools().MouseDown(TMouseButton::Left, 3, 3, false, false);
    editor.Tools().MouseMove(Px(2), Px(2), false, false);
    editor.Tools().MouseUp(TMouseButton::Left, Px(2), Px(2), false, false);
    ASSERT_TRUE(editor.Terrain().Selection());
    EXPECT_EQ(editor.Terrain().Selection()->Left, 0);
    EXPECT_EQ(editor.Terrain().Selection()->Top, 0);
    // The terrain paste outline shows at once where the pointer is.
    editor.Terrain().Copy();
    editor.Tools().MouseMove(Px(10), Px(12), false, false);
    editor.Tools().ChoosePasteTerrainTool();
    ASSERT_TRUE(editor.Tools().PasteOutline());
    EXPECT_EQ(editor.Tools().PasteOutline()->Left, 10);
    EXPECT_EQ(editor.Tools().PasteOutline()->Top, 12);
    // A neutral kind placed for a player who may own it.
    editor.Units().OwnNeutrals = true;
    editor.Tools().ChooseUnit(kGoldMine);
    doc.dialogs.answers = {TModalResult::mrYes};
    Click(30, 30);
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].Player(), 0) << "Yes: the player owns it";
}

} // namespace
} // namespace tarnwick
