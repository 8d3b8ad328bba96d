/*
 * Packs entries into the ring-window stream and lays out whole archive files in memory.
 * CompressEntry drives TMatchFinder, which indexes the input behind 4096 leading zeros with hash
 * chains, and hands each chosen literal or copy to TStreamBuilder, which groups items eight to a
 * control byte. TWarArchiveWriter keeps one stored entry per slot, packing it through
 * CompressEntry when asked, and Build writes the header, the offset table and the entries in one
 * pass. Each position goes into the finder once and in increasing order, which the chain walk
 * relies on to stop at the first source too far back.
 */
#include "gamedata/WarWriter.h"

#include "gamedata/WarArchive.h"
#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <algorithm>
#include <string>

namespace tarnwick {

namespace {

// Copy lengths are stored minus 3 in four bits, so one copy can express only 3 to 18 bytes.
constexpr std::size_t kMinCopy = 3;
constexpr std::size_t kMaxCopy = 18;
// 15 hash bits give 32768 chain heads; at most 96 earlier candidates are compared per position,
// which bounds the search on repetitive data.
constexpr int kHashBits = 15;
constexpr int kChainDepth = 96;

// Collects items under their control bytes.
class TStreamBuilder {
public:
    void Literal(std::uint8_t byte) {
        StartItem(true);
        out_.push_back(byte);
    }
    // Two bytes: the low eight bits of the ring slot, then the length less 3 in the high nibble
    // and slot bits 8 to 11 in the low one; slot 0x123 with length 5 gives 0x23, 0x21.
    void Copy(std::size_t ringPosition, std::size_t length) {
        StartItem(false);
        out_.push_back(static_cast<std::uint8_t>(ringPosition & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(((length - kMinCopy) << 4) | (ringPosition >> 8)));
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    // itemsInGroup_ starts at 8, so the very first item opens a control byte too; a set bit marks
    // a literal, bit 0 for the group's first item, and copies leave their bit clear.
    void StartItem(bool literal) {
        if (itemsInGroup_ == 8) {
            controlAt_ = out_.size();
            out_.push_back(0);
            itemsInGroup_ = 0;
        }
        if (literal)
            out_[controlAt_] |= static_cast<std::uint8_t>(1u << itemsInGroup_);
        ++itemsInGroup_;
    }

    std::vector<std::uint8_t> out_;
    std::size_t controlAt_ = 0;
    int itemsInGroup_ = 8;
};

// Longest-match search over a window of 4096 bytes preceded by 4096 virtual zeros.
class TMatchFinder {
public:
    // text_ is the data behind 4096 zero bytes, and those zero positions are indexed first, so
    // zeros early in an entry can copy from ring slots the unpacker has not yet written.
    explicit TMatchFinder(std::span<const std::uint8_t> data)
        : text_(kRingSize + data.size(), 0), head_(std::size_t{1} << kHashBits, -1),
          prev_(text_.size(), -1) {
        std::copy(data.begin(), data.end(), text_.begin() + kRingSize);
        for (std::size_t p = 0; p < kRingSize; ++p)
            Insert(p);
    }

    std::size_t End() const { return text_.size(); }
    std::uint8_t At(std::size_t p) const { return text_[p]; }

    // The last two positions have no three bytes to hash and stay out of the chains; each insert
    // puts p at the head of its chain, so chains run from newest to oldest.
    void Insert(std::size_t p) {
        if (p + kMinCopy > text_.size())
            return;
        const std::size_t h = Hash(p);
        prev_[p] = head_[h];
        head_[h] = static_cast<std::int32_t>(p);
    }

    // Best (length, source) for the bytes at p, length 0 when nothing of 3 bytes or more fits.
    std::pair<std::size_t, std::size_t> Longest(std::size_t p) const {
        std::size_t bestLength = 0, bestSource = 0;
        if (p + kMinCopy > text_.size())
            return {0, 0};
        const std::size_t limit = std::min(kMaxCopy, text_.size() - p);
        int depth = kChainDepth;
        for (std::int32_t s = head_[Hash(p)]; s >= 0 && depth-- > 0; s = prev_[s]) {
            const auto source = static_cast<std::size_t>(s);
            // Since chains run newest first, once one source lies more than 4096 bytes back all
            // later ones do too.
            if (p - source > kRingSize)
                break;
            std::size_t length = 0;
            while (length < limit && text_[source + length] == text_[p + length])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestSource = source;
                if (length == limit)
                    break;
            }
        }
        // A hash collision can leave a best length of 1 or 2, which is reported as no match.
        return {bestLength >= kMinCopy ? bestLength : 0, bestSource};
    }

private:
    std::size_t Hash(std::size_t p) const {
        const std::uint32_t v = text_[p] | (text_[p + 1] << 8) | (text_[p + 2] << 16);
        // Multiplicative hash of the three bytes; the top 15 bits of the 32-bit product pick the
        // chain head.
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    std::vector<std::uint8_t> text_;
    // -1 marks an empty chain in head_ and the end of a chain in prev_, which links each position
    // to the previous one with the same hash.
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
};

} // namespace

std::vector<std::uint8_t> CompressEntry(std::span<const std::uint8_t> data) {
    TMatchFinder finder(data);
    TStreamBuilder stream;
    // p counts text_ positions, so the first data byte is at 4096 and p - 4096 is the number of
    // bytes already written.
    std::size_t p = kRingSize;
    while (p < finder.End()) {
        auto [length, source] = finder.Longest(p);
        // One step of lazy matching: a literal now may allow a longer copy next.
        if (length > 0 && length < kMaxCopy) {
            // p goes in before the look at p + 1 so that the match found there may start at p.
            finder.Insert(p);
            auto [nextLength, nextSource] = finder.Longest(p + 1);
            // Deferring pays only when the next match is at least two bytes longer, for example 3
            // at p against 5 at p + 1.
            if (nextLength > length + 1) {
                stream.Literal(finder.At(p));
                ++p;
                length = nextLength;
                source = nextSource;
            } else {
                // p is inserted already; the copy below inserts from p + 1.
                const std::size_t written = p - kRingSize;
                // Output byte n sits in ring slot n mod 4096, so (written - distance) mod 4096 is
                // just source mod 4096, and leading zeros map to slots still zero; at written 10 a
                // source 7 back gives slot 3.
                stream.Copy((written - (p - source)) & (kRingSize - 1), length);
                for (std::size_t k = 1; k < length; ++k)
                    finder.Insert(p + k);
                p += length;
                continue;
            }
        }
        if (length == 0) {
            finder.Insert(p);
            stream.Literal(finder.At(p));
            ++p;
            continue;
        }
        const std::size_t written = p - kRingSize;
        // Reached with a full 18-byte match, which skips the lazy check, or with the match taken
        // at p + 1 after a literal; either way p itself is not yet inserted.
        stream.Copy((written - (p - source)) & (kRingSize - 1), length);
        for (std::size_t k = 0; k < length; ++k)
            finder.Insert(p + k);
        p += length;
    }
    // Empty input yields an empty stream with no control byte.
    return stream.Take();
}

TWarArchiveWriter::TWarArchiveWriter(std::uint16_t archiveId, int slotCount)
    : archiveId_(archiveId), slotCount_(slotCount) {}

void TWarArchiveWriter::SetEntry(int index, std::vector<std::uint8_t> bytes, bool compress) {
    if (index < 0 || index >= slotCount_)
        throw ETarnwickError("Archive slot " + std::to_string(index) + " does not exist.");
    // The header keeps the unpacked size in its low 24 bits, so a larger entry cannot be
    // described.
    if (bytes.size() > kUnpackedSizeMask)
        throw ETarnwickError("Archive entry too large.");
    TStoredEntry entry{static_cast<std::uint32_t>(bytes.size()), std::move(bytes)};
    if (compress) {
        std::vector<std::uint8_t> packed = CompressEntry(entry.payload);
        // Packed bytes replace the plain ones only when strictly shorter; the flag bit then marks
        // the payload as packed while the low bits keep the unpacked size.
        if (packed.size() < entry.payload.size()) {
            entry.payload = std::move(packed);
            entry.header |= kCompressedFlag;
        }
    }
    // Setting a slot again replaces its earlier entry.
    entries_[index] = std::move(entry);
}

std::vector<std::uint8_t> TWarArchiveWriter::Build() const {
    std::vector<std::uint8_t> out;
    // The 8-byte header: magic, slot count and archive id, each little-endian.
    AppendU32(out, kArchiveMagic);
    AppendU16(out, static_cast<std::uint16_t>(slotCount_));
    AppendU16(out, archiveId_);
    const std::size_t table = out.size();
    // Every table cell starts as four 0xFF bytes, which reads as the empty-slot value for slots
    // that get no entry.
    out.resize(table + 4 * static_cast<std::size_t>(slotCount_), 0xFF);
    // Odd slots first, then even ones: the file order differs from the slot order.
    for (int parity : {1, 0}) {
        // Within one parity the map yields ascending slots, and each offset is the file length
        // reached so far; with 3 slots the table starts at 8 and the first entry at 20.
        for (const auto& [index, entry] : entries_) {
            if (index % 2 != parity)
                continue;
            PutU32(&out[table + 4 * static_cast<std::size_t>(index)],
                   static_cast<std::uint32_t>(out.size()));
            AppendU32(out, entry.header);
            out.insert(out.end(), entry.payload.begin(), entry.payload.end());
        }
    }
    return out;
}

} // namespace tarnwick
