// The scenario document, checked against a model: random sequences of every kind of user
// command, with real saves and opens, undos and redos among them. After each command every unit
// is drawable, every change of the saved bytes left exactly one undo step and every step changed
// them, the notices covered every changed cell, the modified mark is set exactly when the bytes
// differ from the file last saved or opened, and the version moved whenever the bytes did (the
// recovery copy's rule); a command that throws half-way leaves bytes and history as they were.
// Undoing everything gives the first file byte for byte, redoing everything the last.

#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/MapSizeCommand.h"
#include "editor/PropertyCommands.h"
#include "plugins/PlugInBlock.h"
#include "plugins/PlugInRun.h"
#include "scenario/MapData.h"
#include "search/TerrainSearch.h"
#include "search/UnitSearch.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <tuple>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;

// The seed parameter goes to both the document and the random engine. Members initialise in
// declaration order, so doc and view must stay above editor, which is built from doc.scenario and
// view.
class DocumentHistoryTest : public ::testing::TestWithParam<std::uint32_t> {
protected:
    testing::TDocument doc{GetParam()};
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    testing::TTempDir dir;
    // Seeded with the same parameter each run, so a seed replays the same picks of commands and
    // arguments.
    std::mt19937 random{GetParam()};

    TScenarioDocument& document = doc.scenario;
    // Filled by the subscription below and cleared before each step, so it holds only the notices
    // of the step just taken.
    std::vector<TChange> notices;

    DocumentHistoryTest() {
        // A 64 by 64 map; the click and rectangle ranges in Commands and the MTXM index in
        // PlugInTakeBack are sized for 64 cells a side.
        doc.NewMap(64, 0);
        // 64 cells times 32 pixels gives 2048, so any tile clicked lies inside the view.
        view.width = view.height = 64 * 32; // every cell under the pointer, no scrolling
        document.Subscribe([this](const TChange& change) { notices.push_back(change); });
    }
    // One fixed path, so each save overwrites it and an open always reads the most recent save.
    std::string SavedFile() const { return (dir.Path() / "saved.pud").string(); }
    // Every cell that differs between the layers before and now lies in a notified rectangle.
    ::testing::AssertionResult NoticesCover(const std::vector<std::uint16_t>& tiles,
                                            const std::vector<std::uint16_t>& movement,
                                            const std::vector<std::uint8_t>& oil) {
        // A notice that replaced the document or changed its size counts as covering everything.
        // After a size change the layers before and now differ in length, so a cell-by-cell
        // comparison would not line up.
        for (const TChange& change : notices)
            if (change.Replaced || change.Size)
                return ::testing::AssertionSuccess();
        // Index i maps to x = i % width and y = i / width; on a 64-wide map, i = 130 is cell 2,2.
        // Only cells whose tile, movement or oil value changed need a covering rectangle.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i] == doc->MtxmLayer()[i] && movement[i] == doc->SqmLayer()[i] &&
                oil[i] == doc->OilmLayer()[i])
                continue;
            const int x = static_cast<int>(i % doc->Width()),
                      y = static_cast<int>(i / doc->Width());
            const bool covered = std::any_of(notices.begin(), notices.end(), [&](const TChange& c) {
                return std::any_of(c.Cells.begin(), c.Cells.end(), [&](const TTileRect& r) {
                    // Rectangles are half-open: Left and Top are inside, Right and Bottom are not.
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                });
            });
            if (!covered)
                return ::testing::AssertionFailure() << "cell " << x << "," << y << " not notified";
        }
        return ::testing::AssertionSuccess();
    }

    // Gives 0 to n - 1 from the engine by remainder; n must be above zero.
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Called after every step, so the bytes always carry the rebuilt region data and comparisons
    // between steps see the same derived data a saved file would.
    TBytes Bytes() {
        doc->RebuildRegions(); // as a save does
        return doc->PudBytes();
    }
    void Click(int tileX, int tileY) {
        // Tile to pixel centre: tile 3 gives 3 * 32 + 16 = 112. Press and release at the same
        // point make a single click.
        const int x = tileX * 32 + 16, y = tileY * 32 + 16;
        editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
        editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
    }
    // Selects one unit (of `type`, when given) at random; false when there is none.
    bool SelectOne(std::optional<int> type = std::nullopt) {
        // The selection is set directly through kOwnerSelectedBit, so everything is deselected
        // first to leave exactly one unit selected.
        editor.Units().DeselectAll();
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < doc->Units.size(); ++i)
            if (!type || doc->Units[i].type == *type)
                candidates.push_back(i);
        if (candidates.empty())
            return false;
        doc->Units[candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))]]
            .owner |= kOwnerSelectedBit;
        return true;
    }
    TBytes Noise(std::size_t size) {
        TBytes bytes(size);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return bytes;
    }
    static TBytes Chunk(const char* name, const TBytes& content) {
        // Layout: four name bytes, then the content length as four little-endian bytes, then the
        // content. A length of 782 (0x30E) gives 0E 03 00 00. Only the first four characters of
        // name are copied.
        TBytes bytes(8);
        std::memcpy(bytes.data(), name, 4);
        for (int k = 0; k < 4; ++k)
            bytes[static_cast<std::size_t>(4 + k)] =
                static_cast<std::uint8_t>(content.size() >> (8 * k));
        bytes.insert(bytes.end(), content.begin(), content.end());
        return bytes;
    }
    // A side file of each format the import reads.
    void Import() {
        std::string name;
        TBytes bytes;
        // Six formats, each with the content length its import is expected to read; the content
        // itself is random.
        switch (Below(6)) {
        case 0:
            name = "a.unt", bytes = Noise(6478);
            break;
        case 1:
            name = "a.un", bytes = Chunk("UDTA", Noise(Below(2) ? 5696 : 5950));
            break;
        case 2:
            name = "a.up", bytes = Chunk("UGRD", Noise(782));
            break;
        case 3:
            // This format is six chunks one after another, each with random content of the listed
            // size.
            name = "a.pl";
            for (auto [chunk, size] : {std::pair{"OWNR", 16},
                                       {"SIDE", 16},
                                       {"SGLD", 32},
                                       {"SLBR", 32},
                                       {"SOIL", 32},
                                       {"AIPL", 16}}) {
                const TBytes part = Chunk(chunk, Noise(static_cast<std::size_t>(size)));
                bytes.insert(bytes.end(), part.begin(), part.end());
            }
            break;
        case 4:
            name = "a.alo", bytes = Chunk("ALOW", Noise(384));
            break;
        default:
            name = "a.alw", bytes = Noise(384);
            break;
        }
        const std::string path = (dir.Path() / name).string();
        testing::WriteAll(path, bytes);
        // A fatal assertion here returns only from Import; the calling test keeps running.
        ASSERT_TRUE(ImportCommand(editor, path)) << name;
    }
    void PlugInTakeBack() {
        // The block starts as a copy of the current map. One SGLD byte is then flipped by 0x55 and
        // one MTXM byte by 1, so what comes back always differs in two bytes. The MTXM index
        // assumes 64 * 64 cells.
        TBytes block(PlugInBlockSize(*doc.map));
        FillPlugInBlock(block, *doc.map, 0);
        block[block::kSgld + 2 * static_cast<std::size_t>(Below(8))] ^= 0x55;
        block[block::kMtxm + 2 * static_cast<std::size_t>(Below(64 * 64))] ^= 1;
        ASSERT_TRUE(TakeBackPlugInCommand(editor, block, doc.dialogs));
    }

    // Every kind of command a user can give, with random arguments.
    std::vector<std::function<void()>> Commands() {
        static constexpr std::uint16_t kBrushes[] = {0x10, 0x30, 0x50, 0x70, 0x80, 0x20};
        return {
            [&] { // paint
                // Sizes 1, 3 or 5.
                editor.Tools().Brush().Size = 1 + 2 * Below(3);
                editor.Tools().ChooseTerrain(kBrushes[Below(6)]);
                // The click lands at least two cells from each edge of the map.
                Click(2 + Below(60), 2 + Below(60));
            },
            [&] { // fill
                // x and y run from 0 to 57 and the width and height from 1 to 6, so Right and
                // Bottom stay at most 63.
                const int x = Below(58), y = Below(58);
                editor.Terrain().SetSelection(TRect{x, y, x + 1 + Below(6), y + 1 + Below(6)});
                editor.Tools().ChooseTerrain(kBrushes[Below(6)]);
                editor.Terrain().Fill();
            },
            [&] { // decorate
                TDecorateOptions options;
                options.Groups.fill(true);
                // Every group is on, and all shares get the same random value from 0 to 99.
                options.Shares.fill(Below(100));
                editor.Terrain().Decorate(options, false);
            },
            [&] { // movement brush
                editor.Tools().ChooseMovementTool();
                // Any 16-bit movement value, picked at random.
                editor.Tools().SetMovementBrush(static_cast<std::uint16_t>(random()));
                Click(Below(64), Below(64));
            },
            [&] { // terrain paste
                // Starts from 0 to 55 plus up to 8 cells, so the copied rectangle ends at most at
                // 64.
                const int x = Below(56), y = Below(56);
                editor.Terrain().SetSelection(TRect{x, y, x + 1 + Below(8), y + 1 + Below(8)});
                editor.Terrain().Copy();
                editor.Tools().ChoosePasteTerrainTool();
                Click(Below(64), Below(64));
            },
            [&] {                             // place (start locations move)
                editor.Units().DeselectAll(); // else choosing the player gives them away
                editor.Units().ChoosePlayer(Below(8));
                // Each of the three ranges (0 to 59, 92 to 95, 20 to 25) is picked with equal
                // chance.
                const int kinds[] = {Below(60), 92 + Below(4), 20 + Below(6)}; // heroes too
                editor.Tools().ChooseUnit(kinds[Below(3)]);
                Click(Below(62), Below(62));
            },
            [&] { // delete
                // With no units, nothing is selected and nothing runs, so the step must leave
                // neither bytes nor history changed.
                if (SelectOne())
                    editor.Units().DeleteSelected();
            },
            [&] { // give
                if (SelectOne())
                    editor.Units().ChoosePlayer(Below(8));
            },
            [&] { // paste units
                if (SelectOne()) {
                    editor.Clipboard().Copy();
                    editor.Clipboard().Paste(Below(60), Below(60));
                }
            },
            [&] { editor.Units().ChangeHeroes(); },
            [&] { // race change
                // Reads the current values, changes one player's race by XOR 1 and its AI to 0 to
                // 29, then applies the whole set.
                TPlayerProperties values = TPlayerProperties::Read(*doc.map);
                const int player = Below(8);
                values.Race[static_cast<std::size_t>(player)] ^= 1;
                values.AI[static_cast<std::size_t>(player)] = static_cast<std::uint8_t>(Below(30));
                ApplyPlayerPropertiesCommand(editor, values);
            },
            [&] { // starting conditions
                TStartingConditions values = TStartingConditions::Read(*doc.map);
                // One of 24 values becomes a random 16-bit number.
                values.Values[static_cast<std::size_t>(Below(24))] =
                    static_cast<std::uint16_t>(random());
                ApplyStartingConditionsCommand(editor, values);
            },
            [&] {
                TUnitProperties units = TUnitProperties::Read(*doc.map);
                // A decimal text from 0 to 199, entered at a random row and column below 4.
                units.Enter(Below(4), Below(4), std::to_string(Below(200)));
                ApplyUnitPropertiesCommand(editor, units);
            },
            [&] {
                TUpgradeProperties upgrades = TUpgradeProperties::Read(*doc.map);
                upgrades.Enter(Below(4), Below(4), std::to_string(Below(200)));
                ApplyUpgradePropertiesCommand(editor, upgrades);
            },
            [&] {
                TRestrictionProperties restrictions = TRestrictionProperties::Read(*doc.map);
                // Toggles one of eight columns in a random row; RowCount must be above zero for
                // Below.
                restrictions.Toggle(Below(8), Below(restrictions.RowCount()));
                ApplyRestrictionPropertiesCommand(editor, restrictions);
            },
            [&] { // description and era
                TMapProperties values = TMapProperties::Read(*doc.map);
                values.Description = "Map " + std::to_string(Below(1000));
                // The era changes about one time in three.
                if (Below(3) == 0)
                    values.Era = Below(4);
                ApplyMapPropertiesCommand(editor, values);
            },
            [&] { Import(); },
            [&] { // unit find and replace
                TUnitCriteria search;
                // Searches types 0 to 3 and replaces them with 4 to 11; KeepValid is set half the
                // time.
                search.Type = Below(4);
                TUnitReplacement replace;
                replace.Type = 4 + Below(8);
                replace.KeepValid = Below(2) == 0;
                RunUnitAction(editor, TUnitAction::Replace, search, replace);
            },
            [&] { // terrain find and replace
                TTerrainCriteria search;
                search.Group = 1 + Below(10);
                TTerrainReplacement replace;
                replace.Group = 1 + Below(10);
                RunTerrainReplace(editor, search, replace);
            },
            [&] { // gold and oil amounts
                if (SelectOne(92))
                    ApplyAmountCommand(editor, true, 1 + Below(255));
                if (SelectOne(93))
                    ApplyAmountCommand(editor, false, 1 + Below(255));
            },
            [&] { // active / passive
                // Selects every unit, then sets all of them to one of the two choices.
                editor.Units().SelectAll();
                ApplyAIChoiceCommand(editor, Below(2) == 0);
            },
            [&] { PlugInTakeBack(); },
            [&] { // map size: mostly the same size moved, now and then another size
                TResizePlan plan;
                // About one time in six, one of the first two game sizes; otherwise the current
                // width, so the map is only moved.
                plan.Size = Below(6) == 0 ? kGameMapSizes[static_cast<std::size_t>(Below(2))]
                                          : doc->Width();
                std::tie(plan.OffsetX, plan.OffsetY) =
                    AnchorOffset(doc->Width(), plan.Size, Below(9));
                // Shifts the anchored offset by -2 to +2 cells horizontally.
                plan.OffsetX += Below(5) - 2;
                plan.Fill = kResizeFills[static_cast<std::size_t>(Below(5))].Fill;
                MapSizeCommand(editor, plan);
            },
        };
    }
};

TEST_P(DocumentHistoryTest, RandomCommandsKeepUndoTheNoticesTheDrawnUnitsAndTheMarkTrue) {
    const auto commands = Commands();
    // Picks run from 0 to kOpen, so each listed command and each of undo, redo, save and open is
    // equally likely.
    const int kUndo = static_cast<int>(commands.size()), kRedo = kUndo + 1, kSave = kUndo + 2,
              kOpen = kUndo + 3;
    std::vector<TBytes> states = {Bytes()}; // the saved bytes after each step of the history
    std::size_t at = 0;                     // where the document is in `states`
    TBytes savedBytes = Bytes();            // what the last save wrote, or an open read
    std::uint64_t version = document.Version();
    TBytes bytesAtVersion = states.front();
    // Counts the commands that left a step; checked at the end.
    int recorded = 0;
    for (int n = 0; n < 240; ++n) {
        const int pick = Below(kOpen + 1);
        // Snapshot of the undo count and the three layers before the step, used for the step count
        // and the notice checks.
        const std::size_t undoSteps = editor.History().UndoSteps();
        const std::vector<std::uint16_t> tiles = doc->MtxmLayer(), movement = doc->SqmLayer();
        const std::vector<std::uint8_t> oil = doc->OilmLayer();
        notices.clear();
        std::string what;
        if (pick == kUndo) {
            what = "undo";
            // With nothing to undo the step does nothing, and the checks below still run.
            if (at > 0) {
                document.Undo();
                --at;
                ASSERT_TRUE(Bytes() == states[at]) << "step " << n << ": undo";
            }
        } else if (pick == kRedo) {
            what = "redo";
            // Redo is only taken while a later state is kept.
            if (at + 1 < states.size()) {
                document.Redo();
                ++at;
                ASSERT_TRUE(Bytes() == states[at]) << "step " << n << ": redo";
            }
        } else if (pick == kSave) {
            what = "save";
            ASSERT_TRUE(document.Save(SavedFile())) << "step " << n;
            // Reads the written file back, so the comparison is with what actually landed on disk.
            savedBytes = testing::ReadAll(SavedFile());
            ASSERT_TRUE(savedBytes == Bytes())
                << "step " << n << ": the file is what a save writes";
        } else if (pick == kOpen) {
            what = "open";
            // Skips the checks for this step; the next iteration takes its own snapshots.
            if (!std::filesystem::exists(SavedFile()))
                continue;
            ASSERT_EQ(document.Open(SavedFile()), TOpenOutcome::Opened) << "step " << n;
            ASSERT_EQ(editor.History().UndoSteps(), 0u);
            savedBytes = Bytes(); // as read (the era chunks follow the map's era)
            // An open empties the history, so the model restarts from the opened bytes alone.
            states = {Bytes()};
            at = 0;
        } else {
            what = "command " + std::to_string(pick);
            commands[static_cast<std::size_t>(pick)]();
            const TBytes now = Bytes();
            // Exactly one new step. The bytes must differ from the current state, and any states
            // after `at` are dropped before the new one is appended, just as a new step after
            // undos discards the redo branch.
            if (editor.History().UndoSteps() == undoSteps + 1) {
                ASSERT_FALSE(now == states[at]) << "step " << n << ": " << what << " left a step "
                                                << "that changed nothing";
                states.resize(at + 1);
                states.push_back(now);
                ++at;
                ++recorded;
            } else {
                // Otherwise there must be no new step and no byte change; two or more steps fail
                // here.
                ASSERT_EQ(editor.History().UndoSteps(), undoSteps) << "step " << n << ": " << what;
                ASSERT_TRUE(now == states[at]) << "step " << n << ": " << what << " left no step";
            }
        }
        // The history's undo count must equal the model's position after every kind of step.
        ASSERT_EQ(editor.History().UndoSteps(), at) << "step " << n << ": " << what;
        ASSERT_TRUE(NoticesCover(tiles, movement, oil)) << "step " << n << ": " << what;
        // Undoing back to the bytes last saved or opened must clear the mark, and any other bytes
        // must set it.
        ASSERT_EQ(editor.Modified(), Bytes() != savedBytes) << "step " << n << ": " << what;
        // A copy made at one version is current while the version stays.
        if (document.Version() == version) {
            ASSERT_TRUE(Bytes() == bytesAtVersion) << "step " << n << ": " << what;
        }
        version = document.Version();
        bytesAtVersion = Bytes();
        // Each placed unit's type must be settled for drawing after every step.
        for (const TPudUnit& unit : doc->Units)
            ASSERT_TRUE(doc->GfxSettled(unit.type)) // loaded, or the era has none for it
                << "step " << n << ": " << what << " left type " << int{unit.type} << " undrawn";
    }
    ASSERT_GT(recorded, 60) << "the sequence did too little";
    // Undoes everything. The front state is the bytes of the last open, or of the new map when no
    // open happened.
    while (editor.History().CanUndo())
        document.Undo();
    EXPECT_TRUE(Bytes() == states.front());
    while (editor.History().CanRedo())
        document.Redo();
    EXPECT_TRUE(Bytes() == states.back());
}

// Player 1's footman is given away first, then the question about the gold mine fails.
TEST_P(DocumentHistoryTest, ACommandThatThrowsHalfWayLeavesTheDocumentAsItWas) {
    // A footman of player 1 at 1,1 and a gold mine owned by 15 (neutral) at 3,3.
    doc->Units = {{1, 1, 0, 0, 0}, {3, 3, 92, 15, 100}};
    // Makes these units part of the starting state, as if opened.
    document.Reset();
    editor.Tools().ChooseTerrain(0x10);
    // The second paint step is undone, leaving one undo step and one redo step to check
    // afterwards.
    Click(10, 10); // a step to keep, and one undone to redo
    Click(20, 20);
    document.Undo();
    // Both units are selected, so giving them to player 3 reaches the gold mine after the footman.
    for (TPudUnit& unit : doc->Units)
        unit.owner |= kOwnerSelectedBit;
    editor.Units().OwnNeutrals = true;
    // Any message shown while a neutral unit is given away throws instead of answering.
    doc.dialogs.onMessage = [](const std::string&) { throw std::runtime_error("no answer"); };
    const TBytes before = Bytes();
    const std::size_t undo = editor.History().UndoSteps(), redo = editor.History().RedoSteps();
    EXPECT_THROW(editor.Units().ChoosePlayer(2), std::runtime_error);
    EXPECT_TRUE(Bytes() == before);
    // Player() 0 is player 1, so the footman's owner was rolled back.
    EXPECT_EQ(doc->Units[0].Player(), 0) << "the footman given first is back";
    EXPECT_EQ(editor.History().UndoSteps(), undo);
    EXPECT_EQ(editor.History().RedoSteps(), redo);
    // The top undo step is still the kept terrain paint.
    EXPECT_EQ(editor.History().Caption(), "&Undo Editing Terrain");
    // The kept paint step still differs from the starting bytes, so the mark stays set.
    EXPECT_TRUE(editor.Modified());
}

// Three seeds, each running both tests with its own command sequence.
INSTANTIATE_TEST_SUITE_P(Seeds, DocumentHistoryTest, ::testing::Values(3u, 17u, 2026u));

} // namespace
} // namespace tarnwick
