/*
 * Gives each unit type a bit set of roles, built at compile time from overlapping type ranges, and
 * maps the four upgraded units to the type they come from. UnitRoles reads the table, and HasRole
 * in the header tests its bits. A type that lies in several ranges gets all of their roles: type
 * 57 gets roleMobile, roleRaceFree and roleNeutralKind, 1|2|4 = 7.
 */
#include "editor/UnitRoles.h"

#include <array>
#include <utility>

namespace tarnwick {

namespace {

// Table size: type numbers 0 to 109. Every range bound below must stay inside that span.
constexpr int kTypes = 110;

// Both ends are included, so {roleGoldMine, 92, 92} covers the single type 92.
struct TRoleRange {
    TUnitRole role;
    int first, last;
};

// Which types play which role, as ranges of type numbers.
constexpr std::array<TRoleRange, 18> kRoleTypes = {{
    {roleMobile, 0, 57},
    {roleRaceFree, 20, 25},
    {roleRaceFree, 34, 37},
    {roleRaceFree, 44, 57},
    {roleRaceFree, 92, 93},
    {roleRaceFree, 100, 109},
    {roleNeutralKind, 57, 57},
    {roleNeutralKind, 92, 93},
    {roleNeutralKind, 100, 102},
    {roleKeepsFromOil, 72, 73},
    {roleKeepsFromOil, 84, 85},
    {roleKeepsFromGold, 74, 75},
    {roleKeepsFromGold, 88, 91},
    {roleOilPlatform, kHumanOilPlatform, kOrcOilPlatform},
    {roleGoldMine, kGoldMine, kGoldMine},
    {roleOilPatch, kOilPatch, kOilPatch},
    {roleStartLocation, kHumanStartLocation, kOrcStartLocation},
    {roleWallUnit, kHumanWallUnit, kOrcWallUnit},
}};

// ORs every range into its types, so overlapping entries add up instead of overwriting. Type 92
// collects roleRaceFree, roleNeutralKind and roleGoldMine: 2|4|64 = 70.
constexpr std::array<std::uint16_t, kTypes> BuildRoleTable() {
    std::array<std::uint16_t, kTypes> table{};
    for (const TRoleRange& range : kRoleTypes)
        for (int t = range.first; t <= range.last; ++t)
            table[static_cast<std::size_t>(t)] =
                static_cast<std::uint16_t>(table[static_cast<std::size_t>(t)] | range.role);
    return table;
}

constexpr std::array<std::uint16_t, kTypes> kRoles = BuildRoleTable();

} // namespace

// A linear scan of four pairs. Any other type gives -1, and so do the base types themselves (6
// gives -1, not 12).
int UpgradedFrom(int type) {
    static constexpr std::array<std::pair<int, int>, 4> kUpgrades = {{
        {12, 6}, // Paladin: Knight
        {13, 7}, // Ogre-Mage: Ogre
        {18, 8}, // Ranger: Elven Archer
        {19, 9}, // Berserker: Troll Axethrower
    }};
    for (const auto& [upgraded, from] : kUpgrades)
        if (upgraded == type)
            return from;
    return -1;
}

// Negative types and types from 110 on have no roles (0), so HasRole is false for them rather than
// reading past the table.
std::uint16_t UnitRoles(int type) {
    return type >= 0 && type < kTypes ? kRoles[static_cast<std::size_t>(type)] : 0;
}

} // namespace tarnwick
