/*
 * Inspects a PUD byte buffer without any game data and reports its chunks, map size, era, version,
 * description and units per owner, plus warnings for everything the editor's reader would read
 * differently or refuse. InspectPud runs one TInspector over the buffer. Run walks the chunk
 * headers and records each one, then hands each chunk to Look, which dispatches on the name and
 * fills the shared TPudInfo. Finish adds the warnings that need the whole file. FormatPudInfo
 * turns the result into a plain text report, one line per fact or warning.
 */
#include "scenario/PudInfo.h"

#include "platform/BinaryFile.h"
#include "scenario/PudUnit.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace tarnwick {

namespace {

// The chunks the editor knows and the bytes it reads of each (0: as the header says).
const std::map<std::string, std::uint32_t> kKnownChunks = {
    {"TYPE", 16}, {"VER ", 2},  {"DESC", 32}, {"OWNR", 16},  {"ERA ", 2},
    {"ERAX", 2},  {"DIM ", 4},  {"UDTA", 0},  {"UGRD", 782}, {"ALOW", 384},
    {"SIDE", 16}, {"SGLD", 32}, {"SLBR", 32}, {"SOIL", 32},  {"AIPL", 16},
    {"MTXM", 0},  {"SQM ", 0},  {"OILM", 0},  {"REGM", 0},   {"UNIT", 0},
};

// Replaces every byte outside printable ASCII (32 to 126) with '?', so a damaged chunk name can
// still be shown as text.
std::string Printable(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (c >= 32 && c < 127) ? c : '?';
    return out;
}

class TInspector {
public:
    // Only a reference to the buffer is kept, so the buffer must outlive the inspector.
    explicit TInspector(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
        info_.FileSize = bytes.size();
    }

    TPudInfo Run() {
        std::uint64_t pos = 0;
        while (pos < bytes_.size()) {
            // Fewer than 8 bytes cannot form a chunk header, so they are reported and the walk
            // ends; for example, 5 bytes left after the last chunk give "5 stray bytes".
            if (bytes_.size() - pos < 8) {
                Warn(std::to_string(bytes_.size() - pos) + " stray bytes at the end of the file");
                break;
            }
            const std::string name(reinterpret_cast<const char*>(&bytes_[pos]), 4);
            const std::uint32_t length = GetU32(&bytes_[pos + 4]);
            // The chunk is recorded with its declared length before that length is checked against
            // what remains.
            info_.Chunks.push_back({name, pos, length});
            const std::uint64_t start = pos + 8;
            const std::uint64_t available = bytes_.size() - start;
            if (length > available)
                Warn("chunk \"" + Printable(name) + "\" at offset " + std::to_string(pos) +
                     " claims " + std::to_string(length) + " bytes; only " +
                     std::to_string(available) + " remain");
            // Look reads values only from the bytes actually present, but checks the declared
            // length.
            Look(name, start, std::min<std::uint64_t>(length, available), length);
            // The position moves by the declared length, so a chunk that claims more than remains
            // pushes pos past the end and ends the walk.
            pos = start + length;
        }
        Finish();
        return std::move(info_);
    }

private:
    void Warn(const std::string& text) { info_.Warnings.push_back(text); }

    // A word from a chunk with fewer than 2 bytes present reads as 0.
    std::uint16_t Word(std::uint64_t at, std::uint64_t have) const {
        return have >= 2 ? GetU16(&bytes_[at]) : 0;
    }

    void Look(const std::string& name, std::uint64_t at, std::uint64_t have, std::uint32_t length) {
        auto known = kKnownChunks.find(name);
        if (known == kKnownChunks.end()) {
            Warn("unknown chunk \"" + Printable(name) + "\" (" + std::to_string(length) +
                 " bytes): the editor drops it");
            return;
        }
        // A nonzero table size is a fixed length the editor reads; 0 means the header's length is
        // used and is checked further down, if at all.
        if (known->second != 0 && known->second != length)
            Warn("chunk \"" + name + "\" has length " + std::to_string(length) +
                 "; the editor reads " + std::to_string(known->second) + " bytes of it");
        if (name == "VER ")
            info_.Version = Word(at, have);
        else if (name == "ERA ")
            info_.Era = Word(at, have);
        else if (name == "ERAX")
            info_.Erax = Word(at, have);
        else if (name == "DESC")
            LookDescription(at, have);
        else if (name == "DIM ")
            LookDim(at, have);
        else if (name == "UDTA" && length > 5950)
            Warn("UDTA of " + std::to_string(length) +
                 " bytes is longer than 5950: the editor refuses the file");
        else if (name == "MTXM" || name == "SQM " || name == "OILM" || name == "REGM")
            LookLayer(name, length);
        else if (name == "UNIT")
            LookUnits(at, have, length);
    }

    // The chunk may end the file, so its start may be the end of the buffer.
    void LookDescription(std::uint64_t at, std::uint64_t have) {
        // At most 31 bytes are taken, up to the first NUL, which matches the reader forcing byte
        // 31 of DESC to 0.
        const char* first = reinterpret_cast<const char*>(bytes_.data()) + at;
        const char* last = first + std::min<std::uint64_t>(have, 31);
        info_.Description.assign(first, std::find(first, last, '\0'));
    }

    void LookDim(std::uint64_t at, std::uint64_t have) {
        // Only the first DIM chunk sets the size; a later DIM chunk repeats the checks below on
        // that first size.
        if (!info_.Width) {
            info_.Width = Word(at, have);
            info_.Height = have >= 4 ? GetU16(&bytes_[at + 2]) : 0;
            if (!info_.Era && !info_.Erax)
                Warn("DIM comes before any ERA or ERAX chunk: the editor refuses the file");
        }
        // A width of 0 also covers a DIM chunk shorter than 2 bytes. For example, 100 warns that
        // it is not a multiple of 32, and 160 warns that it is outside 1..128.
        const int w = *info_.Width;
        if (w == 0 || w > 128)
            Warn("map width " + std::to_string(w) +
                 " is outside 1..128: the editor refuses the file");
        else if (w % 32 != 0)
            Warn("map width " + std::to_string(w) + " is not one of 32, 64, 96, 128");
        if (info_.Height && *info_.Height != w)
            Warn("height " + std::to_string(*info_.Height) + " differs from width " +
                 std::to_string(w) + ": read as square");
    }

    void LookLayer(const std::string& name, std::uint32_t length) {
        if (!info_.Width) {
            Warn("chunk \"" + name + "\" comes before DIM: the editor refuses the file");
            return;
        }
        // The width is squared because the map is read as square; for example, width 64 gives 4096
        // cells, so MTXM and SQM are expected to be 8192 bytes and OILM 4096.
        const std::uint64_t cells = static_cast<std::uint64_t>(*info_.Width) * *info_.Width;
        const std::uint64_t expected = name == "OILM" ? cells : 2 * cells;
        if (length != expected && name != "REGM")
            Warn("chunk \"" + name + "\" has length " + std::to_string(length) +
                 "; the editor reads " + std::to_string(expected) + " bytes of it");
    }

    void LookUnits(std::uint64_t at, std::uint64_t have, std::uint32_t length) {
        if (length % 8 != 0)
            Warn("UNIT length " + std::to_string(length) +
                 " is not a multiple of 8: the rest is read as the next chunk header");
        // The counts are reset, so a later UNIT chunk replaces the totals of an earlier one.
        info_.UnitsPerOwner.fill(0);
        // Only whole 8-byte records that are present count, so a cut chunk gives fewer units.
        info_.UnitCount = static_cast<int>(have / 8);
        int beyondTypes = 0, markedOwners = 0;
        for (std::uint64_t k = 0; k + 8 <= have; k += 8) {
            const std::uint8_t type = bytes_[at + k + 4], owner = bytes_[at + k + 5];
            // The low four bits of the owner byte index the 16 counters, so any byte value stays
            // in range.
            ++info_.UnitsPerOwner[owner & 0x0F];
            beyondTypes += type > 109;
            markedOwners += (owner & 0xF0) != 0;
        }
        if (beyondTypes > 0)
            Warn(std::to_string(beyondTypes) +
                 " units of types above 109 (kept, but without pictures)");
        if (markedOwners > 0)
            Warn(std::to_string(markedOwners) + " units with bits 4-7 of the owner byte set");
    }

    // These checks need the whole file: a missing DIM chunk and a unit total above 600.
    void Finish() {
        if (!info_.Width)
            Warn("no DIM chunk: the editor refuses the file");
        if (info_.UnitCount > 600)
            Warn(std::to_string(info_.UnitCount) +
                 " units: more than the 600 the editor lets you place");
    }

    const std::vector<std::uint8_t>& bytes_;
    TPudInfo info_;
};

// Shows "-" for a value that no chunk supplied.
std::string Optional(const std::optional<std::uint16_t>& v) {
    return v ? std::to_string(*v) : std::string("-");
}

} // namespace

TPudInfo InspectPud(const std::vector<std::uint8_t>& bytes) {
    return TInspector(bytes).Run();
}

std::string FormatPudInfo(const TPudInfo& info) {
    std::ostringstream out;
    out << "size: " << info.FileSize << " bytes\n";
    out << "chunks:\n";
    for (const auto& chunk : info.Chunks)
        out << "  " << Printable(chunk.Name) << "  " << chunk.Length << " bytes at " << chunk.Offset
            << "\n";
    out << "map: " << Optional(info.Width) << " x " << Optional(info.Height) << "\n";
    out << "era: ERA " << Optional(info.Era) << ", ERAX " << Optional(info.Erax) << "\n";
    out << "version: " << Optional(info.Version) << "\n";
    out << "description: \"" << info.Description << "\"\n";
    out << "units: " << info.UnitCount << "\n";
    // Owners are numbered from 1 in the report, except the neutral owner, which is named.
    for (int owner = 0; owner < 16; ++owner) {
        const int n = info.UnitsPerOwner[static_cast<std::size_t>(owner)];
        if (n > 0)
            out << "  "
                << (owner == kNeutralOwner ? std::string("neutral")
                                           : "player " + std::to_string(owner + 1))
                << ": " << n << "\n";
    }
    for (const auto& warning : info.Warnings)
        out << "warning: " << warning << "\n";
    return out.str();
}

} // namespace tarnwick
