#pragma once

// The three-way merge of stored scenarios: by cells (each layer), by units (known by their
// place, type and owner in the base) and by rule facts. A change on one side is taken, the same
// change on both sides once; different changes to one cell, unit or fact are conflicts, which
// keep our side. Needs no game data; fitting the terrain where the two sides' changes meet and
// the placement of units are checked by the caller, on the merged scenario.

#include "scenario/ScenarioDiff.h"

#include <string>
#include <vector>

namespace tarnwick {

struct TScenarioMerge {
    TPudLayers Merged;
    std::vector<std::string> Conflicts; // one line each, with the place
    // Per cell (row by row): 1 where only our side changed a layer, 2 where only theirs did,
    // 3 where both did; empty when the sizes differ.
    std::vector<std::uint8_t> ChangedBy;
};

TScenarioMerge MergeScenarios(const TPudLayers& base, const TPudLayers& ours,
                              const TPudLayers& theirs, const TNameTable& names);

// The stored scenario as a PUD file, its chunks in the order a save writes them (the region
// map is left for the document to rebuild).
std::vector<std::uint8_t> PudBytesOf(const TPudLayers& scenario);

} // namespace tarnwick
