#include "platform/SafeFile.h"

#include "platform/BinaryFile.h"
#include "platform/Random.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr const char* kForeignLinkText =
    "The file is a link that another user could have made or changed; it was not followed and "
    "nothing was written.";

fs::path DirectoryOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A name nobody can guess: 64 random bits in digits, so stale ones are still recognised.
fs::path TemporaryNameBeside(const fs::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(UnguessableNumber());
    return target.parent_path() / name;
}

int LastError(int fallback) {
    return errno != 0 ? errno : fallback;
}

TWriteFault& InjectedFault() {
    static TWriteFault fault = TWriteFault::None;
    return fault;
}

void FailIf(TWriteFault fault, int error) {
    if (InjectedFault() == fault)
        throw ETarnwickError(SystemErrorText(error));
}

bool OwnRegularFile(const fs::path& path) {
#ifndef _WIN32
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
#else
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
#endif
}

// A link is followed only where the user's own link is meant: the link is the user's and no
// one else may replace it in its folder (the folder is the user's or root's, and others may
// not write into it or it has the sticky bit).
bool TrustedLink(const fs::path& link) {
#ifndef _WIN32
    struct stat info {
    }, folder{};
    if (lstat(link.c_str(), &info) != 0 || stat(DirectoryOf(link).c_str(), &folder) != 0)
        return false;
    const uid_t user = geteuid();
    if (info.st_uid != user)
        return false;
    if (folder.st_uid == user)
        return true;
    const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return folder.st_uid == 0 && (!othersMayWrite || (folder.st_mode & S_ISVTX) != 0);
#else
    (void)link;
    return true;
#endif
}

#ifndef _WIN32
mode_t NewFileMode() {
    const mode_t mask = umask(077);
    umask(mask);
    return 0666 & ~mask;
}

// Creates the temporary file exclusively, never through a link; a name taken by someone else
// gives way to another one.
int CreateTemporary(const fs::path& target, fs::path& name) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        name = TemporaryNameBeside(target);
        errno = 0;
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}
#endif

std::FILE* OpenTemporary(const fs::path& target, fs::path& name) {
#ifndef _WIN32
    const int fd = CreateTemporary(target, name);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        std::error_code ignored;
        fs::remove(name, ignored);
        errno = error;
    }
    return file;
#else
    name = TemporaryNameBeside(target);
    errno = 0;
    return std::fopen(name.string().c_str(), "wb");
#endif
}

// The temporary files of our own pattern beside a target, left by a save that was killed.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = "." + target.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(DirectoryOf(target), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            continue;
        if (!OwnRegularFile(it->path()))
            continue; // another user's file, or a link planted under our pattern
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

TWriteAccessCheck& AccessCheckOverride() {
    static TWriteAccessCheck check;
    return check;
}

bool RealMayWrite(const fs::path& path) {
#ifndef _WIN32
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    if (geteuid() == 0) {
        // The superuser passes every access check; a file nobody may write is still meant to
        // stay as it is.
        return S_ISDIR(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    }
    const int wanted = S_ISDIR(info.st_mode) ? (W_OK | X_OK) : W_OK;
    return faccessat(AT_FDCWD, path.c_str(), wanted, AT_EACCESS) == 0;
#else
    std::error_code ec;
    const auto perms = fs::status(path, ec).permissions();
    return !ec && (perms & fs::perms::owner_write) != fs::perms::none;
#endif
}

} // namespace

void SetWriteFault(TWriteFault fault) {
    InjectedFault() = fault;
}

void SetWriteAccessCheck(TWriteAccessCheck check) {
    AccessCheckOverride() = std::move(check);
}

bool MayWrite(const fs::path& path) {
    const TWriteAccessCheck& check = AccessCheckOverride();
    return check ? check(path) : RealMayWrite(path);
}

fs::path ResolveLinks(const fs::path& path) {
    fs::path current = path;
    // Up to 40 links are followed, as the system itself does; more is a loop.
    for (int followed = 0;; ++followed) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec)))
            return current;
        if (followed == kMaxLinkDepth)
            throw ETarnwickError(SystemErrorText(ELOOP));
        if (!TrustedLink(current))
            throw EFileNotWritable(kForeignLinkText);
        const fs::path next = fs::read_symlink(current, ec);
        if (ec)
            return current;
        current = next.is_absolute() ? next : DirectoryOf(current) / next;
    }
}

TSafeFileWriter::TSafeFileWriter(const fs::path& target) : target_(ResolveLinks(target)) {
#ifndef _WIN32
    struct stat info {};
    // Only a regular file is kept as it is; anything else in the way makes the final rename
    // fail and is left alone.
    existed_ = lstat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (existed_) {
        if (!MayWrite(target_))
            throw EFileNotWritable(SystemErrorText(EACCES));
        oldMode_ = info.st_mode & 07777;
        oldOwner_ = static_cast<long>(info.st_uid);
        oldGroup_ = static_cast<long>(info.st_gid);
        inPlace_ = info.st_nlink > 1 || !MayWrite(DirectoryOf(target_));
    }
#endif
    if (inPlace_)
        return;
    file_ = OpenTemporary(target_, temporary_);
    if (file_ != nullptr)
        return;
    const int error = LastError(EACCES);
    temporary_.clear();
    if (existed_ && (error == EACCES || error == EPERM)) {
        inPlace_ = true; // the directory refuses new files; the old one can still be written
        return;
    }
    throw ETarnwickError(SystemErrorText(error));
}

TSafeFileWriter::~TSafeFileWriter() {
    if (!committed_)
        Discard();
}

void TSafeFileWriter::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

void TSafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (inPlace_) {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        return;
    }
    FailIf(TWriteFault::Write, EIO);
    FailIf(TWriteFault::DiskFull, ENOSPC);
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
}

void TSafeFileWriter::Commit() {
    if (inPlace_)
        CommitInPlace();
    else
        CommitTemporary();
    committed_ = true;
}

void TSafeFileWriter::CommitTemporary() {
    errno = 0;
    if (std::fflush(file_) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
#ifndef _WIN32
    const int fd = fileno(file_);
    if (existed_) {
        // Owner and group first: changing them may clear the set-id bits that fchmod restores.
        if (fchown(fd, static_cast<uid_t>(oldOwner_), static_cast<gid_t>(oldGroup_)) != 0 &&
            fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(oldGroup_)) != 0) {
            // Not allowed to give the file away: it stays the writer's, as any new file would.
        }
    }
    // The temporary was made private; it gets the old file's mode, or a new file's.
    const mode_t mode = existed_ ? static_cast<mode_t>(oldMode_) : NewFileMode();
    if (fchmod(fd, mode) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EPERM)));
    FailIf(TWriteFault::Sync, EIO);
    errno = 0;
    if (fsync(fd) != 0 && errno != EINVAL)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
#endif
    std::FILE* closing = file_;
    file_ = nullptr;
    if (std::fclose(closing) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
    FailIf(TWriteFault::Rename, EXDEV);
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec)
        throw ETarnwickError(ec.message());
    temporary_.clear();
    RemoveStaleTemporaries(target_);
}

void TSafeFileWriter::CommitInPlace() {
#ifndef _WIN32
    // Faults before the old content is touched; a failure part-way cannot be helped in place.
    FailIf(TWriteFault::Write, EIO);
    FailIf(TWriteFault::DiskFull, ENOSPC);
    errno = 0;
    const int fd = open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw ETarnwickError(SystemErrorText(LastError(EACCES)));
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t written = write(fd, pending_.data() + done, pending_.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = LastError(EIO);
            close(fd);
            throw ETarnwickError(SystemErrorText(error));
        }
        done += static_cast<std::size_t>(written);
    }
    if (fsync(fd) != 0 && errno != EINVAL) {
        const int error = LastError(EIO);
        close(fd);
        throw ETarnwickError(SystemErrorText(error));
    }
    if (close(fd) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
#else
    throw ETarnwickError("Writing in place is not supported here.");
#endif
}

void WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
    TSafeFileWriter writer(target);
    writer.Write(bytes);
    writer.Commit();
}

} // namespace tarnwick
