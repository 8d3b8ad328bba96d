#pragma once

#include <cstdint>

namespace tarnwick {

// A unit as the UNIT chunk stores it (8 bytes). In the document the owner byte also carries the
// facing (bits 4-6) and the selection mark (bit 7); the file never does.
struct TPudUnit {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t type = 0;
    std::uint8_t owner = 0;
    std::uint16_t value = 0;

    int Player() const { return owner & 0x0F; }
    int Facing() const { return (owner >> 4) & 0x07; }
    bool Selected() const { return (owner & 0x80) != 0; }
};

inline constexpr std::uint8_t kOwnerPlayerBits = 0x0F;
inline constexpr std::uint8_t kOwnerFacingBits = 0x70;
inline constexpr std::uint8_t kOwnerSelectedBit = 0x80;
inline constexpr int kPudUnitSize = 8;
// The owner of neutral units (gold mines, oil, critters).
inline constexpr int kNeutralOwner = 15;
inline constexpr int kMaxUnits = 600;

} // namespace tarnwick
