#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// What a PUD file holds, by the lengths its chunk headers declare, with everything the editor
// would read differently or refuse. Needs no game data.
struct TPudInfo {
    struct TChunk {
        std::string Name;
        std::uint64_t Offset;
        std::uint32_t Length;
    };
    std::uint64_t FileSize = 0;
    std::vector<TChunk> Chunks;
    std::optional<std::uint16_t> Version, Era, Erax, Width, Height;
    std::string Description;
    std::array<int, 16> UnitsPerOwner{};
    int UnitCount = 0;
    std::vector<std::string> Warnings;
};

TPudInfo InspectPud(const std::vector<std::uint8_t>& bytes);
std::string FormatPudInfo(const TPudInfo& info);

} // namespace tarnwick
