#include "editor/RandomMap.h"

#include "editor/MapAnalysis.h"
#include "editor/PlacementRules.h"
#include "editor/SymmetricUnits.h"
#include "editor/UnitRoles.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioProperties.h"
#include "terrain/BrushStroke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace tarnwick {

namespace {

constexpr int kAttempts = 24;
constexpr int kClearRadius = 9; // grass around each start: a town hall, farms and barracks
constexpr int kMineValue = 4;   // 10000 gold
constexpr int kNearestLow = 6, kNearestHigh = 14;
constexpr int kNoiseCell = 8;
constexpr int kSmallestIslandMap = 64; // a town and a shipyard on each island
constexpr int kContestedMap = 96;      // by measure, the middle is then beyond 20 steps
constexpr double kCircle = 0.37;       // the starts placed by measure: radius / map size
constexpr double kPi = 3.14159265358979323846;

enum class TGround { Grass, Water, Trees, Rock, Dirt };

// Smooth noise in [0, 1): random values on a coarse grid, blended between its points.
class TNoise {
public:
    TNoise(std::mt19937& random, int size) : side_(size / kNoiseCell + 2) {
        std::uniform_real_distribution<double> value(0.0, 1.0);
        for (int i = 0; i < side_ * side_; ++i)
            grid_.push_back(value(random));
    }
    double At(int x, int y) const {
        const double fx = static_cast<double>(x) / kNoiseCell,
                     fy = static_cast<double>(y) / kNoiseCell;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        const double top = Grid(ix, iy) * (1 - tx) + Grid(ix + 1, iy) * tx;
        const double bottom = Grid(ix, iy + 1) * (1 - tx) + Grid(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Grid(int x, int y) const {
        return grid_[static_cast<std::size_t>(std::min(y, side_ - 1) * side_ +
                                              std::min(x, side_ - 1))];
    }
    int side_;
    std::vector<double> grid_;
};

struct TPlace {
    int X = 0, Y = 0;
};

// Under a symmetry one start in the first part, whose images are the others'; without one (for
// 3, 5, 6 and 7 players) every player's start, placed by measure.
struct TPlan {
    std::vector<TPlace> Starts;
    std::vector<std::vector<TPlace>> Mines; // per start, the nearest first
    std::vector<TGround> Ground;            // row by row
};

// Where the ground of a style changes with the noise: water below Water, trees above Trees,
// rock above Rock.
struct TStyleGround {
    TMapStyle Style;
    double Water, Trees, Rock;
};
constexpr std::array<TStyleGround, 4> kStyleGrounds = {{
    {TMapStyle::Land, 0.2, 0.66, 0.86},
    {TMapStyle::Islands, 1.0, 2.0, 2.0}, // water but for the islands
    {TMapStyle::Lakes, 0.36, 0.74, 0.9},
    {TMapStyle::Forest, 0.06, 0.3, 0.9},
}};

const TStyleGround& StyleGround(TMapStyle style) {
    for (const TStyleGround& ground : kStyleGrounds)
        if (ground.Style == style)
            return ground;
    return kStyleGrounds[0];
}

TGround GroundOf(const TStyleGround& style, double v) {
    if (v < style.Water)
        return TGround::Water;
    if (v > style.Rock)
        return TGround::Rock;
    if (v > style.Trees)
        return TGround::Trees;
    return TGround::Grass;
}

// Whether a cell lies within `band` cells of the edge of its part that meets another part:
// kept grass, so that no lake or forest ends in a straight line at a part's edge.
bool NearPartEdge(TSymmetry symmetry, int size, int x, int y, int band) {
    const int part = SymmetryPart(symmetry, size, size, x, y);
    for (int dy = -band; dy <= band; ++dy)
        for (int dx = -band; dx <= band; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < size && ny < size &&
                SymmetryPart(symmetry, size, size, nx, ny) != part)
                return true;
        }
    return false;
}

// The mines of player 1's part: the nearest on the way to the middle, further ones around the
// start, and one towards the middle of the map that the players contest (not between islands).
std::vector<TPlace> PlanMines(const TPlace& start, int size, int mines, TMapStyle style,
                              bool eighths) {
    std::vector<TPlace> places = {{start.X + 8, start.Y + 2}};
    const std::array<TPlace, 3> further = {
        {{start.X + 1, start.Y + 11}, {start.X + 12, start.Y + 11}, {start.X + 18, start.Y + 2}}};
    for (int k = 1; k < mines && k <= static_cast<int>(further.size()); ++k)
        places.push_back(further[static_cast<std::size_t>(k - 1)]);
    if (style != TMapStyle::Islands && size >= 64)
        places.push_back(eighths ? TPlace{size / 2 - 5, size / 2 - 10}
                                 : TPlace{size / 2 - 7, size / 2 - 5});
    return places;
}

bool Near(const TPlace& place, int x, int y, int reach) {
    return std::abs(x - place.X - 1) <= reach && std::abs(y - place.Y - 1) <= reach;
}

// The layout of player 1's part: a start near its corner, its mines, the ground around them kept
// clear, and the style's terrain elsewhere.
// The mines of a start placed by measure: the same walking distances for every player, the
// nearest on the way to the middle of the map, the others behind the start, away from the
// neighbours.
std::vector<TPlace> MeasuredMines(const TPlace& start, int size, int mines) {
    const double toMiddle = std::atan2(size / 2.0 - start.Y, size / 2.0 - start.X);
    const std::array<std::pair<double, double>, 4> ways = {
        {{0.0, 9.0}, {3.14, 12.0}, {2.0, 14.0}, {-2.0, 14.0}}}; // turn, Chebyshev distance
    std::vector<TPlace> places;
    for (int k = 0; k < mines && k < static_cast<int>(ways.size()); ++k) {
        const double angle = toMiddle + ways[static_cast<std::size_t>(k)].first;
        const double dx = std::cos(angle), dy = std::sin(angle);
        const double scale =
            ways[static_cast<std::size_t>(k)].second / std::max(std::abs(dx), std::abs(dy));
        // The footprint's middle at that distance: its top-left cell one up and left.
        places.push_back({start.X + static_cast<int>(std::lround(dx * scale)) - 1,
                          start.Y + static_cast<int>(std::lround(dy * scale)) - 1});
    }
    return places;
}

// The starts: one in the first part under a symmetry (away from the diagonal where the part is
// an eighth, so that the diagonal's mirror image is another player's); without one, every
// player's on a circle around the middle.
std::vector<TPlace> PlanStarts(std::mt19937& random, TSymmetry symmetry,
                               const TRandomMapOptions& options) {
    const int size = options.Size;
    std::uniform_int_distribution<int> jitter(0, std::max(1, size / 16));
    if (symmetry == TSymmetry::EightWay)
        return {{size * 3 / 10 + jitter(random), size / 8 + jitter(random) / 2}};
    if (symmetry != TSymmetry::None)
        return {{size / 6 + jitter(random), size / 6 + jitter(random)}};
    std::vector<TPlace> starts;
    const double first = std::uniform_real_distribution<double>(0.0, 6.3)(random);
    for (int p = 0; p < options.Players; ++p) {
        const double angle = first + 2 * kPi * p / options.Players;
        const double radius = size * kCircle;
        starts.push_back({static_cast<int>(std::lround(size / 2.0 + radius * std::cos(angle))),
                          static_cast<int>(std::lround(size / 2.0 + radius * std::sin(angle)))});
    }
    return starts;
}

// The layout: the starts, their mines, the ground around them kept clear, and the style's
// terrain elsewhere.
TPlan PlanPart(std::mt19937& random, TSymmetry symmetry, const TRandomMapOptions& options) {
    const int size = options.Size;
    TPlan plan;
    plan.Starts = PlanStarts(random, symmetry, options);
    for (const TPlace& start : plan.Starts)
        plan.Mines.push_back(symmetry == TSymmetry::None
                                 ? MeasuredMines(start, size, options.MinesPerPlayer)
                                 : PlanMines(start, size, options.MinesPerPlayer, options.Style,
                                             symmetry == TSymmetry::EightWay));
    // By measure one mine in the middle, as far from every start, that the players contest.
    if (symmetry == TSymmetry::None && options.Style != TMapStyle::Islands && size >= kContestedMap)
        plan.Mines.front().push_back({size / 2 - 1, size / 2 - 1});
    const TNoise coarse(random, size);
    const TStyleGround& style = StyleGround(options.Style);
    const bool islands = options.Style == TMapStyle::Islands;
    // By measure the islands stay apart from their neighbours on the circle.
    const double island =
        symmetry == TSymmetry::None
            ? std::min(size / 6.0 + 5, kCircle * size * std::sin(kPi / options.Players) - 4)
            : size / 6.0 + 5;
    plan.Ground.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double fromStart = 2.0 * size;
            bool clear = false;
            for (std::size_t i = 0; i < plan.Starts.size(); ++i) {
                const TPlace& start = plan.Starts[i];
                fromStart = std::min(fromStart, std::hypot(x - start.X, y - start.Y));
                for (const TPlace& mine : plan.Mines[i])
                    clear = clear || Near(mine, x, y, 4);
                // Paths cut through the forest: from the start along its row and its column.
                if (options.Style == TMapStyle::Forest)
                    clear = clear || std::abs(y - start.Y) <= 1 || std::abs(x - start.X) <= 1;
            }
            clear = clear || fromStart <= kClearRadius;
            TGround ground = GroundOf(style, coarse.At(x, y));
            if (islands)
                ground = fromStart <= island + 3 * (coarse.At(x, y) - 0.5) ? TGround::Grass
                                                                           : TGround::Water;
            if (NearPartEdge(symmetry, size, x, y, 2))
                ground = islands ? TGround::Water : TGround::Grass;
            else if (clear)
                ground = TGround::Grass;
            plan.Ground[static_cast<std::size_t>(y * size + x)] = ground;
        }
    return plan;
}

std::uint16_t TileOf(TGround ground) {
    switch (ground) {
    case TGround::Water:
        return kTileLightWater;
    case TGround::Trees:
        return kTileTree;
    case TGround::Rock:
        return kTileRock;
    case TGround::Dirt:
        return kTileLightDirt;
    case TGround::Grass:
        break;
    }
    return kTileLightGrass;
}

// The new map's grass made the same in every part: each image of the source part's cells
// gets that cell's picture, turned.
void CopyPartToImages(TMapData& map, TSymmetry symmetry) {
    const int size = map.Width();
    const int part = SymmetryPart(symmetry, size, size, 0, 0);
    const std::vector<TMapImage> images = SymmetryImages(symmetry, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (SymmetryPart(symmetry, size, size, x, y) != part)
                continue;
            const std::uint16_t tile =
                map.getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
            for (std::size_t i = 1; i < images.size(); ++i) {
                const auto [ix, iy] = ImageCell(images[i], size, size, x, y);
                map.setMTXM(static_cast<std::uint16_t>(ix), static_cast<std::uint16_t>(iy),
                            ImageTile(map, images[i], tile));
            }
        }
}

// Every cell of the source part that is not grass, painted with the brush at all its images.
void PaintPart(TMapData& map, TSymmetry symmetry, const TPlan& plan) {
    const int size = map.Width();
    const int part = SymmetryPart(symmetry, size, size, 0, 0);
    std::vector<TBrushStroke> strokes(SymmetryImages(symmetry, size, size).size());
    TBrushSettings brush;
    brush.Variant = TBrushVariant::Random;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TGround ground = plan.Ground[static_cast<std::size_t>(y * size + x)];
            if (ground == TGround::Grass || SymmetryPart(symmetry, size, size, x, y) != part)
                continue;
            brush.Tile = TileOf(ground);
            TSymmetricStep step(map, symmetry, x, y);
            step.AtEachImage([&](std::size_t index, const TMapImage& image) {
                const auto [ix, iy] = ImageCell(image, size, size, x, y);
                strokes[index].EndStroke();
                return strokes[index].Paint(map, ix, iy, brush);
            });
            step.Finish();
        }
}

int PlacedType(const TMapData& map, int type, int owner) {
    if (!IsStartLocation(type))
        return type;
    return map.SIDE[static_cast<std::size_t>(owner)] == 0 ? kHumanStartLocation : kOrcStartLocation;
}

// The unit and its images as the symmetric editing places them (a start location's images for
// the next players); false when one of them may not stand there.
bool PlaceWithImages(TMapData& map, TSymmetry symmetry, int type, int x, int y) {
    const int owner = IsStartLocation(type) ? 0 : kNeutralOwner;
    const std::vector<TUnitImagePlace> places = UnitImagePlaces(map, symmetry, type, x, y, owner);
    const std::size_t before = map.Units.size();
    for (const TUnitImagePlace& place : places) {
        const int placed = PlacedType(map, type, place.Owner);
        if (place.Owner < 0 ||
            !IsValidUnitPosition(map, {}, placed, place.X, place.Y, nullptr, place.Owner)) {
            map.Units.resize(before);
            return false;
        }
        map.Units.push_back({static_cast<std::uint16_t>(place.X),
                             static_cast<std::uint16_t>(place.Y), static_cast<std::uint8_t>(placed),
                             static_cast<std::uint8_t>(place.Owner),
                             static_cast<std::uint16_t>(IsStartLocation(type) ? 0 : kMineValue)});
    }
    return true;
}

// The unit placed at the first cell nearest (x, y), in rings, where it and its images may
// stand; false when none within the radius.
bool PlaceNear(TMapData& map, TSymmetry symmetry, int type, int x, int y, int radius) {
    const int size = map.Width();
    const int part = SymmetryPart(symmetry, size, size, 0, 0);
    for (int r = 0; r <= radius; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const int cx = x + dx, cy = y + dy;
                if (cx < 0 || cy < 0 || cx >= size || cy >= size ||
                    SymmetryPart(symmetry, size, size, cx, cy) != part)
                    continue;
                if (PlaceWithImages(map, symmetry, type, cx, cy))
                    return true;
            }
    return false;
}

void SetPlayers(TMapData& map, int players) {
    for (int p = 0; p < kPlayers; ++p) {
        const auto at = static_cast<std::size_t>(p);
        if (p < kPropertyPlayers)
            map.OWNR[at] = p < players ? kControllerHuman : kControllerNobody;
        if (p < players)
            map.SIDE[at] = static_cast<std::uint8_t>(p % 2);
    }
}

// One unit exactly where the plan put it, when it may stand there.
bool PlaceOne(TMapData& map, int type, const TPlace& at, int owner) {
    if (!IsValidUnitPosition(map, {}, type, at.X, at.Y, nullptr, owner))
        return false;
    map.Units.push_back({static_cast<std::uint16_t>(at.X), static_cast<std::uint16_t>(at.Y),
                         static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                         static_cast<std::uint16_t>(IsStartLocation(type) ? 0 : kMineValue)});
    return true;
}

// An oil patch at the first cell nearest `at`, in rings, where it may stand.
bool PlaceOilNear(TMapData& map, const TPlace& at, int radius) {
    for (int r = 0; r <= radius; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == r &&
                    PlaceOne(map, kOilPatch, {at.X + dx, at.Y + dy}, kNeutralOwner))
                    return true;
    return false;
}

// The start, the mines and, on water, an oil patch, each with its images (or each player's by
// measure); why not, when one finds no room.
std::optional<std::string> PlaceUnits(TMapData& map, TSymmetry symmetry, const TPlan& plan,
                                      const TRandomMapOptions& options) {
    const int size = options.Size;
    const bool oil = options.Style == TMapStyle::Islands ||
                     (options.Style == TMapStyle::Lakes && size >= kSmallestIslandMap);
    if (symmetry == TSymmetry::None) { // each player's own, where the plan put them
        for (std::size_t p = 0; p < plan.Starts.size(); ++p) {
            const auto owner = static_cast<int>(p);
            if (!PlaceOne(map, PlacedType(map, kHumanStartLocation, owner), plan.Starts[p], owner))
                return std::string("no room for a start location");
            for (const TPlace& mine : plan.Mines[p])
                if (!PlaceOne(map, kGoldMine, mine, kNeutralOwner))
                    return std::string("no room for a gold mine");
            const TPlace& start = plan.Starts[p];
            if (oil &&
                !PlaceOilNear(map, {(start.X + size / 2) / 2, (start.Y + size / 2) / 2}, size / 4))
                return std::string("no water for an oil patch");
        }
        return std::nullopt;
    }
    const TPlace& start = plan.Starts.front();
    if (!PlaceNear(map, symmetry, kHumanStartLocation, start.X, start.Y, 3))
        return std::string("no room for a start location");
    for (const TPlace& mine : plan.Mines.front())
        if (!PlaceNear(map, symmetry, kGoldMine, mine.X, mine.Y, 3))
            return std::string("no room for a gold mine");
    // Lakes on the smallest maps are too small for oil patches.
    if (oil &&
        !PlaceNear(map, symmetry, kOilPatch, start.X + size / 5, start.Y + size / 5, size / 3))
        return std::string("no water for an oil patch");
    return std::nullopt;
}

// Why the made map breaks a rule, or nothing.
std::optional<std::string> RuleBroken(const TMapData& map, TSymmetry symmetry,
                                      const TRandomMapOptions& options) {
    const int players = options.Players;
    const bool byWater = options.Style == TMapStyle::Islands;
    for (const TPudUnit& unit : map.Units)
        if (const TPlacementRefusal refusal =
                CheckUnitPosition(map, {}, unit.type, unit.x, unit.y, &unit, unit.Player());
            refusal != TPlacementRefusal::None)
            return "a unit cannot stand at (" + std::to_string(unit.x) + "," +
                   std::to_string(unit.y) + "): " + RefusalText(refusal);
    if (auto fault = SymmetryFault(map, symmetry))
        return fault;
    const TMapFairness fairness = AnalyzeFairness(map);
    if (static_cast<int>(fairness.Players.size()) != players)
        return std::string("a start location is missing");
    const TPlayerFairness& first = fairness.Players.front();
    // By measure the walks may differ by a step; under a symmetry they are the same.
    const int spread = symmetry == TSymmetry::None ? 1 : 0;
    for (const TPlayerFairness& p : fairness.Players) {
        if (!p.NearestMine || p.NearestMine->Steps < kNearestLow ||
            p.NearestMine->Steps > kNearestHigh)
            return "player " + std::to_string(p.Player) + " has no mine 6 to 14 steps away";
        if (std::abs(p.NearestMine->Steps - first.NearestMine->Steps) > spread ||
            p.MinesNear != first.MinesNear || p.GoldNear != first.GoldNear)
            return std::string("the players' gold is not the same");
        if (!p.AirOnly.empty() || (byWater ? !p.LandReach.empty() : !p.WaterReach.empty()))
            return "player " + std::to_string(p.Player) + " does not reach every start " +
                   (byWater ? "only by water" : "by land");
    }
    return std::nullopt;
}

} // namespace

std::optional<TSymmetry> SymmetryForPlayers(int players) {
    if (players == 2)
        return TSymmetry::Rotate180;
    if (players == 4)
        return TSymmetry::FourWay;
    if (players == 8)
        return TSymmetry::EightWay;
    return std::nullopt;
}

std::optional<std::string> GenerateRandomMap(TMapData& map, const TRandomMapOptions& options,
                                             int* attempts) {
    // 3, 5, 6 and 7 players: no symmetry, the starts placed by measure.
    const std::optional<TSymmetry> symmetry =
        options.Symmetry ? options.Symmetry
                         : SymmetryForPlayers(options.Players).value_or(TSymmetry::None);
    if (*symmetry != TSymmetry::None &&
        SymmetryImages(*symmetry, options.Size, options.Size).size() !=
            static_cast<std::size_t>(options.Players))
        return "no symmetry gives " + std::to_string(options.Players) + " players the same ground";
    if (options.Players > 4 && options.Size < kSmallestIslandMap)
        return "eight players need a map of " + std::to_string(kSmallestIslandMap) +
               " cells or more";
    const int smallestIslands = options.Players > 4 ? kMaxMapSize : kSmallestIslandMap;
    if (options.Style == TMapStyle::Islands && options.Size < smallestIslands)
        return "islands for " + std::to_string(options.Players) + " players need a map of " +
               std::to_string(smallestIslands) + " cells";
    std::optional<std::string> why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::mt19937 random(options.Seed * 7919u + static_cast<std::uint32_t>(attempt));
        TRandom::Seed(options.Seed + static_cast<std::uint32_t>(attempt));
        map.NewMap(options.Size, options.Era);
        SetPlayers(map, options.Players);
        CopyPartToImages(map, *symmetry);
        const TPlan plan = PlanPart(random, *symmetry, options);
        PaintPart(map, *symmetry, plan);
        why = PlaceUnits(map, *symmetry, plan, options);
        if (!why)
            why = RuleBroken(map, *symmetry, options);
        if (attempts != nullptr)
            *attempts = attempt + 1;
        if (!why)
            return std::nullopt;
    }
    return "no map met every rule in " + std::to_string(kAttempts) +
           " attempts (the last: " + *why + ")";
}

std::optional<std::string> SymmetryFault(const TMapData& map, TSymmetry symmetry) {
    const int w = map.Width(), h = map.Height();
    const std::vector<TMapImage> images = SymmetryImages(symmetry, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (const TMapImage& image : images) {
                const auto [ix, iy] = ImageCell(image, w, h, x, y);
                const auto cx = static_cast<std::uint16_t>(x), cy = static_cast<std::uint16_t>(y);
                const auto jx = static_cast<std::uint16_t>(ix), jy = static_cast<std::uint16_t>(iy);
                if (map.getMTXM(jx, jy) != ImageTile(map, image, map.getMTXM(cx, cy)) ||
                    map.getSQM(jx, jy) != map.getSQM(cx, cy))
                    return "cell (" + std::to_string(ix) + "," + std::to_string(iy) +
                           ") is not the image of (" + std::to_string(x) + "," + std::to_string(y) +
                           ")";
            }
    for (const TPudUnit& unit : map.Units)
        for (const TMapImage& image : images) {
            const std::pair<int, int> cell = UnitImageCell(map, image, unit.type, unit.x, unit.y);
            const int ix = cell.first, iy = cell.second;
            const bool found =
                std::any_of(map.Units.begin(), map.Units.end(), [&](const TPudUnit& u) {
                    if (u.x != ix || u.y != iy)
                        return false;
                    if (IsStartLocation(unit.type))
                        return IsStartLocation(u.type);
                    return u.type == unit.type && u.owner == unit.owner && u.value == unit.value;
                });
            if (!found)
                return "the unit at (" + std::to_string(unit.x) + "," + std::to_string(unit.y) +
                       ") has no image at (" + std::to_string(ix) + "," + std::to_string(iy) + ")";
        }
    return std::nullopt;
}

} // namespace tarnwick
