#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// A file opened for reading, addressed by absolute offsets. Read errors throw ETarnwickError
// with the system's text; reading past the end is not an error and returns fewer bytes.
class TReadFile {
public:
    virtual ~TReadFile() = default;
    virtual std::uint64_t Size() const = 0;
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;

    // Reads exactly count bytes or throws "Read beyond end of file".
    void ReadExactly(std::uint64_t offset, void* buffer, std::size_t count);
    std::uint16_t ReadU16(std::uint64_t offset);
    std::uint32_t ReadU32(std::uint64_t offset);
};

inline constexpr const char* kReadBeyondEnd = "Read beyond end of file";

// A disk file, opened read-only for the lifetime of the object. Small reads are served from a
// window of the file read ahead in one go (an archive's header and offset table, an entry's
// header and its first packed bytes), so that a short visit costs few system calls.
class TDiskReadFile : public TReadFile {
public:
    // Throws ETarnwickError("Cannot open file \"path\": <system error>") on failure.
    explicit TDiskReadFile(const std::filesystem::path& path);
    ~TDiskReadFile() override;
    TDiskReadFile(const TDiskReadFile&) = delete;
    TDiskReadFile& operator=(const TDiskReadFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

private:
    static constexpr std::size_t kWindowSize = 4096;

    // Reads straight from the file, as much as is there; throws on a read error.
    std::size_t ReadDirect(std::uint64_t offset, std::uint8_t* buffer, std::size_t count);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> window_;
    std::uint64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

// Bytes in memory seen as a file (tests, benchmarks, generated archives).
class TMemoryReadFile : public TReadFile {
public:
    explicit TMemoryReadFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

private:
    std::vector<std::uint8_t> bytes_;
};

// Little-endian helpers for byte images.
inline std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The system's text for an errno value.
std::string SystemErrorText(int error);

} // namespace tarnwick
