#pragma once

// The tile numbers real scenarios use, per era: every one must have a picture in the demo
// tilesets, so that a real map opened with the demo data shows no cell without a picture.

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::demo {

struct TUsedGroup {
    std::uint16_t Group;
    std::uint16_t Slots; // bit s: variant slot s is used
};

const std::array<std::vector<TUsedGroup>, 4>& TilesUsedByRealMaps();

} // namespace tarnwick::demo
