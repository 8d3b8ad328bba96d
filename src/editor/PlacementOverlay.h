#pragma once

// The placement overlay: for the unit tool's type and player, whether a placement with the
// pointer at each cell would be taken, images under the symmetry included. The answer is kept
// until the scenario, the type, the player, the options or the symmetry change.

#include "editor/PlacementRules.h"
#include "terrain/Symmetry.h"

#include <cstdint>
#include <vector>

namespace tarnwick {

class TMapData;

class TPlacementOverlay {
public:
    // `version` is the document's: it moves with every change of the scenario.
    const std::vector<std::uint8_t>& Grid(const TMapData& map, std::uint64_t version,
                                          const TPlacementOptions& options, TSymmetry symmetry,
                                          int type, int player);
    // Whether Grid would give the grid it gave last, without computing one.
    bool Current(const TMapData& map, std::uint64_t version, const TPlacementOptions& options,
                 TSymmetry symmetry, int type, int player) const;

private:
    struct TKey {
        std::uint64_t Version = 0;
        int Width = 0, Height = 0;
        bool Illegal = false, Stacking = false;
        TSymmetry Symmetry = TSymmetry::None;
        int Type = -1, Player = -1;
        bool operator==(const TKey&) const = default;
    };
    static TKey KeyOf(const TMapData& map, std::uint64_t version, const TPlacementOptions& options,
                      TSymmetry symmetry, int type, int player);
    TKey key_;
    bool valid_ = false;
    std::vector<std::uint8_t> grid_;
};

} // namespace tarnwick
