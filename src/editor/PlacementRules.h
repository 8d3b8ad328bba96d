#pragma once

#include "scenario/PudUnit.h"

namespace tarnwick {

class TMapData;

// The two options of the Options menu that relax the rules.
struct TPlacementOptions {
    bool AllowIllegalPositions = false; // "Allow placing units at illegal positions"
    bool AllowStacking = false;         // "Allow even placing units on top of each other"
};

// Whether a unit of `type` may stand with its top-left cell at (x, y) for `owner`: map edges,
// coordinate parity, the distance rules, overlaps with the other units and the terrain. `self`
// is the unit being tested when it is already on the map (never compared with itself).
bool IsValidUnitPosition(const TMapData& map, const TPlacementOptions& options, int type, int x,
                         int y, const TPudUnit* self, int owner);

} // namespace tarnwick
