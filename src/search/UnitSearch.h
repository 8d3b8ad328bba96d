#pragma once

#include "scenario/PudUnit.h"

// Find and replace over the scenario's units: select, delete or change every unit that meets a
// set of criteria (type, owner, amount or active/passive state), with one undo step.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapData;
class TMapEditor;

inline constexpr int kIgnore = -1;
inline constexpr const char* kIgnoreItem = "- ignore -";

// "- ignore -", "Player 1 (Red)" ... "Player 8 (Yellow)", "Neutral", with the owner each stands
// for (-1 for no condition).
extern const std::array<std::pair<const char*, int>, 10> kOwnerItems;

// The type lists: "- ignore -" (-1) first, then the named unit types 0..102 (not the start
// locations) sorted by name, "Human X" shown as "X (human)" and "Orc X" as "X (orc)".
std::vector<std::pair<std::string, int>> UnitTypeItems(const TMapData& map);

// Gold mine, oil patch and their kin: the value word is an amount in units of 2500.
bool IsResourceType(int type);

struct TUnitCriteria {
    int Type = kIgnore;
    int Owner = kIgnore;
    int Amount = 0; // the "Amount:" bar; used only when Type is a resource type
    bool Active = false, Passive = false;
    bool Confine = false; // "Confine Search to Selected Units"
};

struct TUnitReplacement {
    int Type = kIgnore;
    int Owner = kIgnore;
    int Amount = 0; // used only when Type is a resource type
    bool Active = false, Passive = false;
    bool KeepValid = true; // "If Position is invalid, don't replace"
};

enum class TUnitAction { Replace, Delete, Select };

struct TUnitSearchResult {
    int Found = 0;
    int Invalid = 0; // replacements at positions the placement rules refuse
};

// Runs an action over the whole scenario (undo step "Search/Replace" at the first match),
// updates the view, and reports the count in an information box.
TUnitSearchResult RunUnitAction(TMapEditor& editor, TUnitAction action, const TUnitCriteria& search,
                                const TUnitReplacement& replace);

// Find Next and Find Previous: a unit that meets the type, owner and value conditions (the
// confinement to the selection does not apply: the found unit becomes the selection), its
// number among them (1-based) and how many there are.
struct TFoundUnit {
    std::size_t Index = 0;
    int Number = 0, Count = 0;
};
// The next (or previous) such unit after the one unit selected when it is one of them, else
// the first (or last); cycling at the ends. The unit found becomes the only one selected.
// None when no unit meets the conditions (the selection stays).
std::optional<TFoundUnit> FindUnitCommand(TMapEditor& editor, const TUnitCriteria& search,
                                          bool forward);

// The report of an action.
std::string UnitActionReport(TUnitAction action, const TUnitSearchResult& result, bool keepValid);

} // namespace tarnwick
