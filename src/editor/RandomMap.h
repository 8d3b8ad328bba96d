#pragma once

// Random maps that are fair by construction: the land is laid out in one part of the map and
// painted with the terrain brush under a symmetry whose images are the other players' parts,
// start locations and gold mines placed in the part and copied to its images. The map is
// checked before it is given back: every unit stands where the rules accept it, the map equals
// its images, and the fairness analysis finds no spread between the players.
//
// Two, four and eight players under a symmetry; three, five, six and seven by measure.

#include "terrain/Symmetry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

class TMapData;

enum class TMapStyle { Land, Islands, Lakes, Forest };

struct TRandomMapOptions {
    int Size = 64;   // 32, 64, 96 or 128
    int Players = 2; // 2 to 8
    TMapStyle Style = TMapStyle::Land;
    std::optional<TSymmetry> Symmetry; // none: the one that fits the players
    int Era = 0;
    std::uint32_t Seed = 0;
    int MinesPerPlayer = 1;
};

// The symmetry that gives every player the same ground: Rotate 180 for 2, Four Ways for 4, Eight
// Ways for 8.
std::optional<TSymmetry> SymmetryForPlayers(int players);

// Makes the map in `map` (replacing its scenario); the reason when no map meeting every rule
// could be made. `attempts`, when given, receives how many layouts were tried.
std::optional<std::string> GenerateRandomMap(TMapData& map, const TRandomMapOptions& options,
                                             int* attempts = nullptr);

// Why the map is not its own image under the symmetry (the first cell or unit that differs), or
// nothing when it is.
std::optional<std::string> SymmetryFault(const TMapData& map, TSymmetry symmetry);

} // namespace tarnwick
