#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "platform/Errors.h"

namespace tarnwick {

// The target exists but the user may not write it (by its mode or its owner). Nothing was
// written.
class EFileNotWritable : public ETarnwickError {
public:
    using ETarnwickError::ETarnwickError;
};

// Writes a file so that the target is either the old file or the complete new one, and so
// that the target stays what the user sees as that file:
// - a symbolic link is followed; the file it points at is written and the link stays a link.
//   Only the user's own links are followed, in folders where no one else may replace them;
//   any other link is refused with EFileNotWritable;
// - the old file's permission bits (and owner and group where allowed) are kept;
// - a target the user may not write is refused with EFileNotWritable;
// - normally the bytes go to a temporary file in the same directory, which is flushed to disk
//   and renamed over the target. It is created exclusively under a name nobody can guess,
//   never through a link, and private until it gets its final mode. Until Commit() succeeds the
//   target is untouched; a writer destroyed without a commit removes its temporary file;
// - where a rename would break the file (a directory the user may not write into, or a file
//   with more than one hard link) the whole content is collected in memory and written over
//   the old file in place at Commit(), then flushed and synced.
// Failures throw ETarnwickError with the system's text.
class TSafeFileWriter {
public:
    explicit TSafeFileWriter(const std::filesystem::path& target);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Commit();

    // True when the content will be written over the old file in place.
    bool WritesInPlace() const { return inPlace_; }

private:
    void Discard();
    void CommitTemporary();
    void CommitInPlace();

    std::filesystem::path target_, temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    bool inPlace_ = false;
    bool existed_ = false;
    unsigned oldMode_ = 0;
    long oldOwner_ = -1, oldGroup_ = -1;
    std::vector<std::uint8_t> pending_;
};

// Creates and commits in one step.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Follows a chain of symbolic links to the file it ends at (which need not exist yet); a link
// another user could have planted is refused with EFileNotWritable.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

// The question "may this process write into this file or directory?". Tests replace it to play
// a user without rights while running as root.
using TWriteAccessCheck = std::function<bool(const std::filesystem::path&)>;

// Faults the tests inject into the next writes, to prove that a failed save keeps the old file
// and says so: a failing write, a full disk, a failing sync, a failing rename.
enum class TWriteFault { None, Write, DiskFull, Sync, Rename };
void SetWriteFault(TWriteFault fault);
void SetWriteAccessCheck(TWriteAccessCheck check); // an empty function restores the real check
bool MayWrite(const std::filesystem::path& path);

} // namespace tarnwick
