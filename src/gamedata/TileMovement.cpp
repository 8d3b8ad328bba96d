#include "gamedata/TileMovement.h"

#include <bit>

namespace tarnwick {

namespace {

constexpr std::uint16_t kLand = kMovementGrass, kCoastWater = kMovementCoastWater,
                        kDirt = kMovementDirt, kWater = kMovementWater, kRough = kMovementRough,
                        kCoastLand = kMovementCoastLand, kOrcWall = kMovementOrcWall,
                        kHumanWall = kMovementHumanWall;

// Solid groups 1..12: light and dark water, dirt, grass, tree, rock, then the walls without and
// with all four connections.
constexpr std::uint16_t kSolid[] = {kWater, kWater, kDirt,      kDirt,    kLand,      kLand,
                                    kRough, kRough, kHumanWall, kOrcWall, kHumanWall, kOrcWall};

// Boundary blocks 1..9 (tiles 0x100..0x9FF): dark/light water, water/dirt (coast), dark/light
// dirt, rock/dirt, dirt/grass, dark/light grass, tree/grass, the human and the orc wall.
constexpr std::uint16_t kBoundary[] = {kWater, kCoastLand, kDirt,      kRough,  kDirt,
                                       kLand,  kRough,     kHumanWall, kOrcWall};

std::uint16_t CoastMovement(int shape) {
    const unsigned corners = static_cast<unsigned>(shape + 1); // the water corners
    const bool opposite = corners == 6 || corners == 9;
    return std::popcount(corners) == 1 || opposite ? kCoastWater : kCoastLand;
}

} // namespace

std::uint16_t GameTileMovement(std::uint16_t tile) {
    const int group = tile >> 4;
    if (group >= 1 && group <= 12)
        return kSolid[group - 1];
    const int block = group >> 4, shape = group & 15;
    if (block < 1 || block > 9 || shape > 13)
        return 0;
    return block == 2 ? CoastMovement(shape) : kBoundary[block - 1];
}

} // namespace tarnwick
