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
    // An empty line gives the default of 60 seconds. Zero and negative values give 0, 1 is raised
    // to 2, and a value that is not a number falls back to 60.
    const struct {
        const char* line;
        int seconds;
    } cases[] = {{"", 60},           {"interval=0", 0},     {"interval=1", 2},    {"interval=2", 2},
                 {"interval=-5", 0}, {"interval=300", 300}, {"interval=soon", 60}};
    for (const auto& c : cases) {
        // Each case rewrites t.ini with only the autosave section and that one line, so no earlier
        // case leaks into the next.
        std::ofstream(dir.Path() / "t.ini") << "[autosave]\n" << c.line << "\n";
        EXPECT_EQ(AutosaveInterval(TIniFile(dir.Path() / "t.ini")), c.seconds) << c.line;
    }
}

TEST(RecoveryTest, CopiesOfEditorsThatEndedAreOfferedAndCanBeTakenOver) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    const std::vector<std::uint8_t> pud = {'P', 'U', 'D'};
    {
        // The three writers share one directory under distinct ids. The braces destroy them before
        // the scan, so this also checks that their copies outlive their writers.
        TRecoveryWriter dead(recovery, 4001), alive(recovery, 4002), unnamed(recovery, 4003);
        dead.Write(pud, "/maps/forest.pud");
        alive.Write(pud, "/maps/other.pud");
        unnamed.WriteNow(pud, "");
        // Finish returns an empty text on success and a message otherwise, as the
        // foreign-directory case below shows.
        EXPECT_EQ(dead.Finish(), "");
        EXPECT_TRUE(dead.Exists());
    }
    // The recovery directory is made with owner read, write and search only, and no rights for
    // group or others.
    EXPECT_EQ(fs::status(recovery).permissions() & fs::perms::all, fs::perms::owner_all);
    // Only id 4002 counts as running, so its copy must not be offered.
    const auto running = [](const TRecoveryCopy& copy) { return copy.Pid == 4002; };
    std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(recovery, running);
    ASSERT_EQ(copies.size(), 2u) << "the running editor's copy is left alone";
    // Sorting by Pid keeps the checks independent of scan order: 4001 comes first and the unnamed
    // 4003 second.
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Pid < b.Pid; });
    EXPECT_EQ(copies[0].Original, "/maps/forest.pud");
    // The time text is 19 characters long, the length of a stamp such as 2026-01-05 09:00:00.
    EXPECT_EQ(copies[0].Time.size(), 19u) << copies[0].Time;
    EXPECT_EQ(copies[1].Original, "") << "unnamed";

    // Taken over: the copy is this editor's now, gone with its Save or clean exit.
    TRecoveryWriter own(recovery, 4100);
    // Adopting removes the abandoned copy's own files. The copy then reappears under this writer's
    // id with the same original name and time.
    own.Adopt(copies[0]);
    EXPECT_FALSE(fs::exists(copies[0].Pud));
    EXPECT_FALSE(fs::exists(copies[0].Sidecar));
    // Two copies again: the adopted one under 4100 and the unnamed one from 4003.
    const std::vector<TRecoveryCopy> after = AbandonedRecoveryCopies(recovery, running);
    ASSERT_EQ(after.size(), 2u);
    const auto adopted = std::find_if(after.begin(), after.end(),
                                      [](const TRecoveryCopy& c) { return c.Pid == 4100; });
    ASSERT_NE(adopted, after.end());
    EXPECT_EQ(adopted->Original, "/maps/forest.pud");
    EXPECT_EQ(adopted->Time, copies[0].Time);
    // Remove drops this writer's copy and DiscardRecoveryCopy deletes the other, so nothing is
    // left to offer.
    own.Remove();
    DiscardRecoveryCopy(copies[1]);
    EXPECT_EQ(AbandonedRecoveryCopies(recovery, running).size(), 0u);
}

TEST(RecoveryTest, CopiesAreOfferedOldestFirst) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    {
        // The copies are written in the opposite order to the times given below, so the order
        // checked comes from the sidecar time, not from creation.
        TRecoveryWriter first(recovery, 4201), second(recovery, 4202);
        first.WriteNow({'P'}, "/maps/newer.pud");
        second.WriteNow({'P'}, "/maps/older.pud");
    }
    // With this predicate no copy counts as running, so every copy is offered.
    const auto none = [](const TRecoveryCopy&) { return false; };
    for (const TRecoveryCopy& copy : AbandonedRecoveryCopies(recovery, none)) {
        TIniFile sidecar(copy.Sidecar);
        // The time key in each sidecar's recovery section is overwritten, and UpdateFile writes it
        // to disk before the rescan reads it.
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
    // An existing directory open to everyone is narrowed to owner-only rather than refused.
    PrepareRecoveryDirectory(open);
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(dir.Path() / "file") << "x";
    // A regular file where the directory should be makes PrepareRecoveryDirectory throw.
    EXPECT_THROW(PrepareRecoveryDirectory(dir.Path() / "file"), std::exception);
    // Only root may hand a directory to another user id, so this part runs only as root.
    if (::getuid() == 0) {
        const fs::path foreign = dir.Path() / "foreign";
        fs::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
        EXPECT_THROW(PrepareRecoveryDirectory(foreign), std::exception);
        // A writer aimed at the foreign directory must report a failure from Finish instead of
        // writing there.
        TRecoveryWriter writer(foreign, 1);
        writer.Write({1, 2, 3}, "");
        EXPECT_NE(writer.Finish(), "") << "nothing is written into another user's directory";
    }
}

// Copies are named per writer: an editor under the id an ended one had keeps its own copy
// apart, and the ended one's is still offered.
TEST(RecoveryTest, AReusedProcessIdKeepsTheOldCopy) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    // A temporary writer under this process's id leaves its copy behind when it is destroyed.
    TRecoveryWriter(recovery, ::getpid()).WriteNow({'o', 'l', 'd'}, "/maps/old.pud");
    // A second writer under the same id names its copy apart. Remove deletes only that copy, and
    // the first stays.
    TRecoveryWriter now(recovery, ::getpid());
    now.WriteNow({'n', 'e', 'w'}, "/maps/new.pud");
    now.Remove();
    // The old copy is offered even though its id is this process's. Its recorded start time is
    // this process's start time.
    const std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(recovery);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].Original, "/maps/old.pud");
    EXPECT_EQ(copies[0].Started, ProcessStartTime(::getpid()));
}

// A planted link as the directory, and a FIFO or a link among the copies, offer nothing and
// do not block; a directory that cannot be used sends the last copy to the fallback.
TEST(RecoveryTest, OnlyTheUsersOwnRegularFilesAreOffered) {
    testing::TTempDir dir;
    const fs::path recovery = dir.Path() / "recovery";
    // A single unnamed copy is written so that each later scan has one regular copy to find or to
    // hide.
    TRecoveryWriter(recovery, 4300).WriteNow({'P'}, "");
    const auto none = [](const TRecoveryCopy&) { return false; };
    ASSERT_EQ(AbandonedRecoveryCopies(recovery, none).size(), 1u);
    // The scan is pointed at a directory symlink to the real recovery directory and must offer
    // nothing through it.
    fs::create_directory_symlink(recovery, dir.Path() / "planted");
    EXPECT_EQ(AbandonedRecoveryCopies(dir.Path() / "planted", none).size(), 0u);
    // A FIFO named like a sidecar, a regular sidecar whose copy is a FIFO, and a dangling symlink
    // sidecar are planted. Opening a FIFO for reading waits for a writer, so these must be skipped
    // without hanging, leaving the one real copy.
    ASSERT_EQ(::mkfifo((recovery / "editor-1-fifo.ini").c_str(), 0600), 0);
    std::ofstream(recovery / "editor-2-x.ini") << "[recovery]\npid=2\n";
    ASSERT_EQ(::mkfifo((recovery / "editor-2-x.pud").c_str(), 0600), 0);
    fs::create_symlink(dir.Path() / "elsewhere.ini", recovery / "editor-3-link.ini");
    EXPECT_EQ(AbandonedRecoveryCopies(recovery, none).size(), 1u);
    ::chmod(recovery.c_str(), 0777);
    // Once the directory is writable by anyone, no copy in it is offered.
    EXPECT_EQ(AbandonedRecoveryCopies(recovery, none).size(), 0u) << "others could have filled it";
    EXPECT_NE(RecoveryDirectoryProblem(dir.Path() / "planted"), "");
    // After that scan the directory is owner-only again, so no problem is reported for it, while
    // the symlinked path still gets one.
    EXPECT_EQ(RecoveryDirectoryProblem(recovery), "") << "made the user's own again";

    // The fallback is placed through TMPDIR here, so TMPDIR is pointed into the test's temporary
    // directory and restored, or unset if it had no value.
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keptTmp = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", dir.Path().c_str(), 1);
    // A writer on the symlinked path cannot use it, so WriteNow puts its copy in the fallback
    // directory, where the scan below finds it.
    TRecoveryWriter lastWords(dir.Path() / "planted", 4400);
    lastWords.WriteNow({'P'}, "/maps/last.pud");
    const std::vector<TRecoveryCopy> kept =
        AbandonedRecoveryCopies(FallbackRecoveryDirectory(), none);
    // TMPDIR is restored before the assertions, so a failing ASSERT cannot leave it changed for
    // later tests.
    oldTmp != nullptr ? ::setenv("TMPDIR", keptTmp.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Original, "/maps/last.pud");
}

// A sidecar names the file Save writes into: only a scenario or a file yet to be made.
TEST(RecoveryTest, OnlyPlainAbsoluteNamesOfScenariosAreTrusted) {
    testing::TTempDir dir;
    const fs::path pud = dir.Path() / "map.pud", text = dir.Path() / "notes.txt";
    // The explicit length 18 keeps the embedded zero bytes, which a plain literal would cut off at
    // the first one.
    std::ofstream(pud) << std::string("TYPE\x0a\0\0\0WAR2 MAP\0\0", 18);
    std::ofstream(text) << "my notes";
    fs::create_symlink(pud, dir.Path() / "link.pud");
    const struct {
        std::string name;
        bool trusted;
    } cases[] = {{"", false},
                 {"maps/relative.pud", false},
                 {(dir.Path() / "new.pud").string(), true},
                 {pud.string(), true},
                 {(dir.Path() / "link.pud").string(), true},
                 {text.string(), false},
                 {dir.Path().string(), false},
                 {(dir.Path() / "raw\x01\x1b[2J.pud").string(), false}};
    // Empty and relative names fail. An absolute name that does not exist yet passes, as do a
    // scenario file and a symlink to one. A text file, a directory and a name with control
    // characters fail.
    for (const auto& c : cases)
        EXPECT_EQ(TrustedOriginalName(c.name), c.trusted) << c.name;
}

TEST(RecoveryTest, OnlyEditorProcessesCountAsRunning) {
    // A test program is not an editor, and ids 0 and -1 never count as running.
    EXPECT_FALSE(EditorProcessRunning(::getpid(), 0)) << "a test program is no editor";
    EXPECT_FALSE(EditorProcessRunning(0, 0));
    EXPECT_FALSE(EditorProcessRunning(-1, 0));
    // A process named as the editor runs until it ends; as a zombie (not yet reaped) it has.
    int ready[2], end[2];
    // The ready pipe tells the parent that the child has renamed itself, and the end pipe holds
    // the child until the parent lets it exit.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t child = ::fork();
    // The child takes the editor's process name with PR_SET_NAME, reports ready, and blocks on the
    // end pipe until the parent writes.
    if (child == 0) {
        ::prctl(PR_SET_NAME, "tarnwick");
        char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        [[maybe_unused]] const ssize_t read = ::read(end[0], &byte, 1); // until told to end
        ::_exit(0);
    }
    char byte = 0;
    // The parent waits for the child to rename itself before asking whether it runs.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(EditorProcessRunning(child, 0));
    // A start time of 0 skips the comparison. A recorded time must match exactly, so started - 1
    // counts as another process under the same id.
    const std::uint64_t started = ProcessStartTime(child);
    EXPECT_NE(started, 0u);
    EXPECT_TRUE(EditorProcessRunning(child, started));
    EXPECT_FALSE(EditorProcessRunning(child, started - 1)) << "the id was taken over";
    ASSERT_EQ(::write(end[1], &byte, 1), 1);
    siginfo_t ended{};
    // WNOWAIT waits for the child's exit without reaping it, so the child stays a zombie for the
    // next check. The waitpid below then reaps it.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(EditorProcessRunning(child, 0)) << "a zombie is an ended editor";
    ::waitpid(child, nullptr, 0);
    // All four pipe ends are closed in the parent. The child's copies ended when it exited.
    for (const int fd : {ready[0], ready[1], end[0], end[1]})
        ::close(fd);
}

} // namespace
} // namespace tarnwick
