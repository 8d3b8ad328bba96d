#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::demo {

// The four tileset entries of one era, as they are stored in MAINDAT.WAR.
struct TDemoTileset {
    std::vector<std::uint8_t> Palette; // 256 x 3 bytes, 0..63
    std::vector<std::uint8_t> MMI;     // 16 mini-tile references per megatile
    std::vector<std::uint8_t> MMT;     // 64 bytes per mini-tile
    std::vector<std::uint8_t> TMI;     // 42 bytes per tile group
};

inline constexpr int kTileGroupCount = 158;
inline constexpr int kTileGroupRecordSize = 42;

// Terrain codes on tile edges.
enum TTerrainCode : std::uint8_t {
    codeNone = 0,
    codeDarkWater = 1,
    codeLightWater = 2,
    codeDarkDirt = 3,
    codeLightDirt = 4,
    codeDarkGrass = 5,
    codeLightGrass = 6,
    codeTree = 7,
    codeRock = 8,
    codeHumanWall = 9,
    codeOrcWall = 10,
};

// What one slot of a tile group shows.
enum class TSlotKind : std::uint8_t { Empty, Plain, Filler, Destroyed };

// The record of one tile group before pictures are attached.
struct TGroupLayout {
    std::array<std::uint8_t, 8> Code{};
    std::uint16_t Flags = 0;
    std::array<TSlotKind, 16> Slots{};
    bool Used() const;
};

// The layout that the tile numbering defines for group g (0..157).
TGroupLayout DemoGroupLayout(int group);

// Builds the era's tileset: palette, pictures and tile-group records.
TDemoTileset MakeDemoTileset(int era);

} // namespace tarnwick::demo
