// The undo history: every kind of action steps back and forth, a new action drops what was
// undone, the history is bounded, and undoing everything gives the map it started from.

#include "editor/MapEditor.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "search/UnitSearch.h"
#include "support/GameData.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tarnwick {
namespace {

using testing::TDocument;

// Everything undo restores. The selection marks are left out: choosing units is no action, so a
// step holds them as they were when the action began or the next one came.
struct TState {
    // Copies of the MTXM and SQM layers, as State takes them.
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
    std::vector<std::uint8_t> Units; // the records as bytes
    // The defaulted comparison checks all four vectors member by member, so one differing byte
    // anywhere makes two states unequal.
    bool operator==(const TState&) const = default;
};

// What differs between two states, for the failure messages ("" when nothing).
std::string Differences(const TState& a, const TState& b) {
    std::string text;
    auto count = [](const auto& x, const auto& y) {
        // A length difference counts as one, and each differing position in the shared length adds
        // one. For example, sizes 3 and 4 with one differing element give 2.
        std::size_t n = x.size() == y.size() ? 0 : 1;
        for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
            n += x[i] != y[i];
        return n;
    };
    // Only the members with a nonzero count are named, in a fixed order. Equal states give the
    // empty string, which the tests compare against.
    for (auto [name, n] :
         {std::pair{"tiles", count(a.Tiles, b.Tiles)},
          std::pair{"movement", count(a.Movement, b.Movement)},
          std::pair{"oil", count(a.Oil, b.Oil)}, std::pair{"unit bytes", count(a.Units, b.Units)}})
        if (n > 0)
            text += std::string(name) + " " + std::to_string(n) + "; ";
    return text;
}

class UndoHistoryTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    // Declared after doc and view, so both exist before the editor is built from them.
    TMapEditor editor{doc.scenario, view};
    UndoHistoryTest() {
        doc.NewMap(64, 0);
        // A cell is 32 pixels wide, so 64 * 32 = 2048 pixels cover all 64 cells.
        view.width = view.height = 64 * 32; // every cell under the pointer
    }

    TState State() const {
        TState s{doc.map->MtxmLayer(), doc.map->SqmLayer(), doc.map->OilmLayer(), {}};
        // Each unit becomes 8 bytes: x low and high, y low and high, type, owner without the
        // selected bit, and value low and high. For example, x = 300 gives the bytes 44 and 1.
        for (const TPudUnit& u : doc.map->Units)
            for (int v : {u.x & 0xFF, u.x >> 8, u.y & 0xFF, u.y >> 8, int{u.type},
                          u.owner & ~kOwnerSelectedBit, u.value & 0xFF, u.value >> 8})
                s.Units.push_back(static_cast<std::uint8_t>(v));
        return s;
    }
    // Returns the pixel at a cell's centre. Cell 5 gives 176.
    static int Px(int tile) { return tile * 32 + 16; }
    // A press and release at the same pixel, with both flags false, counts as a single click.
    void Click(int tileX, int tileY) {
        editor.Tools().MouseDown(TMouseButton::Left, Px(tileX), Px(tileY), false, false);
        editor.Tools().MouseUp(TMouseButton::Left, Px(tileX), Px(tileY), false, false);
    }
    void Paint(std::uint16_t brush, int tileX, int tileY) {
        editor.Tools().ChooseTerrain(brush);
        Click(tileX, tileY);
    }
    void Place(int type, int tileX, int tileY) {
        editor.Tools().ChooseUnit(type);
        Click(tileX, tileY);
    }
    void SelectAllUnits() { editor.Units().SelectAll(); }
};

TEST_F(UndoHistoryTest, EveryKindOfActionStepsBackAndForth) {
    struct TAction {
        const char* name;
        std::function<void()> run;
    };
    // The actions run in this order, and later ones rely on earlier ones. Owner, paste and delete
    // need the units that were placed before them.
    const TAction actions[] = {
        {"Editing Terrain", [&] { Paint(0x10, 20, 20); }},
        {"Placing Unit(s)", [&] { Place(0, 5, 5); }},
        {"Placing Unit(s)", [&] { Place(2, 7, 5); }},
        {"Changing Unit(s) Owner",
         [&] {
             SelectAllUnits();
             editor.Units().ChoosePlayer(3);
         }},
        {"Pasting Units",
         [&] {
             SelectAllUnits();
             editor.Clipboard().Copy();
             editor.Clipboard().Paste(30, 30);
         }},
        {"Deleting Unit(s)",
         [&] {
             editor.Units().DeselectAll();
             // Only the first unit is marked, by setting its bit directly. The status is refreshed
             // before the delete.
             doc->Units[0].owner |= kOwnerSelectedBit;
             editor.Status().UpdateStatus();
             editor.Units().DeleteSelected();
         }},
        {"Filling Terrain",
         [&] {
             editor.Terrain().SetSelection(TRect{40, 40, 44, 44});
             editor.Tools().ChooseTerrain(0x80);
             editor.Terrain().Fill();
         }},
        {"Decorating Terrain",
         [&] {
             TDecorateOptions options;
             options.Groups.fill(true);
             options.Shares.fill(60);
             editor.Terrain().Decorate(options, false);
         }},
        {"Search/Replace",
         [&] {
             TUnitReplacement toPlayer5;
             toPlayer5.Owner = 4;
             RunUnitAction(editor, TUnitAction::Replace, TUnitCriteria{}, toPlayer5);
         }},
    };
    // states[k] is the map before action k and states[k + 1] the map after it. The undo loop
    // compares against the first, the redo loop against the second.
    std::vector<TState> states = {State()};
    for (const TAction& action : actions) {
        action.run();
        EXPECT_EQ(editor.History().Caption(), std::string("&Undo ") + action.name);
        // An action that changed nothing would give two equal states, and its undo and redo checks
        // would then prove nothing.
        ASSERT_NE(State(), states.back()) << action.name << " changed nothing";
        states.push_back(State());
    }
    EXPECT_EQ(editor.History().RedoCaption(), "R&edo");
    // Testing k-- > 0 runs k from the last index down to 0 and stops before the unsigned value
    // would wrap.
    for (std::size_t k = std::size(actions); k-- > 0;) {
        editor.Document().Undo();
        EXPECT_EQ(Differences(State(), states[k]), "") << "undo of " << actions[k].name;
        EXPECT_EQ(editor.History().RedoCaption(), std::string("R&edo ") + actions[k].name);
    }
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_EQ(editor.History().Caption(), "&Undo");
    for (std::size_t k = 0; k < std::size(actions); ++k) {
        editor.Document().Redo();
        EXPECT_EQ(Differences(State(), states[k + 1]), "") << "redo of " << actions[k].name;
        EXPECT_EQ(editor.History().Caption(), std::string("&Undo ") + actions[k].name);
    }
    EXPECT_FALSE(editor.History().CanRedo());
}

TEST_F(UndoHistoryTest, ANewActionDropsTheUndoneStepsAndAWithdrawnOneDoesNot) {
    Paint(0x10, 10, 10);
    Paint(0x80, 20, 20);
    editor.Document().Undo();
    ASSERT_TRUE(editor.History().CanRedo());
    // Player Properties without a wall change: the action is withdrawn, the redo stays.
    TTransaction(editor.Document(), "Changing Walls").Cancel();
    EXPECT_TRUE(editor.History().CanRedo());
    EXPECT_EQ(editor.History().Caption(), "&Undo Editing Terrain");
    // A refused click changes nothing: the redo stays too.
    Place(0, 10, 10); // a footman in water
    EXPECT_TRUE(editor.History().CanRedo());
    // This placement succeeds, so it becomes a new step and drops the undone stroke.
    Place(0, 30, 30);
    EXPECT_FALSE(editor.History().CanRedo());
    EXPECT_EQ(editor.History().RedoCaption(), "R&edo");
    editor.Document().Undo();
    editor.Document().Undo();
    EXPECT_FALSE(editor.History().CanUndo());
    // After both undos, cell (10, 10) is back to the new map's group, not the 0x10 one painted on
    // it.
    EXPECT_EQ(doc->getMTXM(10, 10) >> 4, 5);

    // New and Open forget everything.
    Paint(0x10, 10, 10);
    editor.Document().Undo();
    // Reset empties both stacks and brings the byte count to zero.
    editor.Document().Reset();
    EXPECT_FALSE(editor.History().CanUndo());
    EXPECT_FALSE(editor.History().CanRedo());
    EXPECT_EQ(editor.History().Bytes(), 0u);
}

TEST_F(UndoHistoryTest, TheHistoryIsBoundedAndKeepsOnlyWhatChanged) {
    // Strokes of a 1 x 1 water brush at 150 places: each step holds the few cells it changed,
    // far less than a copy of the map.
    std::size_t strokes = 0;
    // Cells lie on a grid 4 apart with 15 columns. For example, i = 16 paints (6, 6). Only strokes
    // that changed the map are counted, up to 150, with at most 200 tries.
    for (int i = 0; i < 200 && strokes < 150; ++i) {
        const TState before = State();
        Paint(0x10, 2 + 4 * (i % 15), 2 + 4 * (i / 15));
        strokes += State() != before;
    }
    ASSERT_EQ(strokes, 150u);
    EXPECT_EQ(editor.History().UndoSteps(), 150u);
    EXPECT_LT(editor.History().Bytes(), 150u * 2000u);
    for (int i = 0; i < 150; ++i)
        editor.Document().Undo();
    EXPECT_EQ(doc->getMTXM(2, 2) >> 4, 5);
    EXPECT_FALSE(editor.History().CanUndo());

    // The oldest steps go beyond the bound.
    for (std::size_t i = 0; i < TUndoHistory::kMaxSteps + 20; ++i) {
        TTransaction step(editor.Document(), "Editing Terrain");
        doc->setMTXM(static_cast<std::uint16_t>(i % 64), static_cast<std::uint16_t>(i / 64 % 64),
                     static_cast<std::uint16_t>(0x10 + i % 2));
    }
    editor.Document().Undo();
    // One step has moved to the redo side, so a full history shows kMaxSteps - 1 left to undo. The
    // 20 oldest steps are gone.
    EXPECT_EQ(editor.History().UndoSteps(), TUndoHistory::kMaxSteps - 1);
    EXPECT_EQ(editor.History().RedoSteps(), 1u);

    // A unit's value word alone (a gold mine's amount) is a change too.
    doc->Units = {{4, 4, 92, 15, 10}};
    {
        TTransaction step(editor.Document(), "Search/Replace");
        doc->Units[0].value = 20;
    }
    editor.Document().Undo();
    EXPECT_EQ(doc->Units[0].value, 10);

    // A change of the oil layer alone (the owner of a wall) is a change too.
    {
        TTransaction step(editor.Document(), "Editing Terrain");
        doc->setOILM(3, 3, 5);
    }
    editor.Document().Undo();
    EXPECT_EQ(doc->getOILM(3, 3), 0);
    editor.Document().Redo();
    EXPECT_EQ(doc->getOILM(3, 3), 5);
}

TEST_F(UndoHistoryTest, UndoingARandomSequenceGivesTheStartingMapByteForByte) {
    // A fixed seed makes every run follow the same sequence.
    std::mt19937 random(11);
    const std::array<std::uint16_t, 6> brushes = {0x10, 0x30, 0x50, 0x70, 0x80, 0x20};
    for (int round = 0; round < 4; ++round) {
        // Each round starts from a fresh map with an empty history.
        editor.Document().Reset();
        const TState start = State();
        std::vector<TState> states = {start};
        for (int step = 0; step < 25; ++step) {
            const int x = static_cast<int>(random() % 60) + 2,
                      y = static_cast<int>(random() % 60) + 2;
            switch (random() % 4) {
            case 0:
                editor.Tools().Brush().Size = 1 + 2 * static_cast<int>(random() % 3);
                Paint(brushes[random() % brushes.size()], x, y);
                break;
            case 1:
                // Some types or cells are refused, which is why states are only stored when the
                // map changed.
                Place(static_cast<int>(random() % 20), x, y);
                break;
            case 2:
                SelectAllUnits();
                editor.Units().ChoosePlayer(static_cast<int>(random() % 8));
                break;
            default:
                // x and y range from 2 to 61, so the rectangle from x - 2 to x + 2 stays inside
                // the 64-cell map.
                editor.Terrain().SetSelection(TRect{x - 2, y - 2, x + 2, y + 2});
                editor.Tools().ChooseTerrain(brushes[random() % brushes.size()]);
                editor.Terrain().Fill();
                break;
            }
            if (State() != states.back())
                states.push_back(State());
        }
        // Undoing everything must give the round's starting map, and redoing everything must give
        // the last state stored.
        while (editor.History().CanUndo())
            editor.Document().Undo();
        ASSERT_EQ(Differences(State(), start), "") << "round " << round;
        while (editor.History().CanRedo())
            editor.Document().Redo();
        ASSERT_EQ(Differences(State(), states.back()), "") << "round " << round;
    }
}

} // namespace
} // namespace tarnwick
