#pragma once

// Terrain that does not join: a cell whose side does not meet its neighbour's by the rule the
// terrain brush keeps (the two codes of a shared side are the same on both tiles).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;

// Where the neighbour lies, seen from the cell.
enum class TNeighbourSide { Left, Above, Right, Below };

struct TUnjoined {
    int X = 0, Y = 0;
    std::uint16_t Tile = 0, Neighbour = 0;
    TNeighbourSide Side = TNeighbourSide::Right;
};

// The first side of the cell (left, above, right, below) that does not meet its neighbour.
std::optional<TUnjoined> UnjoinedSide(const TMapData& map, int x, int y);

// Every pair of neighbours that does not join, each once (seen from its left or upper cell),
// row by row.
std::vector<TUnjoined> UnjoinedTerrain(const TMapData& map);

// "terrain does not join at (12,40): tile 0x0154 beside 0x0032 to its right"
std::string UnjoinedText(const TUnjoined& unjoined);

} // namespace tarnwick
