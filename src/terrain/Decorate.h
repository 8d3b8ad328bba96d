#pragma once

#include <array>
#include <optional>

namespace tarnwick {

class TMapData;

// What "Decorate Terrain" does: which solid groups it touches, the share of decorated pictures
// for groups 1-6 (trees and rock get plain pictures only), which cells it modifies.
struct TDecorateOptions {
    enum class TModify { Undecorated, Decorated, All };
    std::array<bool, 6> Groups{};                      // light/dark water, dirt, grass (groups 1-6)
    std::array<int, 6> Shares{15, 15, 15, 15, 15, 15}; // percent
    bool Tree = false, Rock = false;                   // groups 7 and 8
    TModify Modify = TModify::All;
    // Only the cells of this rectangle (inclusive corners in either order).
    std::optional<std::array<int, 4>> Selection;
};

// Re-draws the variants of the chosen solid cells; groups, movement and neighbours stay.
void DecorateTerrain(TMapData& map, const TDecorateOptions& options);

} // namespace tarnwick
