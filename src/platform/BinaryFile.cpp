#include "platform/BinaryFile.h"

#include <sys/stat.h>

#include "platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tarnwick {

namespace {
int SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
#endif
}
} // namespace

std::string SystemErrorText(int error) {
    return std::generic_category().message(error);
}

void TReadFile::ReadExactly(std::uint64_t offset, void* buffer, std::size_t count) {
    if (ReadAt(offset, buffer, count) != count)
        throw ETarnwickError(kReadBeyondEnd);
}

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

TDiskReadFile::TDiskReadFile(const std::filesystem::path& path) : path_(path) {
    errno = 0;
    file_ = std::fopen(path.string().c_str(), "rb");
    int error = errno;
    if (file_ != nullptr) {
        // One look at the open file gives its kind and size. Opening a directory succeeds on
        // some systems; it is not a readable file.
        struct stat info {};
        if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::fclose(file_);
            file_ = nullptr;
            error = EISDIR;
        } else {
            size_ = info.st_mode != 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
        }
    }
    if (file_ == nullptr)
        throw ETarnwickError("Cannot open file \"" + path.string() +
                             "\": " + SystemErrorText(error != 0 ? error : ENOENT));
}

TDiskReadFile::~TDiskReadFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

std::size_t TDiskReadFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    if (count == 0 || offset >= size_)
        return 0;
    if (SeekTo(file_, offset) != 0)
        throw ETarnwickError(SystemErrorText(errno));
    std::size_t got = std::fread(buffer, 1, count, file_);
    if (got < count && std::ferror(file_)) {
        int error = errno;
        std::clearerr(file_);
        throw ETarnwickError(SystemErrorText(error != 0 ? error : EIO));
    }
    return got;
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
