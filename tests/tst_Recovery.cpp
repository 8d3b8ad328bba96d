// Recovery copies: the interval the settings give, the copy and its sidecar, which copies are
// abandoned, taking one over, and a recovery directory kept to its user.

#include "editor/Recovery.h"
#include "platform/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryTest, IntervalFromTheSettings) {
    testing::TTempDir dir;
    const struct {
        const char* line;
        int seconds;
    } cases[] = {{"", 60},           {"interval=0", 0},     {"interval=1", 2},    {"interval=2", 2},
                 {"interval=-5", 0}, {"interval=300", 300}, {"interval=soon", 60}};
    for (const auto& c : cases) {
        std::ofstream(dir.Path() / "t.ini") << "[autosave]\n" << c.line << "\n";
        EXPECT_EQ(AutosaveInterval(TIniFile(dir.Path() / "t.ini")), c.seconds) << c.line;
    }
}

TEST(RecoveryTest, CopiesOfEditorsThatEndedAreOfferedAndCanBeTakenOver) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    const std::vector<std::uint8_t> pud = {'P', 'U', 'D'};
    {
        TRecoveryWriter dead(recovery, 4001), alive(recovery, 4002), unnamed(recovery, 4003);
        dead.Write(pud, "/maps/forest.pud");
        alive.Write(pud, "/maps/other.pud");
        unnamed.WriteNow(pud, "");
        EXPECT_EQ(dead.Finish(), "");
        EXPECT_TRUE(dead.Exists());
    }
    EXPECT_EQ(fs::status(recovery).permissions() & fs::perms::all, fs::perms::owner_all);
    const auto running = [](long pid) { return pid == 4002; };
    std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(recovery, running);
    ASSERT_EQ(copies.size(), 2u) << "the running editor's copy is left alone";
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Pid < b.Pid; });
    EXPECT_EQ(copies[0].Original, "/maps/forest.pud");
    EXPECT_EQ(copies[0].Time.size(), 19u) << copies[0].Time;
    EXPECT_EQ(copies[1].Original, "") << "unnamed";

    // Taken over: the copy is this editor's now, gone with its Save or clean exit.
    TRecoveryWriter own(recovery, 4100);
    own.Adopt(copies[0]);
    EXPECT_FALSE(fs::exists(copies[0].Pud));
    EXPECT_FALSE(fs::exists(copies[0].Sidecar));
    const std::vector<TRecoveryCopy> after = AbandonedRecoveryCopies(recovery, running);
    ASSERT_EQ(after.size(), 2u);
    const auto adopted = std::find_if(after.begin(), after.end(),
                                      [](const TRecoveryCopy& c) { return c.Pid == 4100; });
    ASSERT_NE(adopted, after.end());
    EXPECT_EQ(adopted->Original, "/maps/forest.pud");
    EXPECT_EQ(adopted->Time, copies[0].Time);
    own.Remove();
    DiscardRecoveryCopy(copies[1]);
    EXPECT_EQ(AbandonedRecoveryCopies(recovery, running).size(), 0u);
}

TEST(RecoveryTest, CopiesAreOfferedOldestFirst) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    {
        TRecoveryWriter first(recovery, 4201), second(recovery, 4202);
        first.WriteNow({'P'}, "/maps/newer.pud");
        second.WriteNow({'P'}, "/maps/older.pud");
    }
    const auto none = [](long) { return false; };
    for (const TRecoveryCopy& copy : AbandonedRecoveryCopies(recovery, none)) {
        TIniFile sidecar(copy.Sidecar);
        sidecar.WriteString("recovery", "time",
                            copy.Original == "/maps/older.pud" ? "2026-01-05 09:00:00"
                                                               : "2026-11-20 18:30:00");
        sidecar.UpdateFile();
    }
    const std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(recovery, none);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].Original, "/maps/older.pud");
    EXPECT_EQ(copies[1].Original, "/maps/newer.pud");
}

TEST(RecoveryTest, TheDirectoryIsKeptToItsUser) {
    testing::TTempDir dir;
    const fs::path open = dir.Path() / "open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0777);
    PrepareRecoveryDirectory(open);
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_THROW(PrepareRecoveryDirectory(dir.Path() / "file"), std::exception);
    if (::getuid() == 0) {
        const fs::path foreign = dir.Path() / "foreign";
        fs::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
        EXPECT_THROW(PrepareRecoveryDirectory(foreign), std::exception);
        TRecoveryWriter writer(foreign, 1);
        writer.Write({1, 2, 3}, "");
        EXPECT_NE(writer.Finish(), "") << "nothing is written into another user's directory";
    }
}

TEST(RecoveryTest, OnlyEditorProcessesCountAsRunning) {
    EXPECT_FALSE(EditorProcessRunning(::getpid())) << "a test program is no editor";
    EXPECT_FALSE(EditorProcessRunning(0));
    EXPECT_FALSE(EditorProcessRunning(-1));
    // A process named as the editor runs until it ends; as a zombie (not yet reaped) it has.
    int ready[2], end[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_NAME, "tarnwick");
        char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        [[maybe_unused]] const ssize_t read = ::read(end[0], &byte, 1); // until told to end
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(EditorProcessRunning(child));
    ASSERT_EQ(::write(end[1], &byte, 1), 1);
    siginfo_t ended{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(EditorProcessRunning(child)) << "a zombie is an ended editor";
    ::waitpid(child, nullptr, 0);
    for (const int fd : {ready[0], ready[1], end[0], end[1]})
        ::close(fd);
}

} // namespace
} // namespace tarnwick
