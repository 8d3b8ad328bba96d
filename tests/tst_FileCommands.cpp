// The file commands' checks before a save: the rules of the scenario in their order, and the
// question for each unit at an invalid position.

#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/RecentFiles.h"
#include "scenario/MapData.h"
#include "support/EditorFixture.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using testing::TDocument;

class FileCommandsTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    FileCommandsTest() { doc.NewMap(64, 0); }
    void Add(int type, int x, int y, int owner = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              0});
    }
};

TEST_F(FileCommandsTest, SaveChecksInOrder) {
    auto check = [&] {
        doc.dialogs.messages.clear();
        const bool passed = RunSaveChecks(*doc.map, doc.dialogs);
        return passed ? std::string("passed") : doc.dialogs.messages.at(0).text;
    };
    EXPECT_EQ(check(), "The map is empty. Place one or more units and then try saving again.");
    Add(0, 1, 1, 0);
    doc->OWNR.fill(4);
    EXPECT_EQ(check().substr(0, 35), "There are no human controlled playe");
    doc->OWNR[0] = 5;
    EXPECT_EQ(check(), "There is no start location for Player 1 !");
    Add(94, 2, 2, 0);
    Add(95, 3, 3, 2);
    doc->OWNR[2] = 0;
    for (int i = 0; i < 349; ++i)
        Add(0, i % 60, 10 + i / 60, 0);
    EXPECT_EQ(check(), "Player 1 has too many units! Please remove 51 of them.");
    EXPECT_EQ(doc->OWNR[2], 5) << "a player with a start location and controller 0 becomes human";
    doc->Units.resize(301); // player 1 at exactly 600 / 2 units
    EXPECT_EQ(check(), "passed") << "the limit itself is allowed";
    Add(0, 59, 59, 0);
    EXPECT_EQ(check(), "Player 1 has too many units! Please remove 1 of them.");
    doc->Units.resize(10);
    std::fill(doc->OWNR.begin() + 8, doc->OWNR.end(), 5);
    EXPECT_EQ(check(), "passed");
    EXPECT_EQ(doc->OWNR[1], 3);
    for (std::size_t p = 8; p < 15; ++p)
        EXPECT_EQ(doc->OWNR[p], 3) << "players 9 to 15 are nobody";
    EXPECT_EQ(doc->OWNR[15], 2);
    Add(0, 40, 40, 7); // player 8 has a unit and no start location
    EXPECT_EQ(check(), "There is no start location for Player 8 !");
    doc->Units.back().owner = 8; // player 9's units are not checked
    EXPECT_EQ(check(), "passed");
    doc->Units = {{5, 5, 92, 15, 6}};
    EXPECT_EQ(check(), "passed") << "only neutral units: no division by zero";
}

TEST_F(FileCommandsTest, InvalidPositionCheckAndNoToAll) {
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(0, y, 0x40);
    Add(0, 0, 0);
    Add(0, 0, 1);
    Add(0, 0, 2);
    Add(0, 5, 5);
    doc.dialogs.myMessageAnswers = {0, 2}; // "&Yes", then "N&o to all"
    EXPECT_TRUE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, false));
    ASSERT_EQ(doc.dialogs.messages.size(), 2u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Warning: The Footman at (0,0) is at an invalid position. Delete it ?\r(refused: on "
              "water) [&Yes|&No|N&o to all]");
    EXPECT_EQ(doc.dialogs.messages[1].text.substr(0, 27), "Warning: The Footman at (0,");
    EXPECT_EQ(doc->Units.size(), 3u) << "after N&o to all nothing more is asked or deleted";
    EXPECT_TRUE(editor.Modified());

    doc.dialogs.messages.clear();
    doc.dialogs.myMessageAnswers = {3};
    EXPECT_FALSE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, true))
        << "Cancel stops the save";
    EXPECT_NE(doc.dialogs.messages[0].text.find("[&Yes|&No|N&o to all|&Cancel]"),
              std::string::npos);
    // Escape presses Cancel where there is one, else No; Return presses Yes.
    EXPECT_EQ(doc.dialogs.lastCancelIndex, 3);
    EXPECT_EQ(doc.dialogs.lastDefaultIndex, 0);
    EXPECT_EQ(doc->Units.size(), 3u);

    doc.dialogs.myMessageAnswers = {-1}; // the box closed with its close button
    EXPECT_FALSE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, true))
        << "closing the box cancels the save";
    EXPECT_EQ(doc->Units.size(), 3u);
    doc.dialogs.myMessageAnswers = {-1, -1, -1};
    EXPECT_TRUE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, false))
        << "without a Cancel button closing keeps the unit";
    EXPECT_EQ(doc.dialogs.lastCancelIndex, 1);
    EXPECT_EQ(doc->Units.size(), 3u);
}

using MapEditorTest = testing::TMapEditorFixture;

TEST_F(MapEditorTest, SaveCheckControllersOfEachPlayer) {
    // Player 1 human with a start location; the others as the table says.
    Add(94, 2, 2, 0);
    Add(0, 40, 40, 8); // a unit of owner 9 needs no start location
    doc->OWNR[0] = 5;
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> withStart = {
        {2, 2}, {3, 5}, {4, 4}, {6, 6}, {7, 7}, {8, 5}, {0, 5}};
    for (std::size_t k = 0; k < withStart.size(); ++k) {
        const int player = static_cast<int>(k % 7) + 1;
        doc->Units.erase(doc->Units.begin() + 2, doc->Units.end());
        Add(95, 10 + 4 * player, 10, player);
        doc->OWNR[static_cast<std::size_t>(player)] = withStart[k].first;
        doc.dialogs.messages.clear();
        ASSERT_TRUE(RunSaveChecks(*doc.map, doc.dialogs)) << doc.dialogs.messages.at(0).text;
        EXPECT_EQ(doc->OWNR[static_cast<std::size_t>(player)], withStart[k].second)
            << "controller " << int(withStart[k].first);
    }
    doc->Units.erase(doc->Units.begin() + 2, doc->Units.end());
    doc->OWNR[4] = 4;
    ASSERT_TRUE(RunSaveChecks(*doc.map, doc.dialogs));
    EXPECT_EQ(doc->OWNR[4], 3) << "a player without a start location plays nobody";
}

TEST_F(MapEditorTest, InvalidPositionDeletesOnlyTheUnitAskedAbout) {
    for (std::uint16_t y = 0; y < 64; ++y)
        doc->setSQM(7, y, 0x40);
    Add(0, 3, 3);
    Add(0, 7, 7); // on water
    Select({0});
    doc.dialogs.myMessageAnswers = {0};
    EXPECT_TRUE(InvalidPositionCheck(*doc.map, editor, doc.dialogs, true)) << "Yes is no Cancel";
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 3) << "the selected unit elsewhere stays";
    EXPECT_TRUE(editor.Modified());
}

TEST(RecentFilesTest, OrderEleventhFileAndCaptions) {
    std::array<std::string, 10> entries{};
    for (int i = 1; i <= 11; ++i)
        UpdateRecentFiles(entries, "/maps/m" + std::to_string(i) + ".pud");
    EXPECT_EQ(entries[0], "/maps/m11.pud");
    EXPECT_EQ(entries[9], "/maps/m2.pud") << "the eleventh pushes the oldest out";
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
    const auto captions = RecentFileCaptions(entries, "/maps/m11.pud");
    EXPECT_EQ(captions[1], "&2 m5.pud");
    EXPECT_EQ(captions[2], "&3 /MAPS/m11.pud");
    EXPECT_EQ(captions[3], "&4 /other/far.pud");
    EXPECT_EQ(captions[9].substr(0, 3), "&0 ");
}

// Opening keeps the user's scenario unless the file gives one to replace it; a file read only
// part-way says so, so that Save never writes less over it.
TEST_F(FileCommandsTest, OpenSaysWhatTheFileDidToTheDocument) {
    testing::TTempDir dir;
    Add(94, 2, 2);
    const auto good = dir.Path() / "good.pud";
    ASSERT_TRUE(WriteScenario(*doc.map, good.string()));
    auto bytes = testing::ReadAll(good);
    bytes.resize(bytes.size() - 5); // the last unit cut short
    testing::WriteAll(dir.Path() / "cut.pud", bytes);
    testing::WriteAll(dir.Path() / "nomap.pud", testing::TPudBuilder().Chunk("TYPE", {}).bytes);
    const struct {
        const char* file;
        TOpenOutcome outcome;
        bool named, modified; // the document's name is the file's; the mark
    } cases[] = {
        {"missing.pud", TOpenOutcome::Untouched, false, false},
        {"nomap.pud", TOpenOutcome::PreviousKept, false, false},
        {"cut.pud", TOpenOutcome::PartlyRead, false, true}, // never written over with less
        {"good.pud", TOpenOutcome::Opened, true, false},
    };
    for (const auto& c : cases) {
        doc.NewMap(32, 0);
        const std::string path = (dir.Path() / c.file).string();
        EXPECT_EQ(doc.scenario.Open(path), c.outcome) << c.file;
        EXPECT_EQ(doc->Width(),
                  c.outcome == TOpenOutcome::Opened || c.outcome == TOpenOutcome::PartlyRead ? 64
                                                                                             : 32)
            << c.file;
        EXPECT_EQ(doc.scenario.FileName(), c.named ? path : "") << c.file;
        EXPECT_EQ(doc.scenario.Modified(), c.modified) << c.file;
    }
    EXPECT_EQ(PudFileName("/maps/arena"), "/maps/arena.pud");
    EXPECT_EQ(PudFileName("/maps/arena.PUD"), "/maps/arena.PUD");
}

// What the checks changed before one refuses the save stays, as a step of its own.
TEST_F(FileCommandsTest, ARefusedSaveKeepsWhatTheChecksChangedAsAStep) {
    testing::TTempDir dir;
    Add(0, 4, 4, 1); // player 2's footman, and no start location for player 2
    Add(94, 2, 2);
    doc->OWNR[0] = kControllerNobody; // the checks make player 1 human before they refuse
    doc.scenario.Reset();
    const std::string file = (dir.Path() / "refused.pud").string();
    EXPECT_FALSE(SaveFileCommand(editor, file));
    EXPECT_EQ(doc.dialogs.messages.back().text, "There is no start location for Player 2 !");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(doc->OWNR[0], kControllerHuman);
    EXPECT_EQ(editor.History().Caption(), "&Undo Save Checks");
    EXPECT_TRUE(editor.Modified());
    // Rescue players own units without a start location: the game plays them as they are.
    doc->OWNR[1] = 6;
    ASSERT_TRUE(SaveFileCommand(editor, file)) << doc.dialogs.messages.back().text;
    EXPECT_EQ(doc->OWNR[1], 6);
    doc->OWNR[1] = 7;
    EXPECT_TRUE(SaveFileCommand(editor, file));
    EXPECT_EQ(doc->OWNR[1], 7);
}

// The file's REGM chunk: the region map of the terrain as it is saved, not as it was last built.
TEST_F(FileCommandsTest, SaveWritesTheRegionMapOfTheTerrainSaved) {
    testing::TTempDir dir;
    Add(94, 2, 2);
    doc->RebuildRegions();
    editor.Tools().ChooseTerrain(0x10); // a lake in the grass: one region more
    editor.Tools().Brush().Size = 5;
    editor.Tools().MouseDown(TMouseButton::Left, 20 * 32 + 16, 20 * 32 + 16, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, 20 * 32 + 16, 20 * 32 + 16, false, false);
    const std::vector<std::uint16_t> before = doc->RegmLayer();
    const std::string file = (dir.Path() / "lake.pud").string();
    ASSERT_TRUE(doc.scenario.Save(file));
    doc->RebuildRegions();
    ASSERT_NE(doc->RegmLayer(), before);
    const std::vector<std::uint8_t> bytes = testing::ReadAll(file);
    const std::string name = "REGM";
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    std::vector<std::uint16_t> written(doc->RegmLayer().size());
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint16_t>(at[8 + 2 * i] | at[9 + 2 * i] << 8);
    EXPECT_EQ(written, doc->RegmLayer());
}

// A recovery copy's sidecar may name any file: a name that is no scenario is not taken, and
// the first Save into a name taken asks.
TEST_F(FileCommandsTest, ARecoveredNameIsTakenOnlyForAScenarioAndConfirmed) {
    testing::TTempDir dir;
    Add(94, 2, 2);
    const std::string copy = (dir.Path() / "copy.pud").string();
    const std::string notes = (dir.Path() / "notes.txt").string();
    ASSERT_TRUE(doc.scenario.Save(copy));
    testing::WriteAll(notes, {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
    ASSERT_TRUE(doc.scenario.Recover(copy, notes));
    EXPECT_EQ(doc.scenario.FileName(), "");
    EXPECT_TRUE(doc.scenario.Modified());

    const std::string meant = (dir.Path() / "meant.pud").string();
    ASSERT_TRUE(doc.scenario.Recover(copy, meant));
    EXPECT_EQ(doc.scenario.FileName(), meant);
    doc.dialogs.answers = {TModalResult::mrCancel};
    EXPECT_FALSE(SaveCommand(editor));
    EXPECT_FALSE(std::filesystem::exists(meant));
    doc.dialogs.answers = {TModalResult::mrYes};
    ASSERT_TRUE(SaveCommand(editor));
    EXPECT_TRUE(std::filesystem::exists(meant));
    doc.dialogs.messages.clear();
    ASSERT_TRUE(SaveCommand(editor));
    EXPECT_TRUE(doc.dialogs.messages.empty()) << "asked once";
}

} // namespace
} // namespace tarnwick
