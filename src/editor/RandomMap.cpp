#include "editor/RandomMap.h"

#include "editor/MapAnalysis.h"
#include "editor/PlacementRules.h"
#include "editor/UnitRoles.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioProperties.h"
#include "terrain/BrushStroke.h"

#include <algorithm>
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

struct TPlan {
    int StartX = 0, StartY = 0;
    int MineX = 0, MineY = 0;
    std::vector<TGround> Ground; // row by row
};

TGround LandGround(double v) {
    if (v < 0.2)
        return TGround::Water;
    if (v > 0.86)
        return TGround::Rock;
    if (v > 0.66)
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

// The layout of player 1's part: a start near its corner, a mine on the way to the middle, the
// ground around both kept clear.
TPlan PlanPart(std::mt19937& random, TSymmetry symmetry, int size) {
    TPlan plan;
    std::uniform_int_distribution<int> jitter(0, std::max(1, size / 16));
    plan.StartX = size / 6 + jitter(random);
    plan.StartY = size / 6 + jitter(random);
    plan.MineX = plan.StartX + 8;
    plan.MineY = plan.StartY + 2;
    const TNoise coarse(random, size);
    plan.Ground.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool nearStart = std::hypot(x - plan.StartX, y - plan.StartY) <= kClearRadius;
            const bool nearMine =
                std::abs(x - plan.MineX - 1) <= 4 && std::abs(y - plan.MineY - 1) <= 4;
            const bool clear = nearStart || nearMine || NearPartEdge(symmetry, size, x, y, 2);
            plan.Ground[static_cast<std::size_t>(y * size + x)] =
                clear ? TGround::Grass : LandGround(coarse.At(x, y));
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

// The top-left cells of a unit at (x, y) and at its images, in image order.
std::vector<std::pair<int, int>> ImagePlaces(const TMapData& map, TSymmetry symmetry, int type,
                                             int x, int y) {
    const int size = map.Width();
    const auto [w, h] = map.UnitTileSize(type);
    std::vector<std::pair<int, int>> places;
    for (const TMapImage& image : SymmetryImages(symmetry, size, size)) {
        const TTileRect at =
            ImageRect(image, size, size, {x, y, x + std::max(w, 1), y + std::max(h, 1)});
        places.emplace_back(at.Left, at.Top);
    }
    return places;
}

int PlacedType(const TMapData& map, int type, int owner) {
    if (!IsStartLocation(type))
        return type;
    return map.SIDE[static_cast<std::size_t>(owner)] == 0 ? kHumanStartLocation : kOrcStartLocation;
}

// The unit and its images, start locations for the players in image order; false when one of
// them may not stand there.
bool PlaceWithImages(TMapData& map, TSymmetry symmetry, int type, int x, int y) {
    const std::vector<std::pair<int, int>> places = ImagePlaces(map, symmetry, type, x, y);
    const std::size_t before = map.Units.size();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const int owner = IsStartLocation(type) ? static_cast<int>(i) : kNeutralOwner;
        const int placed = PlacedType(map, type, owner);
        const auto [px, py] = places[i];
        if (!IsValidUnitPosition(map, {}, placed, px, py, nullptr, owner)) {
            map.Units.resize(before);
            return false;
        }
        map.Units.push_back({static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py),
                             static_cast<std::uint8_t>(placed), static_cast<std::uint8_t>(owner),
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

// Why the made map breaks a rule, or nothing.
std::optional<std::string> RuleBroken(const TMapData& map, TSymmetry symmetry, int players) {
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
    for (const TPlayerFairness& p : fairness.Players) {
        if (!p.NearestMine || p.NearestMine->Steps < kNearestLow ||
            p.NearestMine->Steps > kNearestHigh)
            return "player " + std::to_string(p.Player) + " has no mine 6 to 14 steps away";
        if (p.NearestMine->Steps != first.NearestMine->Steps || p.MinesNear != first.MinesNear ||
            p.GoldNear != first.GoldNear)
            return std::string("the players' gold is not the same");
        if (!p.WaterReach.empty() || !p.AirOnly.empty())
            return "player " + std::to_string(p.Player) + " does not reach every start by land";
    }
    return std::nullopt;
}

} // namespace

std::optional<TSymmetry> SymmetryForPlayers(int players) {
    if (players == 2)
        return TSymmetry::Rotate180;
    if (players == 4)
        return TSymmetry::FourWay;
    return std::nullopt;
}

std::optional<std::string> GenerateRandomMap(TMapData& map, const TRandomMapOptions& options) {
    const std::optional<TSymmetry> symmetry =
        options.Symmetry ? options.Symmetry : SymmetryForPlayers(options.Players);
    if (!symmetry || SymmetryImages(*symmetry, options.Size, options.Size).size() !=
                         static_cast<std::size_t>(options.Players))
        return "no symmetry gives " + std::to_string(options.Players) + " players the same ground";
    if (options.Style != TMapStyle::Land)
        return std::string("only the land style is made so far");
    std::optional<std::string> why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::mt19937 random(options.Seed * 7919u + static_cast<std::uint32_t>(attempt));
        TRandom::Seed(options.Seed + static_cast<std::uint32_t>(attempt));
        map.NewMap(options.Size, options.Era);
        SetPlayers(map, options.Players);
        CopyPartToImages(map, *symmetry);
        const TPlan plan = PlanPart(random, *symmetry, options.Size);
        PaintPart(map, *symmetry, plan);
        if (!PlaceNear(map, *symmetry, kHumanStartLocation, plan.StartX, plan.StartY, 3) ||
            !PlaceNear(map, *symmetry, kGoldMine, plan.MineX, plan.MineY, 3)) {
            why = "no room for the start or its mine";
            continue;
        }
        why = RuleBroken(map, *symmetry, options.Players);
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
    for (const TPudUnit& unit : map.Units) {
        const auto [uw, uh] = map.UnitTileSize(unit.type);
        for (const TMapImage& image : images) {
            const TTileRect at = ImageRect(
                image, w, h, {unit.x, unit.y, unit.x + std::max(uw, 1), unit.y + std::max(uh, 1)});
            const bool found =
                std::any_of(map.Units.begin(), map.Units.end(), [&](const TPudUnit& u) {
                    return u.x == at.Left && u.y == at.Top &&
                           IsStartLocation(u.type) == IsStartLocation(unit.type) &&
                           (IsStartLocation(u.type) ||
                            (u.type == unit.type && u.owner == unit.owner &&
                             u.value == unit.value));
                });
            if (!found)
                return "the unit at (" + std::to_string(unit.x) + "," + std::to_string(unit.y) +
                       ") has no image at (" + std::to_string(at.Left) + "," +
                       std::to_string(at.Top) + ")";
        }
    }
    return std::nullopt;
}

} // namespace tarnwick
