/*
 * Declares two read-only tables of unit facts of equal length and a list of texts keyed by an
 * entry number. Both unit tables are declared extern and hold the same number of entries, so one
 * index reaches the same position in each.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::demo {

// Length of both kUnitFacts and kUnitExtraFacts; an index valid in one is valid in the other.
inline constexpr int kUnitFactCount = 110;

struct TUnitFacts {
    const char* Name;
    std::uint8_t TileWidth, TileHeight;
    std::uint8_t BoxWidth, BoxHeight;
    std::uint32_t Flags;
    std::uint16_t HitPoints;
    std::uint8_t Armor, BasicDamage, PiercingDamage, AttackRange, Sight;
    std::uint16_t Gold, Lumber, Oil;
    std::uint8_t BuildTime, Magic;
};

struct TUnitExtraFacts {
    std::uint16_t ConstructionFrame;
    std::uint8_t ReactionComputer, ReactionHuman, Selectable, Priority;
    std::uint8_t WeaponsUpgradable, ArmorUpgradable, Missile, UnitKind, DecayRate, AnnoyComputer;
    std::uint8_t RightMouseAction;
    std::uint16_t Points;
    std::uint8_t CanTarget;
};

// Pairs an entry number with its text; the list is a vector, so its length is not fixed here.
struct TStringFact {
    int Entry;
    const char* Text;
};

extern const std::array<TUnitFacts, kUnitFactCount> kUnitFacts;
extern const std::array<TUnitExtraFacts, kUnitFactCount> kUnitExtraFacts;
extern const std::vector<TStringFact> kStringFacts;

} // namespace tarnwick::demo
