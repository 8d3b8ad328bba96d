#pragma once

#include <cstdint>

namespace tarnwick {

// The roles particular unit types play throughout the editor.
enum TUnitRole : std::uint16_t {
    roleMobile = 1 << 0,        // 0..57: random facing, active/passive value
    roleRaceFree = 1 << 1,      // never converted between the human and orc variant
    roleNeutralKind = 1 << 2,   // owned by a player only with "Players may own Neutral Units"
    roleKeepsFromOil = 1 << 3,  // keeps 4 tiles from oil patches and platforms
    roleKeepsFromGold = 1 << 4, // keeps 3 tiles from gold mines
    roleOilPlatform = 1 << 5,   // odd coordinates; may replace an oil patch at the same place
    roleGoldMine = 1 << 6,
    roleOilPatch = 1 << 7,
    roleStartLocation = 1 << 8, // one per player
    roleWallUnit = 1 << 9,
};

// The roles of a type (none for types beyond the tables).
std::uint16_t UnitRoles(int type);
inline bool HasRole(int type, TUnitRole role) {
    return (UnitRoles(type) & role) != 0;
}

// The type a unit is upgraded from in the game (the Paladin is an upgraded Knight), or -1.
int UpgradedFrom(int type);

// The types the editor treats by name.
inline constexpr int kHumanOilPlatform = 86, kOrcOilPlatform = 87;
inline constexpr int kGoldMine = 92, kOilPatch = 93;
inline constexpr int kHumanStartLocation = 94, kOrcStartLocation = 95;
inline constexpr int kHumanWallUnit = 103, kOrcWallUnit = 104;

// Values given to units when they are placed.
inline bool IsStartLocation(int type) {
    return HasRole(type, roleStartLocation);
}

inline constexpr std::uint16_t kGoldMineValue = 6;
// The value word of gold mines and oil counts amounts in steps of this much.
inline constexpr int kAmountStep = 2500;
inline constexpr std::uint16_t kOilValue = 2;

// Bits of the unit flags word that the editor uses.
enum TUnitFlag : std::uint32_t {
    ufLand = 0x1,
    ufFlying = 0x2,
    ufWater = 0x8,
    ufBuilding = 0x20,
    ufShore = 0x10000,
    ufOilPatchKind = 0x200000,
};

} // namespace tarnwick
