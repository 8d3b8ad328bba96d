/*
 * Judges how fair a map's start locations are. AnalyzeFairness first marks where land units may
 * stand and runs an 8-neighbour breadth-first search from each player's first start location. From
 * those step counts it finds the gold mines each player reaches and how far away they are.
 * TLandGroups joins land areas through water areas that ships can use, so a start that cannot be
 * reached by land is put down as reachable by water or by air only. The per-player results feed
 * FairnessVerdicts' summary lines, and FairnessText and FairnessJson render the whole result.
 */
#include "editor/MapAnalysis.h"

#include "editor/PlacementRules.h"
#include "editor/UnitRoles.h"
#include "gamedata/TileMovement.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioProperties.h"

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>

namespace tarnwick {

namespace {

// A diagonal move counts as one step, just like a straight one.
constexpr std::array<std::pair<int, int>, 8> kNeighbours = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

struct TGrid {
    int Width, Height;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    // Row-major index: with Width 64, cell (3,2) is at 2*64+3 = 131.
    std::size_t At(int x, int y) const { return static_cast<std::size_t>(y) * Width + x; }
};

std::vector<char> WalkableCells(const TMapData& map) {
    const TGrid grid{map.Width(), map.Height()};
    std::vector<char> walkable(static_cast<std::size_t>(grid.Width) * grid.Height);
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x)
            walkable[grid.At(x, y)] = LandUnitMayStand(map, x, y);
    return walkable;
}

// Breadth-first search giving each cell its step count from (x,y), or kUnreachable. `walkable` is
// taken by value, so marking the start cell below leaves the caller's grid unchanged.
std::vector<int> Distances(const TGrid& grid, std::vector<char> walkable, int x, int y) {
    std::vector<int> steps(walkable.size(), kUnreachable);
    if (!grid.Inside(x, y))
        return steps;
    // Lets the search spread out from a start whose own cell is not walkable; other cells keep
    // their walkability.
    walkable[grid.At(x, y)] = 1; // the start's own cell counts as walkable
    std::deque<std::pair<int, int>> queue{{x, y}};
    steps[grid.At(x, y)] = 0;
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : kNeighbours) {
            const int nx = cx + dx, ny = cy + dy;
            if (!grid.Inside(nx, ny) || !walkable[grid.At(nx, ny)] ||
                steps[grid.At(nx, ny)] != kUnreachable)
                continue;
            steps[grid.At(nx, ny)] = steps[grid.At(cx, cy)] + 1;
            queue.emplace_back(nx, ny);
        }
    }
    return steps;
}

// Areas of cells connected by 8-neighbour steps among those `member` accepts; -1 outside.
std::vector<int> Areas(const TGrid& grid, const std::vector<char>& member, int& count) {
    std::vector<int> area(member.size(), -1);
    count = 0;
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x) {
            if (!member[grid.At(x, y)] || area[grid.At(x, y)] >= 0)
                continue;
            std::deque<std::pair<int, int>> queue{{x, y}};
            area[grid.At(x, y)] = count;
            while (!queue.empty()) {
                const auto [cx, cy] = queue.front();
                queue.pop_front();
                for (const auto& [dx, dy] : kNeighbours) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (grid.Inside(nx, ny) && member[grid.At(nx, ny)] &&
                        area[grid.At(nx, ny)] < 0) {
                        area[grid.At(nx, ny)] = count;
                        queue.emplace_back(nx, ny);
                    }
                }
            }
            ++count;
        }
    return area;
}

// The shore between land and open water, where transports load and unload.
bool IsCoast(const TMapData& map, int x, int y) {
    const int movement = map.getSQM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) &
                         kMovementTileBits;
    return movement == kMovementCoastWater || movement == kMovementCoastLand;
}

// Which land areas transports join: land areas and water areas that touch are one group.
class TLandGroups {
public:
    TLandGroups(const TMapData& map, const TGrid& grid, const std::vector<char>& walkable)
        : grid_(grid) {
        std::vector<char> water(walkable.size());
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x)
                water[grid.At(x, y)] =
                    (ShipMayStand(map, x, y) || IsCoast(map, x, y)) && !walkable[grid.At(x, y)];
        int lands = 0, waters = 0;
        land_ = Areas(grid, walkable, lands);
        const std::vector<int> sea = Areas(grid, water, waters);
        // A strip of shore alone is no sea route: a water area joins lands only when a ship
        // may stand somewhere in it.
        std::vector<char> navigable(static_cast<std::size_t>(waters));
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x)
                if (sea[grid.At(x, y)] >= 0 && ShipMayStand(map, x, y))
                    navigable[static_cast<std::size_t>(sea[grid.At(x, y)])] = 1;
        // Each area starts as its own root; every land cell with a navigable water neighbour then
        // joins its land area to that water area.
        parent_.resize(static_cast<std::size_t>(lands + waters));
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x) {
                const int l = land_[grid.At(x, y)];
                if (l < 0)
                    continue;
                for (const auto& [dx, dy] : kNeighbours) {
                    if (!grid.Inside(x + dx, y + dy))
                        continue;
                    const int w = sea[grid.At(x + dx, y + dy)];
                    if (w >= 0 && navigable[static_cast<std::size_t>(w)])
                        Join(l, lands + w);
                }
            }
    }
    // The group of the land area of a cell; the start's own cell joins its neighbours' area.
    int GroupOf(int x, int y) {
        // A cell outside every land area takes the area of its first neighbour, in kNeighbours
        // order, that has one.
        int l = land_[grid_.At(x, y)];
        for (const auto& [dx, dy] : kNeighbours)
            if (l < 0 && grid_.Inside(x + dx, y + dy))
                l = land_[grid_.At(x + dx, y + dy)];
        // When no land area is found, -1 - index gives a negative id that belongs to that cell
        // alone (index 131 gives -132), so it matches no other cell's group.
        return l < 0 ? -1 - grid_.At(x, y) : Find(l);
    }

private:
    // Path halving: each visited node is pointed at its grandparent, which keeps later lookups
    // short.
    int Find(int a) {
        while (parent_[static_cast<std::size_t>(a)] != a)
            a = parent_[static_cast<std::size_t>(a)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(a)])];
        return a;
    }
    // Puts a's root under b's root; joining two areas already in one group changes nothing.
    void Join(int a, int b) { parent_[static_cast<std::size_t>(Find(a))] = Find(b); }

    TGrid grid_;
    std::vector<int> land_;
    std::vector<int> parent_;
};

// The fewest steps to a walkable cell touching the footprint (8-neighbourhood).
int StepsToFootprint(const TGrid& grid, const std::vector<int>& steps, int x, int y, int w, int h) {
    int best = kUnreachable;
    for (int j = y - 1; j <= y + h; ++j)
        for (int i = x - 1; i <= x + w; ++i) {
            const bool inside = i >= x && i < x + w && j >= y && j < y + h;
            if (inside || !grid.Inside(i, j) || steps[grid.At(i, j)] == kUnreachable)
                continue;
            if (best == kUnreachable || steps[grid.At(i, j)] < best)
                best = steps[grid.At(i, j)];
        }
    return best;
}

// Comma-joined with no spaces, e.g. "1,3", used in the text listing and the JSON arrays.
std::string Players(const std::vector<int>& players) {
    std::string text;
    for (int p : players)
        text += (text.empty() ? "" : ",") + std::to_string(p);
    return text;
}

// "player 2", "players 1 and 3", "players 1, 3 and 4"
std::string PlayerNames(const std::vector<int>& players) {
    std::string text = players.size() == 1 ? "player " : "players ";
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (i > 0)
            text += i + 1 == players.size() ? " and " : ", ";
        text += std::to_string(players[i]);
    }
    return text;
}

// "1 step", "6 steps"
std::string Counted(int n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The singular and plural of a verdict's worst players: "is furthest", "are furthest".
struct TWorst {
    const char* One;
    const char* Many;
};

struct TMeasure {
    std::string Name; // "nearest gold"
    std::string Noun; // "step", or empty for a bare number
    TWorst Worst;
    // Chooses which end of the range is the worst: the highest value for steps, the lowest for
    // counts and gold.
    bool HigherIsWorse;
};

std::string Amount(const TMeasure& measure, int value) {
    return measure.Noun.empty() ? std::to_string(value) : Counted(value, measure.Noun);
}

// "nearest gold: 6 to 14 steps, player 3 is furthest", "nearest gold: 6 steps for every player",
// "nearest gold: 6 steps for players 1, 3 and 4" (when the others have no value).
void AddSpread(std::vector<std::string>& verdicts, const TMapFairness& fairness,
               const TMeasure& measure, auto&& value) {
    std::vector<std::pair<int, int>> values; // value, player
    for (const TPlayerFairness& p : fairness.Players)
        if (const std::optional<int> v = value(p))
            values.emplace_back(*v, p.Player);
    if (values.empty()) {
        verdicts.push_back(measure.Name + ": none");
        return;
    }
    // The pairs compare by value first, then by player number. Every player who has the worst
    // value is named, so with 6 for player 1, 14 for player 3 and 9 for player 2 the line names
    // player 3 alone.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::vector<int> worst, measured;
    const int worstValue = (measure.HigherIsWorse ? high : low)->first;
    for (const auto& [v, player] : values) {
        measured.push_back(player);
        if (v == worstValue)
            worst.push_back(player);
    }
    std::string line = measure.Name + ": ";
    // Only the upper bound carries the noun ("6 to 14 steps"); a measure with no noun reads "2 to
    // 5, player 1 has fewest".
    if (low->first != high->first)
        line += std::to_string(low->first) + " to " + Amount(measure, high->first) + ", " +
                PlayerNames(worst) + " " +
                (worst.size() == 1 ? measure.Worst.One : measure.Worst.Many);
    else if (values.size() == fairness.Players.size())
        line += Amount(measure, low->first) + " for every player";
    else
        line += Amount(measure, low->first) + " for " + PlayerNames(measured);
    verdicts.push_back(line);
}

// "; players 2 and 5 reach no mine" after the nearest gold line.
void AddNoMine(std::vector<std::string>& verdicts, const TMapFairness& fairness) {
    std::vector<int> none;
    for (const TPlayerFairness& p : fairness.Players)
        if (!p.NearestMine)
            none.push_back(p.Player);
    if (none.empty() || none.size() == fairness.Players.size())
        return;
    verdicts.back() +=
        "; " + PlayerNames(none) + (none.size() == 1 ? " reaches" : " reach") + " no mine";
}

void AddReach(std::vector<std::string>& verdicts, const TMapFairness& fairness) {
    // A single start has no other start to reach, so it gets no reach line.
    if (fairness.Players.size() < 2)
        return;
    std::vector<int> cutOff;
    for (const TPlayerFairness& p : fairness.Players)
        if (!p.WaterReach.empty() || !p.AirOnly.empty())
            cutOff.push_back(p.Player);
    verdicts.push_back(
        cutOff.empty() ? std::string("reach: every start reaches every other by land")
                       : "reach: " + PlayerNames(cutOff) + (cutOff.size() == 1 ? " does" : " do") +
                             " not reach every other start by land");
}

} // namespace

// The verdict lines come in a fixed order: nearest gold (with the no-mine suffix), mines within
// 20, gold within 20, reach. With no players the list is empty.
std::vector<std::string> FairnessVerdicts(const TMapFairness& fairness) {
    std::vector<std::string> verdicts;
    if (fairness.Players.empty())
        return verdicts;
    AddSpread(verdicts, fairness, {"nearest gold", "step", {"is furthest", "are furthest"}, true},
              [](const TPlayerFairness& p) -> std::optional<int> {
                  return p.NearestMine ? std::optional<int>(p.NearestMine->Steps) : std::nullopt;
              });
    AddNoMine(verdicts, fairness);
    AddSpread(verdicts, fairness, {"mines within 20", "", {"has fewest", "have fewest"}, false},
              [](const TPlayerFairness& p) -> std::optional<int> { return p.MinesNear; });
    AddSpread(verdicts, fairness, {"gold within 20", "", {"has least", "have least"}, false},
              [](const TPlayerFairness& p) -> std::optional<int> { return p.GoldNear; });
    AddReach(verdicts, fairness);
    return verdicts;
}

// Step counts from (x,y) over the cells where land units may stand, indexed as y * Width + x.
std::vector<int> LandDistances(const TMapData& map, int x, int y) {
    return Distances({map.Width(), map.Height()}, WalkableCells(map), x, y);
}

TMapFairness AnalyzeFairness(const TMapData& map) {
    TMapFairness fairness;
    if (!map.HasMap())
        return fairness;
    const TGrid grid{map.Width(), map.Height()};
    const std::vector<char> walkable = WalkableCells(map);
    TLandGroups groups(map, grid, walkable);
    // The first start location of each player.
    std::array<const TPudUnit*, kPropertyPlayers> starts{};
    // Only the first start location of each player counts. Units whose player index is
    // kPropertyPlayers or more, or that stand outside the map, are skipped.
    for (const TPudUnit& unit : map.Units)
        if (IsStartLocation(unit.type) && unit.Player() < kPropertyPlayers &&
            starts[static_cast<std::size_t>(unit.Player())] == nullptr &&
            grid.Inside(unit.x, unit.y))
            starts[static_cast<std::size_t>(unit.Player())] = &unit;
    std::array<std::vector<int>, kPropertyPlayers> steps;
    for (int p = 0; p < kPropertyPlayers; ++p) {
        const TPudUnit* start = starts[static_cast<std::size_t>(p)];
        if (start == nullptr)
            continue;
        steps[static_cast<std::size_t>(p)] = Distances(grid, walkable, start->x, start->y);
        const std::vector<int>& reach = steps[static_cast<std::size_t>(p)];
        TPlayerFairness player;
        // Players are numbered from 1 here; later lookups into steps subtract 1 again.
        player.Player = p + 1;
        player.X = start->x;
        player.Y = start->y;
        for (const TPudUnit& unit : map.Units) {
            if (!HasRole(unit.type, roleGoldMine))
                continue;
            const auto [w, h] = map.UnitTileSize(unit.type);
            const int n =
                StepsToFootprint(grid, reach, unit.x, unit.y, std::max(w, 1), std::max(h, 1));
            if (n == kUnreachable)
                continue;
            // The gold a mine holds is its stored value times kAmountStep.
            const int gold = unit.value * kAmountStep;
            if (n <= kNearGoldSteps) {
                ++player.MinesNear;
                player.GoldNear += gold;
            }
            // Only a strictly closer mine replaces the nearest one, so among mines at equal
            // distance the one listed first in map.Units wins.
            if (!player.NearestMine || n < player.NearestMine->Steps)
                player.NearestMine = TMineReach{unit.x, unit.y, gold, n};
        }
        fairness.Players.push_back(std::move(player));
    }
    for (TPlayerFairness& player : fairness.Players) {
        const std::vector<int>& reach = steps[static_cast<std::size_t>(player.Player - 1)];
        const int group = groups.GroupOf(player.X, player.Y);
        for (const TPlayerFairness& other : fairness.Players) {
            if (&other == &player)
                continue;
            // Another start counts as reached by land when this player's search gave its cell a
            // step count. Otherwise a shared land group means the route needs transports over
            // water, and anything else is air only.
            if (reach[grid.At(other.X, other.Y)] != kUnreachable)
                player.LandReach.push_back(other.Player);
            else if (group == groups.GroupOf(other.X, other.Y))
                player.WaterReach.push_back(other.Player);
            else
                player.AirOnly.push_back(other.Player);
        }
    }
    fairness.Verdicts = FairnessVerdicts(fairness);
    return fairness;
}

std::string FairnessText(const TMapFairness& fairness) {
    std::string text;
    for (const TPlayerFairness& p : fairness.Players) {
        text += "player " + std::to_string(p.Player) + ": start (" + std::to_string(p.X) + "," +
                std::to_string(p.Y) + ")\n";
        // Players with no mine reachable by land get the "none by land" line instead.
        text += p.NearestMine ? "  nearest gold: (" + std::to_string(p.NearestMine->X) + "," +
                                    std::to_string(p.NearestMine->Y) + "), " +
                                    std::to_string(p.NearestMine->Gold) + " gold, " +
                                    Counted(p.NearestMine->Steps, "step") + "\n"
                              : std::string("  nearest gold: none by land\n");
        text += "  within 20 steps: " + Counted(p.MinesNear, "mine") + ", " +
                std::to_string(p.GoldNear) + " gold\n";
        // An empty list is printed as "-".
        text += "  by land: " + (p.LandReach.empty() ? "-" : Players(p.LandReach)) +
                "; only by water: " + (p.WaterReach.empty() ? "-" : Players(p.WaterReach)) +
                "; only by air: " + (p.AirOnly.empty() ? "-" : Players(p.AirOnly)) + "\n";
    }
    if (fairness.Players.empty())
        text += "no player has a start location\n";
    for (const std::string& line : fairness.Verdicts)
        text += line + "\n";
    return text;
}

// The JSON is built by hand. Every value written is a number or a fixed key, so nothing needs
// escaping, and a player without a reachable mine gets null.
std::string FairnessJson(const TMapFairness& fairness) {
    const auto list = [](const std::vector<int>& players) { return "[" + Players(players) + "]"; };
    std::string json = "{\"players\":[";
    for (std::size_t i = 0; i < fairness.Players.size(); ++i) {
        const TPlayerFairness& p = fairness.Players[i];
        json += i == 0 ? "" : ",";
        json += "{\"player\":" + std::to_string(p.Player) + ",\"start\":[" + std::to_string(p.X) +
                "," + std::to_string(p.Y) + "],\"nearest_mine\":";
        json += p.NearestMine ? "{\"at\":[" + std::to_string(p.NearestMine->X) + "," +
                                    std::to_string(p.NearestMine->Y) +
                                    "],\"gold\":" + std::to_string(p.NearestMine->Gold) +
                                    ",\"steps\":" + std::to_string(p.NearestMine->Steps) + "}"
                              : std::string("null");
        json += ",\"mines_within_20\":" + std::to_string(p.MinesNear) +
                ",\"gold_within_20\":" + std::to_string(p.GoldNear) +
                ",\"land_reach\":" + list(p.LandReach) + ",\"water_reach\":" + list(p.WaterReach) +
                ",\"air_only\":" + list(p.AirOnly) + "}";
    }
    return json + "]}";
}

} // namespace tarnwick
