#pragma once

#include <cstdint>

namespace tarnwick {

// The movement bits (those of 0x00DF) that the game's tilesets give a tile of each kind, by its
// number: water, coast, the three kinds of land, rough terrain and the two walls. The editor
// itself takes them from the tileset; this is what the plug-in SDK and the demo tileset use.
// The void (group 0) and unused numbers give 0.
std::uint16_t GameTileMovement(std::uint16_t tile);

// The movement values of the tile kinds, and the bits of a cell's movement value they fill.
inline constexpr std::uint16_t kMovementGrass = 0x01;
inline constexpr std::uint16_t kMovementCoastWater = 0x02; // a corner, or two opposite corners
inline constexpr std::uint16_t kMovementDirt = 0x11;
inline constexpr std::uint16_t kMovementWater = 0x40;
inline constexpr std::uint16_t kMovementRough = 0x81; // trees and rock
inline constexpr std::uint16_t kMovementCoastLand = 0x82;
inline constexpr std::uint16_t kMovementOrcWall = 0x89;
inline constexpr std::uint16_t kMovementHumanWall = 0x8D;
inline constexpr std::uint16_t kMovementTileBits = 0xDF;

} // namespace tarnwick
