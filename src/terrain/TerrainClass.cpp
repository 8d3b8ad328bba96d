#include "terrain/TerrainClass.h"

namespace tarnwick {

TTerrainClass TerrainClassOf(std::uint16_t tile) {
    using C = TTerrainClass;
    // Joins: water/dark water, water/dirt, dirt/dark dirt, rock/dirt, dirt/grass, grass/dark
    // grass, trees/grass, human walls, orc walls.
    static constexpr std::array<C, 10> kJoins = {C::Water, C::Water, C::Coast, C::Dirt,  C::Rock,
                                                 C::Grass, C::Grass, C::Trees, C::Walls, C::Walls};
    // Solid groups 0 to 15: unused, water, dark water, dirt, dark dirt, grass, dark grass, trees,
    // rock, closed human and orc walls, human and orc walls, the rest unused.
    static constexpr std::array<C, 16> kSolid = {
        C::Grass, C::Water, C::Water, C::Dirt,  C::Dirt,  C::Grass, C::Grass, C::Trees,
        C::Rock,  C::Walls, C::Walls, C::Walls, C::Walls, C::Grass, C::Grass, C::Grass};
    if (tile >= 0x0100) {
        const unsigned join = tile >> 8;
        return join < kJoins.size() ? kJoins[join] : C::Grass;
    }
    return kSolid[(tile >> 4) & 15];
}

} // namespace tarnwick
