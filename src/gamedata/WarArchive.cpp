#include "gamedata/WarArchive.h"

#include "gamedata/WarEntries.h"
#include "platform/Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

namespace tarnwick {

namespace {

// Feeds the decompressor from the file in large blocks. Bytes past the end of the file read as
// zero, so the decoding loop never tests for the end of its input.
class TStreamInput {
public:
    // Reads go as far as `hint` bytes from the start (the entry's room; 0: unknown), a block at
    // most each; past that only the little the decoder looks ahead, since the stream ends there.
    TStreamInput(TReadFile& file, std::uint64_t position, std::uint64_t hint)
        : file_(file), next_(position),
          limit_(hint == 0 ? std::numeric_limits<std::uint64_t>::max() : position + hint),
          block_(new std::uint8_t[kBlockSize + 2 * kSlack]) {}

    // A pointer to at least `count` bytes (count <= kSlack); Consume() tells how many were used.
    const std::uint8_t* Reserve(std::size_t count) {
        if (end_ - pos_ < count)
            Refill();
        return block_.get() + pos_;
    }
    void Consume(const std::uint8_t* upTo) { pos_ = static_cast<std::size_t>(upTo - block_.get()); }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kSlack = 32;

    void Refill() {
        std::size_t kept = end_ - pos_;
        std::memmove(block_.get(), block_.get() + pos_, kept);
        const std::uint64_t ahead = next_ < limit_ ? limit_ - next_ : 0;
        const auto want =
            static_cast<std::size_t>(std::clamp<std::uint64_t>(ahead, kSlack, kBlockSize));
        std::size_t got = file_.ReadAt(next_, block_.get() + kept, want);
        next_ += got;
        std::memset(block_.get() + kept + got, 0, kSlack);
        pos_ = 0;
        // Past the end of the file the zero padding stands in for the missing input.
        end_ = kept + std::max<std::size_t>(got, kSlack);
    }

    TReadFile& file_;
    std::uint64_t next_;
    std::uint64_t limit_;
    std::unique_ptr<std::uint8_t[]> block_; // only what was read is looked at: no zero fill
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
        // A short repeating pattern: the first eight bytes in two pieces, after which `from`
        // is the source of byte 8, a whole number of periods and at least eight bytes behind,
        // and the rest goes in 8-byte pieces.
        static constexpr std::array<int, 8> kStep = {0, 1, 2, 1, 0, 4, 4, 4};
        static constexpr std::array<int, 8> kBack = {0, 0, 0, -1, -4, 1, 2, 3};
        const std::uint8_t* from = out - distance;
        out[0] = from[0];
        out[1] = from[1];
        out[2] = from[2];
        out[3] = from[3];
        from += kStep[distance];
        std::memcpy(out + 4, from, 4);
        from -= kBack[distance];
        std::memcpy(out + 8, from, 8);
        std::memcpy(out + 16, from + 8, 8);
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

// The most an entry can unpack to from the `input` bytes the file holds after its header: a
// stored entry is its bytes; a packed one at most a full group of copies (eight of 18 bytes) for
// every group of input (a control byte and eight 2-byte references). An entry that claims more
// than its input can hold is refused before anything is allocated.
std::uint64_t MostUnpacked(std::uint64_t input, bool compressed) {
    return compressed ? (input / kGroupInput + 1) * kItemsPerControl * kMaxCopy : input;
}

void ExtractInto(TReadFile& file, std::uint64_t dataOffset, bool compressed, std::uint8_t* dest,
                 std::size_t size, std::uint64_t room) {
    if (compressed) {
        DecompressEntry(file, dataOffset, dest, size, room);
        return;
    }
    file.ReadExactly(dataOffset, dest, size);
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
    return TWarArchive(file).Extract(index, dialogs);
}

void TWarArchive::ReadTable(std::uint16_t count) {
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count) * 4);
    file_->ReadExactly(kArchiveHeaderSize, table.data(), table.size());
    offsets_.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        offsets_[k] = GetU32(&table[4 * k]);
    tableRead_ = true;
}

// Bytes between the entry and the nearest entry that starts after it, or the end of file.
// Offsets are compared as signed numbers, so empty slots never count.
std::int64_t TWarArchive::RoomOf(std::uint32_t offset) {
    const auto self = static_cast<std::int64_t>(static_cast<std::int32_t>(offset));
    std::int64_t room = static_cast<std::int64_t>(file_->Size()) - offset;
    // One extraction scans the table; a batch sorts it once and searches.
    if (sortedStarts_.empty() && ++rooms_ < 2) {
        for (const std::uint32_t other : offsets_) {
            const auto start = static_cast<std::int64_t>(static_cast<std::int32_t>(other));
            if (start > self && start - self < room)
                room = start - self;
        }
        return room;
    }
    if (sortedStarts_.empty()) {
        for (const std::uint32_t other : offsets_)
            sortedStarts_.push_back(static_cast<std::int32_t>(other));
        std::sort(sortedStarts_.begin(), sortedStarts_.end());
    }
    const auto next = std::upper_bound(sortedStarts_.begin(), sortedStarts_.end(), self);
    if (next != sortedStarts_.end() && *next - self < room)
        room = *next - self;
    return room;
}

std::optional<TEntryBytes> TWarArchive::Extract(int index, TUserDialogs& dialogs) {
    if (index < 0)
        return std::nullopt;
    try {
        if (!count_)
            count_ = file_->ReadU16(4);
        if (*count_ <= index)
            return std::nullopt;
        if (!tableRead_)
            ReadTable(*count_);
        const std::uint32_t offset = offsets_[static_cast<std::size_t>(index)];
        if (offset == kEmptySlot)
            return std::nullopt;
        const std::int64_t room = RoomOf(offset);
        if (room < 4)
            return std::nullopt;
        const std::uint32_t header = file_->ReadU32(offset);
        const std::size_t size = header & kUnpackedSizeMask;
        const bool compressed = (header & kCompressedFlag) != 0;
        const std::uint64_t input = file_->Size() - (static_cast<std::uint64_t>(offset) + 4);
        if (size > MostUnpacked(input, compressed))
            throw ETarnwickError(kReadBeyondEnd);
        TEntryBytes bytes;
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            throw ETarnwickError(kOutOfMemory);
        }
        ExtractInto(*file_, static_cast<std::uint64_t>(offset) + 4, compressed, bytes.data(), size,
                    static_cast<std::uint64_t>(room - 4));
        return bytes;
    } catch (const std::exception& error) {
        ShowError(dialogs,
                  "Error extracting entry #" + std::to_string(index) + ": " + error.what());
        return std::nullopt;
    }
}

void DecompressEntry(TReadFile& file, std::uint64_t position, std::uint8_t* dest, std::size_t size,
                     std::uint64_t inputHint) {
    TStreamInput input(file, position, inputHint);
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
