#pragma once

// What a tile shows, by its number: the seven kinds of terrain a player tells apart.

#include <array>
#include <cstdint>

namespace tarnwick {

enum class TTerrainClass { Water, Coast, Grass, Trees, Rock, Walls, Dirt };
inline constexpr std::array<const char*, 7> kTerrainClassNames = {
    "water", "coast", "grass", "trees", "rock", "walls", "dirt"};

// Solid tiles by their group (tile >> 4), the joins between two kinds by tile >> 8: the shore
// between water and dirt is the coast, a join otherwise counts as the kind that is not water,
// dirt or grass.
TTerrainClass TerrainClassOf(std::uint16_t tile);

} // namespace tarnwick
