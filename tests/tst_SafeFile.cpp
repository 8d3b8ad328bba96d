// Saving over files as the user sees them: links, permissions, hard links, protected places.
#include "platform/SafeFile.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TTempDir;
using testing::WriteAll;

// kOld is longer than kNew, so any write in place must also cut the old tail.
const std::vector<std::uint8_t> kOld{1, 2, 3, 4, 5, 6};
const std::vector<std::uint8_t> kNew{9, 8, 7};

class SafeFileTest : public ::testing::Test {
protected:
    // The access check and the fault are process-wide hooks. Resetting them here keeps one test's
    // setting, even after a failed expectation, out of the next test.
    void TearDown() override {
        SetWriteAccessCheck({});
        SetWriteFault(TWriteFault::None);
    }

    // The directory listing includes dot files, so a leftover temporary such as ".map.pud.tmp123"
    // shows up in the set.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. stat
    // follows links, and a failed stat leaves the zeroed struct, which gives 0.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    static ino_t Inode(const fs::path& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_ino;
    }

    TTempDir dir;
};

TEST_F(SafeFileTest, NewFileIsWrittenThroughATemporaryAndNothingIsLeft) {
    WriteFileAtomically(dir.Path() / "a.pud", kNew);
    EXPECT_EQ(ReadAll(dir.Path() / "a.pud"), kNew);
    EXPECT_EQ(Names(), std::set<std::string>{"a.pud"});
    // umask can only be read by setting it, so the old mask is written back at once.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(Mode(dir.Path() / "a.pud"), 0666u & ~mask) << "the private temporary got its mode";
}

// Another user's link, as target or among the temporaries' names, is neither followed nor
// removed.
TEST_F(SafeFileTest, LinksAnotherUserPlantedAreNotFollowed) {
    const fs::path victim = dir.Path() / "victim.txt";
    WriteAll(victim, kOld);
    fs::create_symlink(victim, dir.Path() / "map.pud");
    fs::create_symlink(victim, dir.Path() / ".other.pud.tmp77");
    constexpr uid_t kStranger = 4242;
    // Links can only be given to another uid as root. Without that, the test is skipped rather
    // than run with links the current user owns.
    if (lchown((dir.Path() / "map.pud").c_str(), kStranger, kStranger) != 0 ||
        lchown((dir.Path() / ".other.pud.tmp77").c_str(), kStranger, kStranger) != 0)
        GTEST_SKIP() << "giving a link away needs root";
    EXPECT_THROW(WriteFileAtomically(dir.Path() / "map.pud", kNew), EFileNotWritable);
    // Saving other.pud must leave the stranger's link that matches its temporary name pattern in
    // place, and must not write through it.
    WriteFileAtomically(dir.Path() / "other.pud", kNew);
    EXPECT_EQ(ReadAll(victim), kOld);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".other.pud.tmp77"));
}

TEST_F(SafeFileTest, SymlinkStaysALinkAndItsTargetGetsTheContent) {
    fs::create_directories(dir.Path() / "real");
    WriteAll(dir.Path() / "real" / "map.pud", kOld);
    fs::create_symlink("real/map.pud", dir.Path() / "link.pud");
    fs::create_symlink("link.pud", dir.Path() / "link2.pud"); // a chain of two
    // Both links in the chain are resolved, and only the final regular file is replaced.
    WriteFileAtomically(dir.Path() / "link2.pud", kNew);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.pud"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link2.pud"));
    EXPECT_EQ(ReadAll(dir.Path() / "real" / "map.pud"), kNew);
    EXPECT_EQ(Names(), (std::set<std::string>{"link.pud", "link2.pud", "real"}));
}

TEST_F(SafeFileTest, DanglingLinkCreatesTheFileItPointsAt) {
    fs::create_symlink("made.pud", dir.Path() / "link.pud");
    WriteFileAtomically(dir.Path() / "link.pud", kNew);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.pud"));
    EXPECT_EQ(ReadAll(dir.Path() / "made.pud"), kNew);
}

TEST_F(SafeFileTest, LinkLoopIsAnErrorNotAHang) {
    fs::create_symlink("b", dir.Path() / "a");
    fs::create_symlink("a", dir.Path() / "b");
    EXPECT_THROW(WriteFileAtomically(dir.Path() / "a", kNew), ETarnwickError);
    // A chain of 40 links is followed, as the system does; 41 is too many.
    WriteAll(dir.Path() / "end", kOld);
    fs::create_symlink("end", dir.Path() / "l1");
    for (int k = 2; k <= 41; ++k)
        fs::create_symlink("l" + std::to_string(k - 1), dir.Path() / ("l" + std::to_string(k)));
    // l40 reaches end through 40 links, l40 down to l1. l41 needs 41 and must fail.
    WriteFileAtomically(dir.Path() / "l40", kNew);
    EXPECT_EQ(ReadAll(dir.Path() / "end"), kNew);
    EXPECT_THROW(WriteFileAtomically(dir.Path() / "l41", kOld), ETarnwickError);
}

TEST_F(SafeFileTest, PermissionBitsAreKept) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    chmod(file.c_str(), 0640);
    WriteFileAtomically(file, kNew);
    EXPECT_EQ(Mode(file), 0640u);
    chmod(file.c_str(), 0604);
    WriteFileAtomically(file, kOld);
    EXPECT_EQ(Mode(file), 0604u);
    EXPECT_EQ(ReadAll(file), kOld);
}

TEST_F(SafeFileTest, ReadOnlyTargetIsRefusedAndKept) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    chmod(file.c_str(), 0444); // no write bit for anyone, which even the superuser respects
    EXPECT_THROW(WriteFileAtomically(file, kNew), EFileNotWritable);
    EXPECT_EQ(ReadAll(file), kOld);
    EXPECT_EQ(Mode(file), 0444u);
    EXPECT_EQ(Names(), std::set<std::string>{"map.pud"});
}

TEST_F(SafeFileTest, TargetOfAnotherOwnerIsRefused) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    // The hook reports the target as not writable, which stands for a file owned by someone else.
    SetWriteAccessCheck([&](const fs::path& path) { return path != file; });
    EXPECT_THROW(WriteFileAtomically(file, kNew), EFileNotWritable);
    EXPECT_EQ(ReadAll(file), kOld);
}

TEST_F(SafeFileTest, HardLinksKeepSharingTheFile) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    fs::create_hard_link(file, dir.Path() / "other.pud");
    const ino_t inode = Inode(file);
    TSafeFileWriter writer(file);
    // A file with a second hard link is written in place, so both names keep one inode. Write only
    // buffers the data, and Commit puts it into the file.
    EXPECT_TRUE(writer.WritesInPlace());
    writer.Write(kNew);
    EXPECT_EQ(ReadAll(file), kOld) << "nothing written before the commit";
    writer.Commit();
    EXPECT_EQ(Inode(file), inode);
    EXPECT_EQ(ReadAll(dir.Path() / "other.pud"), kNew);
    EXPECT_EQ(Names(), (std::set<std::string>{"map.pud", "other.pud"}));
    // Even a single byte goes through whole.
    const std::vector<std::uint8_t> one = {0x2A};
    WriteFileAtomically(file, one);
    EXPECT_EQ(ReadAll(dir.Path() / "other.pud"), one);
}

TEST_F(SafeFileTest, AFullDiskLeavesAHardLinkedFileAsItWas) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    fs::create_hard_link(file, dir.Path() / "other.pud");
    SetWriteFault(TWriteFault::DiskFull);
    // With a hard-linked target the write goes in place, and the injected full disk must throw
    // before the old bytes change.
    EXPECT_THROW(WriteFileAtomically(file, kNew), ETarnwickError);
    SetWriteFault(TWriteFault::None);
    EXPECT_EQ(ReadAll(file), kOld) << "the fault came before the old content was touched";
}

TEST_F(SafeFileTest, FileInAProtectedDirectoryIsWrittenInPlace) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld); // longer than the new content: the tail must go
    chmod(file.c_str(), 0600);
    // The directory counts as not writable, so no temporary can be made beside the file. The file
    // is overwritten and shortened from 6 bytes to 3.
    SetWriteAccessCheck([&](const fs::path& path) { return path != dir.Path(); });
    WriteFileAtomically(file, kNew);
    EXPECT_EQ(ReadAll(file), kNew);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Names(), std::set<std::string>{"map.pud"});
}

TEST_F(SafeFileTest, InjectedFaultsKeepTheOldFileAndSaySo) {
    const fs::path file = dir.Path() / "map.pud";
    for (TWriteFault fault :
         {TWriteFault::Write, TWriteFault::DiskFull, TWriteFault::Sync, TWriteFault::Rename}) {
        WriteAll(file, kOld);
        SetWriteFault(fault);
        EXPECT_THROW(WriteFileAtomically(file, kNew), ETarnwickError);
        SetWriteFault(TWriteFault::None);
        EXPECT_EQ(ReadAll(file), kOld);
        EXPECT_EQ(Names(), std::set<std::string>{"map.pud"}) << "no temporary file left";
    }
    SetWriteFault(TWriteFault::DiskFull);
    try {
        WriteFileAtomically(file, kNew);
    } catch (const ETarnwickError& error) {
        // A full disk reports the system's message for ENOSPC.
        EXPECT_EQ(std::string(error.what()), "No space left on device");
    }
    SetWriteFault(TWriteFault::None);
}

TEST_F(SafeFileTest, StaleTemporariesOfAKilledSaveGoAtTheNextSave) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(dir.Path() / ".map.pud.tmp123456", kOld);
    WriteAll(dir.Path() / ".map.pud.tmpnotours", kOld);
    WriteAll(dir.Path() / ".other.pud.tmp42", kOld);
    // Only temporaries named after this file with a numeric suffix are removed. A non-numeric
    // suffix, or another file's temporary, is kept.
    WriteFileAtomically(file, kNew);
    EXPECT_EQ(Names(),
              (std::set<std::string>{"map.pud", ".map.pud.tmpnotours", ".other.pud.tmp42"}));
}

TEST_F(SafeFileTest, DiscardedWriterLeavesTheOldFile) {
    const fs::path file = dir.Path() / "map.pud";
    WriteAll(file, kOld);
    {
        // The writer is destroyed without Commit, which must leave the old content and no
        // temporary.
        TSafeFileWriter writer(file);
        writer.Write(kNew);
    }
    EXPECT_EQ(ReadAll(file), kOld);
    EXPECT_EQ(Names(), std::set<std::string>{"map.pud"});
}

} // namespace
} // namespace tarnwick
