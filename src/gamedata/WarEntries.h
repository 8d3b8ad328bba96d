#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwick {

// Archive ids.
inline constexpr std::uint16_t kMaindatId = 1000;
inline constexpr std::uint16_t kStrdatId = 4000;

// The entries the editor reads, and the lengths it insists on.
inline constexpr int kDefaultUdtaEntry = 0;
inline constexpr int kDefaultUgrdEntry = 1;
inline constexpr int kExpansionUdtaEntry = 472;
inline constexpr int kUnitNamesEntry = 1;

inline constexpr std::size_t kBaseUdtaBodyLength = 5694;
inline constexpr std::size_t kExpansionUdtaBodyLength = 5948;
inline constexpr std::size_t kUgrdBodyLength = 780;

// Graphics entries are numbered from this base: entry = graphics number - 1000.
inline constexpr int kGraphicsNumberBase = 1000;

inline constexpr int kEraCount = 4;
enum TEra : int { eraForest = 0, eraWinter = 1, eraWasteland = 2, eraSwamp = 3 };

// First of the four tileset entries (palette, MMI, MMT, TMI) of each era.
inline constexpr std::array<int, kEraCount> kEraTilesetBase = {2, 18, 10, 438};
enum TTilesetPart : int { tsPalette = 0, tsMMI = 1, tsMMT = 2, tsTMI = 3 };

} // namespace tarnwick
