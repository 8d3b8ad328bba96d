// Making the editor the program for PUD files on a freedesktop desktop: the files written, their
// contents for awkward paths, running it twice, the helper programs, and failures.
#include "platform/DesktopAssociation.h"

#include "platform/Errors.h"
#include "platform/SafeFile.h"
#include "support/FakeUserDialogs.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TFakeUserDialogs;
using testing::TTempDir;

using testing::ReadText;

// Records each helper call as the program and its first argument, and returns the current status
// for every call. at(0) throws if a call has no arguments. The lambda captures this, so it is
// valid only while the struct lives.
struct TRecordingRunner {
    std::vector<std::string> calls;
    int status = 0;
    TProgramRunner Runner() {
        return [this](const std::string& program, const std::vector<std::string>& arguments) {
            calls.push_back(program + " " + arguments.at(0));
            return status;
        };
    }
};

// The home path and the program path both contain a space. The Exec line must quote the program
// and end with the %f code, and the helpers must run in order: MIME database first, then desktop
// database, each on its folder under home.
TEST(DesktopAssociationTest, WritesTheEntryTheTypeAndTheIconAndRefreshesTheDatabases) {
    TTempDir dir;
    const fs::path home = dir.Path() / "my data";
    TFakeUserDialogs dialogs;
    TRecordingRunner runner;
    AssociatePuds(home, "/opt/map tools/tarnwick", dialogs, runner.Runner());
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing is said on success";
    const TAssociationFiles files = AssociationFiles(home);
    const std::string entry = ReadText(files.DesktopEntry);
    EXPECT_NE(entry.find("\nExec=\"/opt/map tools/tarnwick\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-warcraft2-pud;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=tarnwick\n"), std::string::npos);
    const std::string mime = ReadText(files.MimePackage);
    EXPECT_NE(mime.find("<glob pattern=\"*.pud\"/>"), std::string::npos);
    // "TYPE" alone would take any note that starts with the word: the chunk's content too.
    EXPECT_NE(mime.find("<match type=\"string\" offset=\"0\" value=\"TYPE\">\n"
                        "        <match type=\"string\" offset=\"8\" value=\"WAR2 MAP\"/>\n"
                        "      </match>"),
              std::string::npos)
        << mime;
    EXPECT_NE(mime.find("<comment>Warcraft II Scenario File</comment>"), std::string::npos);
    EXPECT_EQ(ReadText(files.Icon), ApplicationIconSvg());
    EXPECT_NE(ApplicationIconSvg().find("<svg"), std::string::npos);
    EXPECT_EQ(runner.calls, (std::vector<std::string>{
                                "update-mime-database " + (home / "mime").string(),
                                "update-desktop-database " + (home / "applications").string()}));

    // Twice: the same files again, no message.
    AssociatePuds(home, "/opt/map tools/tarnwick", dialogs, runner.Runner());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ReadText(files.DesktopEntry), entry);
    EXPECT_EQ(runner.calls.size(), 4u);

    // Helper programs that are not installed are left out.
    runner.status = -1;
    // A status of -1 is taken as a missing helper and gives no message. A path without special
    // characters is written unquoted.
    AssociatePuds(home, "/usr/bin/tarnwick", dialogs, runner.Runner());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_NE(ReadText(files.DesktopEntry).find("\nExec=/usr/bin/tarnwick %f\n"),
              std::string::npos);
}

TEST(DesktopAssociationTest, ExecArgumentsAreQuotedAndEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/tarnwick", "/usr/bin/tarnwick"},
        {"/home/a b/tarnwick", "\"/home/a b/tarnwick\""},
        {"/home/$x/t", "\"/home/\\\\$x/t\""},
        {"/home/q\"/t", "\"/home/q\\\\\"/t\""},
        {"/home/back\\slash/t", "\"/home/back\\\\\\\\slash/t\""},
        {"/home/100%/t", "/home/100%%/t"},
        {"/home/it's/t", "\"/home/it's/t\""},
    };
    for (const auto& [path, written] : cases)
        EXPECT_EQ(DesktopExecArgument(path), written) << path;
    EXPECT_THROW(DesktopExecArgument("/home/line\nbreak"), ETarnwickError);
}

TEST(DesktopAssociationTest, FailuresAreReportedAndEarlierFilesStay) {
    TTempDir dir;
    TFakeUserDialogs dialogs;
    TRecordingRunner runner;
    // A file where the folder of desktop entries belongs.
    testing::WriteAll(dir.Path() / "applications", {1});
    // A plain file named "applications" blocks the folder. The message is matched by its prefix
    // only (rfind at 0), since the system's error text follows it.
    AssociatePuds(dir.Path(), "/usr/bin/tarnwick", dialogs, runner.Runner());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.rfind(
                  "Error associating PUD file extension: Cannot create folder \"" +
                      (dir.Path() / "applications").string() + "\": ",
                  0),
              0u)
        << dialogs.messages[0].text;
    EXPECT_TRUE(fs::exists(AssociationFiles(dir.Path()).MimePackage)) << "written before";
    EXPECT_TRUE(runner.calls.empty());

    // A tree the user may not write into (played here, since the tests may run as root).
    fs::remove(dir.Path() / "applications");
    // The hook makes the entry's folder look unwritable without file permissions. It is reset with
    // {} right after the call so later tests see the normal check.
    SetWriteAccessCheck([&](const fs::path& path) {
        return path != AssociationFiles(dir.Path()).DesktopEntry.parent_path();
    });
    AssociatePuds(dir.Path(), "/usr/bin/tarnwick", dialogs, runner.Runner());
    SetWriteAccessCheck({});
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Error associating PUD file extension: Cannot write \"" +
                                            AssociationFiles(dir.Path()).DesktopEntry.string() +
                                            "\": Permission denied");

    // A helper program that fails.
    runner.status = 3;
    // The first helper that fails is named with its exit status, and the message stays the third
    // one, so nothing else was reported.
    AssociatePuds(dir.Path(), "/usr/bin/tarnwick", dialogs, runner.Runner());
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text,
              "Error associating PUD file extension: update-mime-database "
              "failed (exit status 3).");
}

// Saves HOME and XDG_DATA_HOME first. An absolute XDG_DATA_HOME is used as it is, while a relative
// or unset one falls back to HOME/.local/share.
TEST(DesktopAssociationTest, TheDataDirectoryFollowsTheXdgRules) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved != nullptr ? saved : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome != nullptr ? savedHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(UserDataHome(), fs::path("/data/x"));
    setenv("XDG_DATA_HOME", "relative/x", 1);
    EXPECT_EQ(UserDataHome(), fs::path("/home/someone/.local/share"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataHome(), fs::path("/home/someone/.local/share"));
    if (saved != nullptr)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    if (savedHome != nullptr)
        setenv("HOME", keepHome.c_str(), 1);
}

// With the desktop's own programs: the MIME database knows "*.pud" afterwards and the entry
// passes the desktop-entry checker.
TEST(DesktopAssociationTest, TheDesktopsOwnProgramsAcceptTheFiles) {
    // A negative result means the helper could not be run, so the test is skipped. This test
    // passes no runner and uses the real helper programs.
    if (RunProgramInPath("update-mime-database", {"-v"}) < 0)
        GTEST_SKIP() << "shared-mime-info is not installed";
    TTempDir dir;
    TFakeUserDialogs dialogs;
    AssociatePuds(dir.Path(), "/opt/map tools/tarnwick", dialogs);
    // The streamed message is built only on failure, when messages is non-empty, so [0] exists.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    EXPECT_NE(ReadText(dir.Path() / "mime" / "globs2").find("application/x-warcraft2-pud:*.pud"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir.Path() / "mime" / "application" / "x-warcraft2-pud.xml"));
    // The checker is optional: it runs only if it can be started.
    if (RunProgramInPath("desktop-file-validate", {"--help"}) >= 0) {
        EXPECT_EQ(RunProgramInPath("desktop-file-validate",
                                   {AssociationFiles(dir.Path()).DesktopEntry.string()}),
                  0);
    }
}

} // namespace
} // namespace tarnwick
