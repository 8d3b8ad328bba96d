/*
 * Turns each rule chunk of a TMapData, with its presence flags, into a byte string and back,
 * through a table of read and write function pairs. Pack lays the raw bytes of its fields end to
 * end in argument order. Unpack copies them back in the same order, but only when the string's
 * length is exactly the sum of the field sizes; otherwise nothing changes. ReadRuleChunks returns
 * the strings in table order, and WriteRuleChunk takes an index into that same order, so a string
 * must go back under the position it was read from.
 */
#include "scenario/RuleChunks.h"

#include "scenario/MapData.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace tarnwick {

namespace {

// A value or an array of plain values as its bytes in memory (the history never leaves the
// process, so the order of the bytes is the machine's).
template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
    // Copying the raw bytes is valid only for trivially copyable types, which include plain arrays
    // of such values.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Has no length check of its own. Unpack checks the total length before calling it, so each copy
// stays inside the span.
template <typename T>
void Take(std::span<const std::uint8_t>& in, T& value) {
    std::memcpy(&value, in.data(), sizeof(T));
    in = in.subspan(sizeof(T));
}

template <typename... T>
std::vector<std::uint8_t> Pack(const T&... values) {
    std::vector<std::uint8_t> out;
    (Append(out, values), ...);
    return out;
}

// For example, fields of 2 and 4 bytes accept only a 6-byte string. Any other length returns at
// once and leaves every field untouched.
template <typename... T>
void Unpack(std::span<const std::uint8_t> in, T&... values) {
    if (in.size() != (sizeof(T) + ... + 0))
        return;
    (Take(in, values), ...);
}

// Captureless lambdas convert to these plain function pointers, which lets the table be a constant
// array.
struct TRuleChunk {
    std::vector<std::uint8_t> (*Read)(const TMapData&);
    void (*Write)(TMapData&, std::span<const std::uint8_t>);
};

// The chunks in the order of the file. The era itself is not here: changing it loads a tileset,
// which the history does apart.
const std::array<TRuleChunk, 12> kRuleChunks = {{
    {[](const TMapData& m) { return Pack(m.TYPE, m.VER); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.TYPE, m.VER); }},
    {[](const TMapData& m) { return Pack(m.DESC); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.DESC); }},
    {[](const TMapData& m) { return Pack(m.OWNR); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.OWNR); }},
    {[](const TMapData& m) { return Pack(m.EraValue, m.EraxValue, m.EraxPresent); },
     [](TMapData& m, std::span<const std::uint8_t> b) {
         // The fields are listed in the same order as in the matching Pack, because bytes are
         // taken back in argument order.
         Unpack(b, m.EraValue, m.EraxValue, m.EraxPresent);
     }},
    {[](const TMapData& m) { return Pack(m.UDTA, m.UdtaPresent, m.UdtaLength); },
     [](TMapData& m, std::span<const std::uint8_t> b) {
         Unpack(b, m.UDTA, m.UdtaPresent, m.UdtaLength);
     }},
    {[](const TMapData& m) { return Pack(m.UGRD, m.UgrdPresent); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.UGRD, m.UgrdPresent); }},
    {[](const TMapData& m) { return Pack(m.ALOW, m.AlowPresent); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.ALOW, m.AlowPresent); }},
    {[](const TMapData& m) { return Pack(m.SIDE); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.SIDE); }},
    {[](const TMapData& m) { return Pack(m.SGLD); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.SGLD); }},
    {[](const TMapData& m) { return Pack(m.SLBR); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.SLBR); }},
    {[](const TMapData& m) { return Pack(m.SOIL); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.SOIL); }},
    {[](const TMapData& m) { return Pack(m.AIPL); },
     [](TMapData& m, std::span<const std::uint8_t> b) { Unpack(b, m.AIPL); }},
}};

} // namespace

// The position of each string in the result matches its entry in kRuleChunks, which is what
// WriteRuleChunk's index refers to.
TRuleChunkBytes ReadRuleChunks(const TMapData& map) {
    TRuleChunkBytes chunks;
    chunks.reserve(kRuleChunks.size());
    for (const TRuleChunk& chunk : kRuleChunks)
        chunks.push_back(chunk.Read(map));
    return chunks;
}

// An index past the table is ignored rather than treated as an error.
void WriteRuleChunk(TMapData& map, std::size_t index, std::span<const std::uint8_t> bytes) {
    if (index < kRuleChunks.size())
        kRuleChunks[index].Write(map, bytes);
}

std::size_t RuleChunkCount() {
    return kRuleChunks.size();
}

} // namespace tarnwick
