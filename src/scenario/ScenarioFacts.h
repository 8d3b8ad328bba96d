#pragma once

// A stored scenario's rules as named facts ("player 3: race" is "Orc", "Footman: hit points" is
// "60"), each the bytes of one chunk it is read from, and its units and layers as text: what the
// map diff compares, the merge takes field by field and the text form lists one per line. Needs
// no game data beyond the names of the unit-name table.

#include "scenario/PudLayers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick {

// The unit-name table's text of an entry (unit type t at t + 1, upgrades from 106, A.I.s from
// 159); empty when it has none.
using TNameTable = std::function<std::string(int entry)>;

struct TRuleFact {
    std::string Key;   // "player 3: race"
    std::string Value; // "Orc"
    std::string Chunk; // "SIDE"
    std::size_t Offset = 0, Width = 0;
    std::uint8_t Mask = 0xFF; // the bits of each byte it is read from (one for a restriction)
    bool Rest = false;        // the bits of the whole chunk that no other fact names
};

// Every fact of the rule chunks the file holds, in the order of the text form; the bits of a
// rule chunk that no fact names come last, as "TYPE: other bytes" (their hex digits).
std::vector<TRuleFact> RuleFacts(const TPudLayers& scenario, const TNameTable& names);

// Per byte of `chunk` (of `size` bytes), the bits the facts other than the rest name.
std::vector<std::uint8_t> NamedBits(const std::vector<TRuleFact>& facts, const std::string& chunk,
                                    std::size_t size);

// "Footman", or "unit type 120" for a type the table does not name.
std::string UnitTypeName(const TNameTable& names, int type);
// "player 2" or "neutral" for owners 8 and above.
std::string OwnerName(int owner);
// "Gold Mine, neutral, (12,30), gold 25000": the unit's type, owner, place and what its value
// means (gold, oil, passive) when it means something.
std::string UnitText(const TNameTable& names, const TPudUnit& unit);
// What the value of a unit of `type` means: "gold 25000", "oil 5000", "passive"; empty when the
// value is the one every such unit has.
std::string UnitValueText(int type, int value);

// The era's name, "Forest", "Winter", "Wasteland" or "Swamp" ("era 7" for others).
std::string EraName(int era);

// The text form of a scenario for line-by-line comparison: its size and era, every rule fact
// and unit one per line, then each layer one row per line.
std::string ScenarioText(const TPudLayers& scenario, const TNameTable& names);

} // namespace tarnwick
