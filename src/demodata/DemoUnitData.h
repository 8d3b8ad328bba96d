#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::demo {

inline constexpr int kUnitTypeCount = 110;
inline constexpr int kDemoSlotCount = 582;

// Which MAINDAT.WAR entry holds each picture: one entry for all eras, or one per era
// (-1: none).
struct TGraphicsPlan {
    std::array<int, kUnitTypeCount> AllEras{};
    std::array<std::array<int, kUnitTypeCount>, 4> PerEra{};
};

TGraphicsPlan PlanGraphicsEntries();

// Unit data bodies as MAINDAT.WAR stores them: 5948 bytes for the expansion (entry 472), whose
// first 5694 bytes are the base game's (entry 0).
std::vector<std::uint8_t> MakeExpansionUdtaBody(const TGraphicsPlan& plan);
std::vector<std::uint8_t> MakeBaseUdtaBody(const TGraphicsPlan& plan);

// Upgrade data body (entry 1), 780 bytes.
std::vector<std::uint8_t> MakeUgrdBody();

} // namespace tarnwick::demo
