#pragma once

#include "gamedata/TileMovement.h"

#include <array>
#include <cstdint>

namespace tarnwick {

// The edge description of a tile: eight terrain codes (left top, left bottom, top left, top
// right, right top, right bottom, bottom left, bottom right) and the movement flags.
struct TMatchcodes {
    std::array<std::uint8_t, 8> Code{};
    std::uint16_t Flags = 0;
};

// Tile numbers and codes the engine knows by name.
// The plain tiles of the terrain brush's terrains.
inline constexpr std::uint16_t kTileLightWater = 0x0010;
inline constexpr std::uint16_t kTileLightDirt = 0x0030;
inline constexpr std::uint16_t kTileLightGrass = 0x0050;
inline constexpr std::uint16_t kTileTree = 0x0070;
inline constexpr std::uint16_t kTileRock = 0x0080;
inline constexpr std::uint8_t kCodeLightGrass = 6;
inline constexpr std::uint16_t kWallBits = 0x0C;
inline constexpr std::uint16_t kWaterBit = 0x40;
inline constexpr std::uint16_t kMovementKeptBits = 0xFF20;

// For codes a and b (1..10), entry 10a + b is the code next to a on the way from a to b in the
// code tree, and a itself when a = b. Lookups outside the table give 0.
std::uint8_t NextCode(int index);

// A cell's changed area in cells, right and bottom exclusive; (0, 0, 0, 0) is empty.
struct TTileRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    void Include(int x, int y);
    void Unite(const TTileRect& other);
};

} // namespace tarnwick
