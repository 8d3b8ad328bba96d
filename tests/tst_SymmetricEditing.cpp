// Editing under a symmetry: where the images of units go and for whom, placements refused as a
// whole, counterparts deleted and given, and every symmetric action one undo step.

#include "editor/MapEditor.h"
#include "editor/SymmetricUnits.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "support/TerrainChecks.h"
#include "terrain/BrushStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarnwick {
namespace {

using testing::TDocument;

constexpr int kGryphon = 42, kHumanStart = 94;

class SymmetricEditingTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    SymmetricEditingTest() {
        doc.NewMap(64, 0);
        view.width = view.height = 64 * 32;
    }
    void Click(int tileX, int tileY) {
        editor.Tools().MouseDown(TMouseButton::Left, tileX * 32 + 16, tileY * 32 + 16, false,
                                 false);
        editor.Tools().MouseUp(TMouseButton::Left, tileX * 32 + 16, tileY * 32 + 16, false, false);
    }
    std::vector<std::array<int, 3>> Units() { // x, y, player; sorted
        std::vector<std::array<int, 3>> units;
        for (const TPudUnit& unit : doc->Units)
            units.push_back({unit.x, unit.y, unit.Player()});
        std::sort(units.begin(), units.end());
        return units;
    }
};

TEST_F(SymmetricEditingTest, ImagesOfAUnitLieWhereEachSymmetryPutsThemClockwiseFromThePointer) {
    struct TCase {
        TSymmetry symmetry;
        int type, x, y;
        std::vector<std::array<int, 3>> places; // x, y, offset; the pointer's own first
    };
    const TCase cases[] = {
        {TSymmetry::None, kGoldMine, 5, 6, {{5, 6, 0}}},
        {TSymmetry::LeftRight, kGoldMine, 5, 6, {{5, 6, 0}, {56, 6, 1}}},
        {TSymmetry::TopBottom, kGoldMine, 5, 6, {{5, 6, 0}, {5, 55, 1}}},
        {TSymmetry::FourWay, kGoldMine, 5, 6, {{5, 6, 0}, {56, 6, 1}, {5, 55, 3}, {56, 55, 2}}},
        {TSymmetry::Rotate180, kGoldMine, 5, 6, {{5, 6, 0}, {56, 55, 1}}},
        {TSymmetry::Rotate90, kGoldMine, 5, 6, {{5, 6, 0}, {55, 5, 1}, {56, 55, 2}, {6, 56, 3}}},
        // From the bottom-right part the offsets count on from there.
        {TSymmetry::FourWay, kGoldMine, 56, 55, {{56, 55, 0}, {5, 55, 1}, {56, 6, 3}, {5, 6, 2}}},
        // A flyer's mirror at 63 - 4 = 59 moves to the even cell 58.
        {TSymmetry::LeftRight, kGryphon, 4, 4, {{4, 4, 0}, {58, 4, 1}}},
        // A mine across the axis is its own image: placed once.
        {TSymmetry::LeftRight, kGoldMine, 30, 6, {{30, 6, 0}, {31, 6, 1}}},
        {TSymmetry::LeftRight, kHumanStart, 31, 6, {{31, 6, 0}, {32, 6, 1}}},
    };
    for (const TCase& c : cases) {
        std::vector<std::array<int, 3>> places;
        for (const TUnitImagePlace& p : UnitImagePlaces(*doc.map, c.symmetry, c.type, c.x, c.y, 0))
            places.push_back({p.X, p.Y, p.Offset});
        EXPECT_EQ(places, c.places)
            << SymmetryKey(c.symmetry) << " " << c.type << " at " << c.x << "," << c.y;
    }
}

TEST_F(SymmetricEditingTest, StartLocationImagesGoToTheNextPlayersTheMapHas) {
    doc->OWNR[2] = kControllerNobody; // players 1, 2, 4, 5: player 3 is left out
    doc->OWNR[5] = doc->OWNR[6] = doc->OWNR[7] = kControllerNobody;
    const auto owners = [&](int player) {
        std::vector<int> result;
        for (const TUnitImagePlace& p :
             UnitImagePlaces(*doc.map, TSymmetry::FourWay, kHumanStart, 5, 6, player))
            result.push_back(p.Owner);
        return result;
    };
    EXPECT_EQ(owners(0), (std::vector<int>{0, 1, 4, 3})); // offsets 0, 1, 3, 2
    EXPECT_EQ(owners(4), (std::vector<int>{4, 0, 3, 1}));
    doc->OWNR[4] = kControllerNobody; // three players: the fourth image is left out
    EXPECT_EQ(owners(0), (std::vector<int>{0, 1, 3}));
    // Mixed races: the image of a human start location for an orc player is the orc one.
    doc->SIDE[1] = 1;
    editor.Symmetry = TSymmetry::LeftRight;
    editor.Tools().ChooseUnit(kHumanStart);
    Click(5, 6);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(std::tie(doc->Units[1].x, doc->Units[1].type),
              std::make_tuple(std::uint16_t{58}, std::uint8_t{kHumanStart + 1}));
    EXPECT_EQ(doc->Units[1].Player(), 1);
    // Player 2's start is found by its role: a human one moves to the image, no second start.
    doc->Units[1].type = kHumanStart;
    Click(5, 9);
    ASSERT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(std::tie(doc->Units[1].x, doc->Units[1].y),
              std::make_tuple(std::uint16_t{58}, std::uint16_t{9}));
    // Other units keep their owner.
    EXPECT_EQ(UnitImagePlaces(*doc.map, TSymmetry::LeftRight, kGoldMine, 5, 6, 15)[1].Owner, 15);
}

// The overlay's grid under each symmetry says for every cell what a placement there would find.
TEST_F(SymmetricEditingTest, ThePlacementGridAnswersAsAPlacementWithItsImages) {
    doc.NewMap(32, 0);
    doc->OWNR[3] = kControllerNobody;
    for (const auto& [type, x, y, owner] : std::vector<std::array<int, 4>>{
             {kGoldMine, 3, 3, 15}, {0, 20, 9, 1}, {kHumanStart, 9, 20, 2}})
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    for (const TSymmetry symmetry : {TSymmetry::LeftRight, TSymmetry::FourWay, TSymmetry::Rotate90})
        for (const int type : {kHumanStart, 74, kGryphon}) {
            const std::vector<std::uint8_t> grid =
                ImagePlacementGrid(*doc.map, {}, symmetry, type, 0);
            int differ = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differ += (grid[static_cast<std::size_t>(y) * 32 + x] != 0) !=
                              (CheckImagePlaces(*doc.map, {}, type,
                                                UnitImagePlaces(*doc.map, symmetry, type, x, y, 0))
                                   .Refusal == TPlacementRefusal::None);
            EXPECT_EQ(differ, 0) << static_cast<int>(symmetry) << ", type " << type;
        }
}

TEST_F(SymmetricEditingTest, APlacementIsAppliedAtEveryImageOrRefusedWholeAsOneUndoStep) {
    editor.Symmetry = TSymmetry::FourWay;
    editor.Tools().ChooseUnit(kHumanStart);
    Click(5, 6);
    EXPECT_EQ(Units(),
              (std::vector<std::array<int, 3>>{{5, 6, 0}, {5, 57, 3}, {58, 6, 1}, {58, 57, 2}}));
    EXPECT_EQ(editor.History().Caption(), "&Undo Placing Unit(s)");
    // Water under one image refuses the whole placement, and the status bar names the image.
    for (std::uint16_t y = 20; y < 22; ++y)
        for (std::uint16_t x = 40; x < 44; ++x)
            doc->setMTXM(x, y, kTileLightWater);
    for (std::uint16_t y = 20; y < 22; ++y)
        for (std::uint16_t x = 40; x < 44; ++x)
            doc->setSQM(x, y, kWaterBit);
    editor.Tools().ChooseUnit(kGoldMine);
    editor.Tools().MouseMove(21 * 32, 20 * 32, false, false);
    EXPECT_EQ(editor.Tools().PointerRefusal(), TPlacementRefusal::OnWater);
    EXPECT_NE(editor.Status().ToolText().find("refused at 40,20: on water"), std::string::npos)
        << editor.Status().ToolText();
    Click(21, 20);
    EXPECT_EQ(doc->Units.size(), 4u);
    editor.Document().Undo();
    EXPECT_TRUE(doc->Units.empty());
    // Room for one unit but four images: none is placed, and the limit is said once.
    for (int i = 0; i < kMaxUnits - 1; ++i)
        doc->Units.push_back({static_cast<std::uint16_t>(i % 60),
                              static_cast<std::uint16_t>(30 + i / 60 % 2), 0, 0, 0});
    doc.scenario.Reset();
    editor.Tools().ChooseUnit(kGoldMine);
    Click(5, 6);
    EXPECT_EQ(doc->Units.size(), static_cast<std::size_t>(kMaxUnits - 1));
    EXPECT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_FALSE(editor.History().CanUndo());
}

TEST_F(SymmetricEditingTest, DeletingAndGivingReachTheCounterparts) {
    editor.Symmetry = TSymmetry::LeftRight;
    editor.Tools().ChooseUnit(kGoldMine);
    Click(5, 6);
    editor.Tools().ChooseUnit(0); // footmen for player 1
    Click(10, 20);
    ASSERT_EQ(doc->Units.size(), 4u);
    editor.Tools().ChooseSelectTool();
    for (TPudUnit& unit : doc->Units)
        if (unit.type == 0 && unit.x == 10)
            unit.owner |= kOwnerSelectedBit;
    editor.Units().ChoosePlayer(2); // player 3, its counterpart to player 4
    EXPECT_EQ(Units(),
              (std::vector<std::array<int, 3>>{{5, 6, 15}, {10, 20, 2}, {53, 20, 3}, {56, 6, 15}}));
    editor.Units().DeselectAll();
    doc->Units[0].owner |= kOwnerSelectedBit; // the left mine
    editor.Units().DeleteSelectedAndCounterparts();
    EXPECT_EQ(Units(), (std::vector<std::array<int, 3>>{{10, 20, 2}, {53, 20, 3}}));
    editor.Document().Undo();
    EXPECT_EQ(doc->Units.size(), 4u);
    // Cut takes the counterpart too, in one step.
    editor.Units().DeselectAll();
    for (TPudUnit& unit : doc->Units)
        if (unit.type == 0 && unit.x == 10)
            unit.owner |= kOwnerSelectedBit;
    editor.Clipboard().Cut();
    EXPECT_EQ(Units(), (std::vector<std::array<int, 3>>{{5, 6, 15}, {56, 6, 15}}));
    EXPECT_EQ(editor.Clipboard().Units.size(), 1u);
    // Paste places the images too, in one step.
    editor.Clipboard().Paste(20, 30);
    EXPECT_EQ(Units(),
              (std::vector<std::array<int, 3>>{{5, 6, 15}, {20, 30, 2}, {43, 30, 2}, {56, 6, 15}}));
    EXPECT_EQ(editor.History().Caption(), "&Undo Pasting Units");
    editor.Document().Undo();
    editor.Document().Undo();
    EXPECT_EQ(doc->Units.size(), 4u);
}

TEST_F(SymmetricEditingTest, AStrokeWithItsImagesIsOneUndoStepAndUndoesWhole) {
    editor.Symmetry = TSymmetry::Rotate90;
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    editor.Tools().ChooseTerrain(kTileLightWater);
    editor.Tools().Brush().Size = 3;
    editor.Tools().MouseDown(TMouseButton::Left, 10 * 32, 12 * 32, false, false);
    editor.Tools().MouseMove(11 * 32, 12 * 32, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, 11 * 32, 12 * 32, false, false);
    for (const auto& [x, y] : {std::pair{10, 12}, {51, 10}, {53, 51}, {12, 53}})
        EXPECT_EQ(doc->getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) &
                      0xFFF0,
                  kTileLightWater)
            << x << "," << y;
    EXPECT_TRUE(editor.Modified());
    editor.Document().Undo();
    EXPECT_EQ(doc->MtxmLayer(), before);
    EXPECT_FALSE(editor.Modified());
}

// Every terrain action on a symmetric map leaves it symmetric and fitted: brush, custom brush,
// movement brush, fill, paste and decoration.
TEST_F(SymmetricEditingTest, EveryTerrainActionKeepsTheMapSymmetric) {
    // A water-grass boundary tile, painted on a map of its own.
    TDocument scratch;
    scratch->NewMap(64, 0);
    TBrushSettings water;
    water.Tile = kTileLightWater;
    TBrushStroke().Paint(*scratch.map, 10, 10, water);
    const std::uint16_t boundary = scratch->getMTXM(9, 10);
    ASSERT_GE(boundary, 0x100);
    TDecorateOptions decorations;
    decorations.Groups.fill(true);
    decorations.Shares.fill(50);

    const std::pair<const char*, std::function<void()>> actions[] = {
        {"brush", [&] { editor.Tools().ChooseTerrain(kTileLightWater), Click(5, 40); }},
        {"custom", [&] { editor.Tools().ChooseCustomTile(boundary), Click(5, 5); }},
        {"movement",
         [&] {
             editor.Tools().ChooseMovementTool();
             editor.Tools().SetMovementBrush(0x0081);
             Click(7, 8);
         }},
        {"fill",
         [&] {
             editor.Tools().ChooseTerrain(kTileRock);
             editor.Terrain().SetSelection(TRect{3, 3, 9, 7});
             editor.Terrain().Fill();
         }},
        {"paste",
         [&] {
             editor.Terrain().SetSelection(TRect{2, 37, 9, 44}); // the brush's water
             editor.Terrain().Copy();
             editor.Tools().ChoosePasteTerrainTool();
             Click(12, 20);
         }},
        {"decorate", [&] { editor.Terrain().Decorate(decorations, false); }},
    };
    testing::MakeUniform(*doc.map);
    editor.Symmetry = TSymmetry::FourWay;
    for (const auto& [name, action] : actions) {
        const std::vector<std::uint16_t> before = doc->MtxmLayer(), movement = doc->SqmLayer();
        action();
        EXPECT_TRUE(doc->MtxmLayer() != before || doc->SqmLayer() != movement) << name;
        EXPECT_EQ(testing::Asymmetries(*doc.map, TSymmetry::FourWay), 0) << name;
        EXPECT_EQ(testing::Mismatches(*doc.map), 0) << name;
    }
}

} // namespace
} // namespace tarnwick
