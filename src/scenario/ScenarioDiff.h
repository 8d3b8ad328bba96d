#pragma once

// What differs between two stored scenarios, by what it means: the map's size and era, the
// changed cells of each layer as areas, the units added, removed, changed and moved, and the
// rules fact by fact. Needs no game data beyond the names of the unit-name table.

#include "scenario/ScenarioFacts.h"

#include <string>
#include <vector>

namespace tarnwick {

// Cells (Left, Top) to (Right, Bottom), both corners included.
struct TCellArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TCellArea&) const = default;
};

struct TLayerChange {
    std::string Layer; // "tiles", "movement", "oil"
    int Cells = 0;
    std::vector<TCellArea> Areas;
};

struct TUnitChange {
    std::string Kind; // "added", "removed", "changed", "moved"
    std::string Text; // "Gold Mine, neutral, (12,30) -> (14,30)"
};

struct TRuleChange {
    std::string Key, From, To;
};

struct TScenarioDiff {
    std::vector<TRuleChange> Map; // "size", "era"
    std::vector<TLayerChange> Layers;
    std::vector<TUnitChange> Units;
    std::vector<TRuleChange> Rules;
    bool Empty() const { return Map.empty() && Layers.empty() && Units.empty() && Rules.empty(); }
};

// The changed cells (row by row, `size` per row) joined into areas of touching cells (the 8
// neighbours), each as its bounding box, top to bottom and left to right.
std::vector<TCellArea> ChangedAreas(const std::vector<char>& changed, int size);

// The units of `from` and `to` paired: equal records first, then those that only changed
// owner or value in place, then those that only moved, when the pairing is unambiguous.
struct TUnitPairs {
    std::vector<std::pair<std::size_t, std::size_t>> Same, Changed, Moved;
    std::vector<std::size_t> Removed, Added; // of `from`, of `to`
};
TUnitPairs PairUnits(const std::vector<TPudUnit>& from, const std::vector<TPudUnit>& to);

TScenarioDiff DiffScenarios(const TPudLayers& from, const TPudLayers& to, const TNameTable& names);

// "tiles: 57 cells in 3 areas: (10,4)-(18,9), ...", "moved: Gold Mine, ...", "player 3: race
// Human -> Orc", one line each, in that order.
std::string DiffText(const TScenarioDiff& diff);
// {"map":[{"key":..,"from":..,"to":..}],"layers":[{"layer":"tiles","cells":57,"areas":
// [[10,4,18,9],...]}],"units":[{"change":"moved","text":..}],"rules":[{"key":..,"from":..,
// "to":..}]}
std::string DiffJson(const TScenarioDiff& diff);

} // namespace tarnwick
