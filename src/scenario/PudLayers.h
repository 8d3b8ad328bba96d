#pragma once

// The map of a PUD file as it is stored, read without game data: for pictures of maps where no
// tileset is at hand (thumbnails) and for comparing files.

#include "scenario/PudUnit.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarnwick {

struct TPudLayers {
    int Size = 0;                     // cells per side
    int Era = 0;                      // ERAX when the file has one, else ERA
    std::vector<std::uint16_t> Tiles; // Size x Size, row by row; empty when the file has none
    std::vector<TPudUnit> Units;
};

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
