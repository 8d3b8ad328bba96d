/*
 * Reads the terrain layers, units and rule chunks of a PUD byte buffer into a TPudLayers and
 * refuses what the editor's reader would refuse. It also caps the size of scenario files before
 * they are loaded. ReadScenarioBytes loads a whole file once RequireScenarioSize accepts its size,
 * and ReadPudLayers then walks the chunks once. A DIM chunk must follow an ERA or ERAX chunk and
 * sets the square size that later MTXM, SQM and OILM chunks must match. Rule chunks are kept as
 * raw bytes by name, and the last chunk of each name wins.
 */
#include "scenario/PudLayers.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tarnwick {

namespace {

constexpr const char* kNotAMap = "Invalid PUD";

// Compares the four name bytes of a chunk header.
bool Named(const std::uint8_t* header, const char* name) {
    return std::memcmp(header, name, 4) == 0;
}

// A layer of `cells` values of `width` bytes, or a refusal as the editor's reader gives it.
template <typename TValue>
std::vector<TValue> ReadLayer(const std::uint8_t* body, std::uint32_t length, int size) {
    // A size of 0 means no DIM chunk was read yet, so a layer before DIM is refused. For example,
    // size 64 gives 4096 cells, so MTXM must be 8192 bytes and OILM 4096.
    const std::size_t cells = static_cast<std::size_t>(size) * size;
    if (size == 0 || length != sizeof(TValue) * cells)
        throw ETarnwickError(std::string(kNotAMap) + " (a map layer does not fit)");
    std::vector<TValue> layer(cells);
    for (std::size_t i = 0; i < cells; ++i)
        layer[i] = sizeof(TValue) == 2 ? static_cast<TValue>(GetU16(body + 2 * i)) : body[i];
    return layer;
}

} // namespace

const std::array<const char*, 14> kRuleChunkNames = {"TYPE", "VER ", "DESC", "OWNR", "ERA ",
                                                     "ERAX", "UDTA", "UGRD", "ALOW", "SIDE",
                                                     "SGLD", "SLBR", "SOIL", "AIPL"};

void RequireScenarioSize(std::uint64_t bytes) {
    // Sizes are shown in whole MiB (shifted by 20 bits), rounded down.
    if (bytes > kLargestScenarioBytes)
        throw ETarnwickError("the file is " + std::to_string(bytes >> 20) +
                             " MiB, larger than any scenario can be (" +
                             std::to_string(kLargestScenarioBytes >> 20) + " MiB at most)");
}

std::vector<std::uint8_t> ReadScenarioBytes(const std::filesystem::path& file) {
    TDiskReadFile disk(file);
    RequireScenarioSize(disk.Size());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(disk.Size()));
    disk.ReadExactly(0, bytes.data(), bytes.size());
    return bytes;
}

TPudLayers ReadPudLayers(const std::vector<std::uint8_t>& bytes) {
    TPudLayers layers;
    std::optional<int> era, erax;
    std::size_t pos = 0;
    // Stops once fewer than 8 bytes remain; those trailing bytes are ignored, not reported.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* header = &bytes[pos];
        const std::uint32_t length = GetU32(header + 4);
        const std::size_t at = pos + 8;
        // Comparing against the bytes left after the header, rather than adding the length to pos,
        // keeps a huge length from overflowing.
        if (length > bytes.size() - at)
            throw ETarnwickError(std::string(kNotAMap) + " (a chunk is cut short)");
        const std::uint8_t* body = bytes.data() + at; // one past the end for an empty last chunk
        // An ERA or ERAX chunk shorter than 2 bytes is passed over.
        if (Named(header, "ERA ") && length >= 2) {
            era = GetU16(body);
        } else if (Named(header, "ERAX") && length >= 2) {
            erax = GetU16(body);
        } else if (Named(header, "DIM ") && layers.Size == 0) {
            // A DIM chunk shorter than 2 bytes reads as width 0 and is refused below.
            const int width = length >= 2 ? GetU16(body) : 0;
            if (!era && !erax)
                throw ETarnwickError(std::string(kNotAMap) + " (no era before the map size)");
            if (width <= 0 || width > 128)
                throw ETarnwickError(std::string(kNotAMap) + " (the map is " +
                                     std::to_string(width) + " cells wide)");
            layers.Size = width;
        } else if (Named(header, "MTXM")) {
            layers.Tiles = ReadLayer<std::uint16_t>(body, length, layers.Size);
        } else if (Named(header, "SQM ")) {
            layers.Movement = ReadLayer<std::uint16_t>(body, length, layers.Size);
        } else if (Named(header, "OILM")) {
            layers.Oil = ReadLayer<std::uint8_t>(body, length, layers.Size);
        } else if (Named(header, "UNIT")) {
            // A later UNIT chunk replaces the units of an earlier one, and a trailing partial
            // record is dropped. The owner byte is kept whole.
            layers.Units.clear();
            for (std::size_t k = 0; k + kPudUnitSize <= length; k += kPudUnitSize)
                layers.Units.push_back({GetU16(body + k), GetU16(body + k + 2), body[k + 4],
                                        body[k + 5], GetU16(body + k + 6)});
        }
        // Rule chunks are copied by their header length, and a later chunk of the same name
        // replaces the earlier one.
        const std::string name(reinterpret_cast<const char*>(header), 4);
        if (std::find(kRuleChunkNames.begin(), kRuleChunkNames.end(), name) !=
            kRuleChunkNames.end())
            layers.Rules[name].assign(body, body + length);
        pos = at + length;
    }
    if (layers.Size == 0)
        throw ETarnwickError(std::string(kNotAMap) + " (no map size)");
    // ERAX takes precedence over ERA.
    layers.Era = erax.value_or(era.value_or(0));
    return layers;
}

} // namespace tarnwick
