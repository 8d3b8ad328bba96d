#include "gamedata/WarArchive.h"

#include "gamedata/WarEntries.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace tarnwick {

namespace {

constexpr std::size_t kCopyBlock = 1024;

// Feeds the decompressor from the file in large blocks. Bytes past the end of the file read as
// zero, so the decoding loop never tests for the end of its input.
class TStreamInput {
public:
    TStreamInput(TReadFile& file, std::uint64_t position) : file_(file), next_(position) {}

    // A pointer to at least `count` bytes (count <= kSlack); Consume() tells how many were used.
    const std::uint8_t* Reserve(std::size_t count) {
        if (end_ - pos_ < count)
            Refill();
        return block_.data() + pos_;
    }
    void Consume(const std::uint8_t* upTo) {
        pos_ = static_cast<std::size_t>(upTo - block_.data());
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kSlack = 32;

    void Refill() {
        std::size_t kept = end_ - pos_;
        std::memmove(block_.data(), block_.data() + pos_, kept);
        std::size_t got = file_.ReadAt(next_, block_.data() + kept, kBlockSize);
        next_ += got;
        std::memset(block_.data() + kept + got, 0, kSlack);
        pos_ = 0;
        // Past the end of the file the zero padding stands in for the missing input.
        end_ = kept + std::max<std::size_t>(got, kSlack);
    }

    TReadFile& file_;
    std::uint64_t next_;
    std::array<std::uint8_t, kBlockSize + 2 * kSlack> block_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

constexpr std::size_t kItemsPerControl = 8;
constexpr std::size_t kGroupInput = 1 + 2 * kItemsPerControl;
// The fast path may look at up to eight bytes past a group's last literal.
constexpr std::size_t kGroupInputRead = kGroupInput + kItemsPerControl;
constexpr std::size_t kMaxCopy = 18;
// Room the fast copies may write beyond an item's last byte.
constexpr std::size_t kCopyOverrun = 32;

// The distance back from the output position to ring position p; 4096 when p is the write
// position itself (the byte written one full ring ago).
inline std::size_t DistanceOf(std::size_t written, std::size_t ringPosition) {
    std::size_t d = (written - ringPosition) & (kRingSize - 1);
    return d == 0 ? kRingSize : d;
}

// Copies n bytes from `distance` bytes back, one at a time so that overlapping copies repeat.
// The ring starts zeroed and is addressed by absolute positions, so a source before the first
// output byte reads as zero.
inline void CopyBackSlow(std::uint8_t* dest, std::size_t at, std::size_t distance, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = at + k;
        dest[i] = i >= distance ? dest[i - distance] : 0;
    }
}

// A copy item with at least kCopyOverrun bytes of room after `at`: whole 16- or 8-byte pieces
// where the source lies far enough back; the bytes written past n are rewritten later.
inline void CopyBackFast(std::uint8_t* dest, std::size_t at, std::size_t distance, std::size_t n) {
    std::uint8_t* out = dest + at;
    if (distance > at) {
        CopyBackSlow(dest, at, distance, n);
    } else if (distance >= 16) {
        std::memcpy(out, out - distance, 16);
        std::memcpy(out + 16, out + 16 - distance, 16);
    } else if (distance >= 8) {
        std::memcpy(out, out - distance, 8);
        std::memcpy(out + 8, out + 8 - distance, 8);
        std::memcpy(out + 16, out + 16 - distance, 8);
    } else if (distance == 1) {
        std::memset(out, out[-1], kMaxCopy);
    } else {
        // Indexed from the start of the output: `k - distance` would step before `out`.
        for (std::size_t k = 0; k < n; ++k)
            dest[at + k] = dest[at + k - distance];
    }
}

// Decodes one control byte's items far from the end of the output, where no item can reach
// it. Runs of literals are moved eight bytes at a time.
inline const std::uint8_t* DecodeGroupFast(const std::uint8_t* in, std::uint8_t* dest,
                                           std::size_t& at) {
    unsigned control = *in++;
    if (control == 0xFF) {
        std::memcpy(dest + at, in, kItemsPerControl);
        at += kItemsPerControl;
        return in + kItemsPerControl;
    }
    unsigned left = kItemsPerControl;
    for (;;) {
        const auto literals = static_cast<unsigned>(std::countr_one(control));
        std::memcpy(dest + at, in, kItemsPerControl);
        at += literals;
        in += literals;
        if (literals >= left)
            return in;
        left -= literals + 1;
        control >>= literals + 1;
        const std::size_t ringPosition = in[0] | ((in[1] & 0x0Fu) << 8);
        const std::size_t n = (in[1] >> 4) + 3u;
        in += 2;
        CopyBackFast(dest, at, DistanceOf(at, ringPosition), n);
        at += n;
        if (left == 0)
            return in;
    }
}

// Decodes one control byte's items near the end of the output, stopping at its size.
inline const std::uint8_t* DecodeGroupCareful(const std::uint8_t* in, std::uint8_t* dest,
                                              std::size_t& at, std::size_t size) {
    unsigned control = *in++;
    for (std::size_t item = 0; item < kItemsPerControl && at < size; ++item, control >>= 1) {
        if (control & 1) {
            dest[at++] = *in++;
            continue;
        }
        const std::size_t ringPosition = in[0] | ((in[1] & 0x0Fu) << 8);
        const std::size_t n = std::min<std::size_t>((in[1] >> 4) + 3u, size - at);
        in += 2;
        CopyBackSlow(dest, at, DistanceOf(at, ringPosition), n);
        at += n;
    }
    return in;
}

void ExtractInto(TReadFile& file, std::uint64_t dataOffset, bool compressed, std::uint8_t* dest,
                 std::size_t size) {
    if (compressed) {
        DecompressEntry(file, dataOffset, dest, size);
        return;
    }
    for (std::size_t done = 0; done < size; done += kCopyBlock)
        file.ReadExactly(dataOffset + done, dest + done, std::min(kCopyBlock, size - done));
}

// Bytes between the entry and the nearest entry that starts after it, or the end of file.
// Offsets are compared as signed numbers, so empty slots never count.
std::int64_t RoomOfEntry(TReadFile& file, std::uint32_t offset, std::uint16_t count) {
    std::int64_t room = static_cast<std::int64_t>(file.Size()) - offset;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count) * 4);
    file.ReadExactly(kArchiveHeaderSize, table.data(), table.size());
    const auto self = static_cast<std::int64_t>(static_cast<std::int32_t>(offset));
    for (std::size_t k = 0; k < count; ++k) {
        const auto other =
            static_cast<std::int64_t>(static_cast<std::int32_t>(GetU32(&table[4 * k])));
        if (other > self && other - self < room)
            room = other - self;
    }
    return room;
}

} // namespace

bool CheckArchiveIdentity(TReadFile& file, std::uint16_t expectedId) {
    std::uint8_t header[kArchiveHeaderSize];
    if (file.Size() < kArchiveHeaderSize || file.ReadAt(0, header, sizeof header) != sizeof header)
        return false;
    return GetU32(header) == kArchiveMagic && GetU16(header + 6) == expectedId;
}

std::string ArchiveIdentityMessage(const std::string& path, std::uint16_t expectedId) {
    const char* name = expectedId == kStrdatId ? "STRDAT.WAR" : "MAINDAT.WAR";
    return "\"" + path + "\" is not a valid " + name + " file.";
}

std::unique_ptr<TReadFile> OpenArchive(const std::filesystem::path& path,
                                       std::uint16_t expectedId) {
    auto file = std::make_unique<TDiskReadFile>(path);
    bool valid = false;
    try {
        valid = CheckArchiveIdentity(*file, expectedId);
    } catch (const ETarnwickError&) {
        valid = false;
    }
    if (!valid)
        throw ETarnwickError(ArchiveIdentityMessage(path.string(), expectedId));
    return file;
}

std::optional<TEntryBytes> ExtractEntry(TReadFile& file, int index, TUserDialogs& dialogs) {
    if (index < 0)
        return std::nullopt;
    try {
        const std::uint16_t count = file.ReadU16(4);
        if (count <= index)
            return std::nullopt;
        const std::uint32_t offset =
            file.ReadU32(kArchiveHeaderSize + 4 * static_cast<std::uint64_t>(index));
        if (offset == kEmptySlot)
            return std::nullopt;
        if (RoomOfEntry(file, offset, count) < 4)
            return std::nullopt;
        const std::uint32_t header = file.ReadU32(offset);
        const std::size_t size = header & kUnpackedSizeMask;
        TEntryBytes bytes;
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            throw ETarnwickError(kOutOfMemory);
        }
        ExtractInto(file, static_cast<std::uint64_t>(offset) + 4, (header & kCompressedFlag) != 0,
                    bytes.data(), size);
        return bytes;
    } catch (const std::exception& error) {
        ShowError(dialogs,
                  "Error extracting entry #" + std::to_string(index) + ": " + error.what());
        return std::nullopt;
    }
}

void DecompressEntry(TReadFile& file, std::uint64_t position, std::uint8_t* dest,
                     std::size_t size) {
    TStreamInput input(file, position);
    std::size_t at = 0;
    // Each control byte governs the next eight items, least significant bit first; a new one
    // is read only when another item is needed.
    const std::size_t fastEnd = size > kItemsPerControl * kMaxCopy + kCopyOverrun
                                    ? size - kItemsPerControl * kMaxCopy - kCopyOverrun
                                    : 0;
    while (at < fastEnd)
        input.Consume(DecodeGroupFast(input.Reserve(kGroupInputRead), dest, at));
    while (at < size)
        input.Consume(DecodeGroupCareful(input.Reserve(kGroupInput), dest, at, size));
}

} // namespace tarnwick
