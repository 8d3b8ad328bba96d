#pragma once

// How fair a multiplayer map is: per player with a start location, the nearest gold mine by
// land, the mines and gold within 20 steps, and which other starts it reaches by land, only
// through water (transports) or only by air. The same numbers for the editor's window and the
// command line:
// - a cell is walkable when the terrain lets a one-cell land unit stand there (units ignored);
//   the start location's own cell always is;
// - a step goes to any of the 8 neighbours that is walkable (a diagonal needs no free
//   orthogonal cell);
// - the distance to a mine is the fewest steps to a walkable cell touching its footprint
//   (8-neighbourhood), 0 when the start touches it; unreachable mines do not count;
// - another start is reached only by water when its land area and this one's touch the same
//   water (open water with the coast around it), or are joined by a chain of such waters.

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;

inline constexpr int kNearGoldSteps = 20;
inline constexpr int kUnreachable = -1;

struct TMineReach {
    int X = 0, Y = 0; // the mine's unit position (top-left of its footprint)
    int Gold = 0;
    int Steps = 0;
};

struct TPlayerFairness {
    int Player = 1; // 1-8 as the editor shows players
    int X = 0, Y = 0;
    std::optional<TMineReach> NearestMine;
    int MinesNear = 0, GoldNear = 0;                 // within kNearGoldSteps
    std::vector<int> LandReach, WaterReach, AirOnly; // the other players
};

struct TMapFairness {
    std::vector<TPlayerFairness> Players;
    // One line per measure naming the spread between players.
    std::vector<std::string> Verdicts;
};

// The land steps from a cell to every cell of the map (row by row), kUnreachable where no
// walk leads.
std::vector<int> LandDistances(const TMapData& map, int x, int y);

TMapFairness AnalyzeFairness(const TMapData& map);

// The lines naming the spread of each measure over the players, filled in by AnalyzeFairness:
// "nearest gold: 6 to 14 steps, player 3 is furthest; player 2 reaches no mine". None without
// players; nothing of reach with fewer than two.
std::vector<std::string> FairnessVerdicts(const TMapFairness& fairness);

// As the command line prints it: a block per player, then the verdicts.
std::string FairnessText(const TMapFairness& fairness);
// {"players":[{"player":1,"start":[x,y],"nearest_mine":{...} or null,...}, ...]}
std::string FairnessJson(const TMapFairness& fairness);

} // namespace tarnwick
