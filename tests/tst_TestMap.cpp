// Tools > Test Map: the command line split as a desktop entry's Exec line; the copy handed to
// the command is what Save would write, with the save checks' fixes, while the scenario, its
// file, its mark and its history stay; and the ways it can fail say why.

#include "editor/FileCommands.h"
#include "editor/ScenarioDocument.h"
#include "editor/TestMap.h"
#include "support/CopyingCommand.h"
#include "support/EditorFixture.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <sys/stat.h>

namespace tarnwick {
namespace {

constexpr std::uint8_t kHumanStart = 94, kFootman = 0;

TEST(TestMapCommandLine, IsSplitAsAnExecLineWithTheFieldCodesReplaced) {
    struct TCase {
        const char* line;
        std::vector<std::string> words;
        const char* problem;
    } const cases[] = {
        {"wine  game.exe", {"wine", "game.exe"}, ""},
        {"dosbox -c \"mount c %d\" %f", {"dosbox", "-c", "mount c /g", "/m/T.PUD"}, ""},
        {"run \"a \\\"b\\\" \\$c \\\\ \\x\"", {"run", "a \"b\" $c \\ \\x"}, ""},
        {"echo 100%% x%fy", {"echo", "100%", "x/m/T.PUDy"}, ""},
        {"echo %u", {}, "unknown field code \"%u\""},
        {"echo %", {}, "unknown field code \"%\""},
        {"echo \"open", {}, "quote that is not closed"},
        {"   ", {}, "No test command is set."},
    };
    for (const TCase& c : cases) {
        const TTestCommand command = TestCommandWords(c.line, "/m/T.PUD", "/g");
        EXPECT_EQ(command.Words, c.words) << c.line;
        EXPECT_NE(command.Problem.find(c.problem), std::string::npos)
            << c.line << ": " << command.Problem;
        EXPECT_EQ(command.Problem.empty(), *c.problem == '\0') << c.line;
    }
}

class TestMapTest : public testing::TMapEditorFixture {
protected:
    testing::TTempDir dir;
    TestMapTest() { setenv("TARNWICK_CONFIG_DIR", dir.Path().c_str(), 1); }
    ~TestMapTest() override { unsetenv("TARNWICK_CONFIG_DIR"); }
    testing::TCopyingCommand copying{dir.Path()};
};

TEST_F(TestMapTest, TheCopyIsWhatSaveWritesWhileTheScenarioStaysAsItWas) {
    Add(kHumanStart, 2, 2, 0);
    Add(kHumanStart, 40, 40, 1);
    doc->OWNR[0] = doc->OWNR[1] = kControllerHuman;
    const std::filesystem::path mine = dir.Path() / "mine.pud";
    ASSERT_TRUE(doc.scenario.Save(mine.string()));
    const std::vector<std::uint8_t> saved = testing::ReadAll(mine);
    {
        TTransaction step(doc.scenario, "Player Properties");
        doc->OWNR[1] = kControllerNobody; // Save makes the player with a start human again
        Add(kFootman, 3, 2, 0);
    }
    ASSERT_TRUE(doc.scenario.Modified());

    const std::filesystem::path received = dir.Path() / "received.pud";
    ASSERT_TRUE(TestMapCommand(editor, {copying.Line(received), ""}, "/games/war2"))
        << (doc.dialogs.messages.empty() ? "" : doc.dialogs.messages.back().text);
    ASSERT_TRUE(copying.WaitForCopy());
    EXPECT_EQ(testing::ReadAll(mine), saved);
    EXPECT_TRUE(doc.scenario.Modified());
    EXPECT_EQ(doc.scenario.FileName(), mine.string());
    EXPECT_EQ(doc.scenario.History().UndoSteps(), 1u);
    EXPECT_EQ(doc->OWNR[1], kControllerNobody);
    struct stat info {};
    ASSERT_EQ(::stat(DefaultTestMapFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // What the copy holds is what Save writes now, the fix of the controller included.
    ASSERT_TRUE(SaveFileCommand(editor, (dir.Path() / "now.pud").string()));
    EXPECT_EQ(testing::ReadAll(received), testing::ReadAll(dir.Path() / "now.pud"));
}

TEST_F(TestMapTest, WhatCannotRunSaysWhy) {
    Add(kHumanStart, 2, 2, 0);
    doc->OWNR[0] = kControllerHuman;
    const std::pair<TTestMapSettings, const char*> cases[] = {
        {{"no-such-program-here %f", ""},
         "Cannot start \"no-such-program-here\": No such file or directory"},
        {{"echo %x", ""}, "unknown field code"},
        {{"echo %f", (dir.Path() / "gone").string()}, "does not exist"},
    };
    for (const auto& [settings, message] : cases) {
        doc.dialogs.messages.clear();
        EXPECT_FALSE(TestMapCommand(editor, settings, ""));
        ASSERT_EQ(doc.dialogs.messages.size(), 1u) << message;
        EXPECT_NE(doc.dialogs.messages[0].text.find(message), std::string::npos)
            << doc.dialogs.messages[0].text;
    }
    // A save check that refuses refuses the test too, and starts nothing.
    doc->Units.clear();
    doc.dialogs.messages.clear();
    EXPECT_FALSE(TestMapCommand(editor, {copying.Line(dir.Path() / "never.pud"), ""}, ""));
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_NE(doc.dialogs.messages[0].text.find("The map is empty"), std::string::npos);
}

} // namespace
} // namespace tarnwick
