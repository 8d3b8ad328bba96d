#pragma once

#include <cstdint>

namespace tarnwick {

// The movement bits (those of 0x00DF) that the game's tilesets give a tile of each kind, by its
// number: water, coast, the three kinds of land, rough terrain and the two walls. The editor
// itself takes them from the tileset; this is what the plug-in SDK and the demo tileset use.
// The void (group 0) and unused numbers give 0.
std::uint16_t GameTileMovement(std::uint16_t tile);

} // namespace tarnwick
