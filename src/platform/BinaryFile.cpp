/*
 * Reads files by absolute offset, from disk or from memory. TReadFile's ReadExactly and integer
 * readers sit on each subclass's ReadAt and turn a short read into an error. TDiskReadFile keeps
 * one 4096-byte window: a small read starting outside it refills it, and whatever the window
 * cannot cover goes to ReadDirect, which loops over pread.
 */
#include "platform/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace tarnwick {

std::string SystemErrorText(int error) {
    return std::generic_category().message(error);
}

void TReadFile::ReadExactly(std::uint64_t offset, void* buffer, std::size_t count) {
    if (ReadAt(offset, buffer, count) != count)
        throw ETarnwickError(kReadBeyondEnd);
}

// Both integers are little-endian; too few bytes throws instead of giving a partial value.
std::uint16_t TReadFile::ReadU16(std::uint64_t offset) {
    std::uint8_t b[2];
    ReadExactly(offset, b, 2);
    return GetU16(b);
}

std::uint32_t TReadFile::ReadU32(std::uint64_t offset) {
    std::uint8_t b[4];
    ReadExactly(offset, b, 4);
    return GetU32(b);
}

TDiskReadFile::TDiskReadFile(const std::filesystem::path& path) {
    // Opened without waiting, so that a FIFO or a device cannot hold the program.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // errno is saved at once, before fstat or close can change it; a zero value falls back to
    // ENOENT below.
    int error = errno;
    std::string reason;
    if (fd_ >= 0) {
        // One look at the open file gives its kind and size. Only a regular file is read.
        struct stat info {};
        if (fstat(fd_, &info) != 0)
            reason = SystemErrorText(errno);
        else if (S_ISDIR(info.st_mode))
            reason = SystemErrorText(EISDIR);
        else if (!S_ISREG(info.st_mode))
            reason = "it is not a regular file";
        else
            size_ = static_cast<std::uint64_t>(info.st_size);
        // Closing here leaves fd_ negative, so the single throw below covers every failure.
        if (!reason.empty()) {
            close(fd_);
            fd_ = -1;
        }
    } else {
        reason = SystemErrorText(error != 0 ? error : ENOENT);
    }
    if (fd_ < 0)
        throw ETarnwickError("Cannot open file \"" + path.string() + "\": " + reason);
}

TDiskReadFile::~TDiskReadFile() {
    if (fd_ >= 0)
        close(fd_);
}

std::size_t TDiskReadFile::ReadDirect(std::uint64_t offset, std::uint8_t* buffer,
                                      std::size_t count) {
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on until count, stops at end of
    // file (0) and retries calls cut off by a signal.
    while (got < count) {
        const ssize_t n = pread(fd_, buffer + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ETarnwickError(SystemErrorText(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::size_t TDiskReadFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    // size_ is taken at open, so bytes past that length are never read.
    if (count == 0 || offset >= size_)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const bool startsInWindow = offset >= windowStart_ && offset - windowStart_ < windowLength_;
    // Reads of 4096 bytes or more that start outside the window go straight to the file and leave
    // the window as it is.
    if (!startsInWindow && count < kWindowSize) {
        if (!window_)
            window_ = std::make_unique<std::uint8_t[]>(kWindowSize);
        // Zeroed first so that a refill that throws leaves no window claiming the old bytes.
        windowLength_ = 0;
        windowLength_ = ReadDirect(offset, window_.get(), kWindowSize);
        windowStart_ = offset;
    }
    std::size_t got = 0;
    if (offset >= windowStart_ && offset - windowStart_ < windowLength_) {
        const auto from = static_cast<std::size_t>(offset - windowStart_);
        got = std::min(count, windowLength_ - from);
        std::memcpy(out, window_.get() + from, got);
        // A window that ends before the end of the file leaves the rest to a direct read.
        if (got == count || windowStart_ + windowLength_ >= size_)
            return got;
    }
    // Window 0 to 4096 of a 10000-byte file and a read of 200 at 4000: 96 bytes come from the
    // window, 104 from a direct read at 4096.
    return got + ReadDirect(offset + got, out + got, count - got);
}

std::size_t TMemoryReadFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    if (offset >= bytes_.size())
        return 0;
    std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
    if (n == 0)
        return 0; // an empty read may come with no buffer at all
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

} // namespace tarnwick
