#pragma once

// A PUD file as it is stored, read without game data: for pictures of maps where no tileset is
// at hand (thumbnails) and for comparing and merging files.

#include "scenario/PudUnit.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarnwick {

struct TPudLayers {
    int Size = 0;                        // cells per side
    int Era = 0;                         // ERAX when the file has one, else ERA
    std::vector<std::uint16_t> Tiles;    // Size x Size, row by row; empty when the file has none
    std::vector<std::uint16_t> Movement; // the same for SQM
    std::vector<std::uint8_t> Oil;       // and OILM
    std::vector<TPudUnit> Units;
    // The rule chunks a save writes, as stored (the last of a name counts): TYPE, VER, DESC,
    // OWNR, SIDE, AIPL, SGLD, SLBR, SOIL, UDTA, UGRD, ALOW, ERA, ERAX.
    std::map<std::string, std::vector<std::uint8_t>> Rules;
};

// The rule chunks of TPudLayers::Rules, in the order a save writes them.
extern const std::array<const char*, 14> kRuleChunkNames;

// More than any scenario can be: such a file is refused before it is read.
inline constexpr std::uint64_t kLargestScenarioBytes = 8u << 20;
// Throws ETarnwickError when a file of `bytes` cannot be a scenario.
void RequireScenarioSize(std::uint64_t bytes);
// The whole file, once it is known to be of a scenario's size; throws ETarnwickError.
std::vector<std::uint8_t> ReadScenarioBytes(const std::filesystem::path& file);

// Reads the chunks the editor would need for the map; throws ETarnwickError for a file the
// editor refuses as a map (no DIM after an era, a size outside 1..128, a tile layer of the
// wrong length, a chunk cut short).
TPudLayers ReadPudLayers(const std::vector<std::uint8_t>& bytes);

} // namespace tarnwick
