/*
 * Decides whether a unit of a type may stand at a top-left cell and, if not, why.
 * CheckUnitPosition tests one position in a fixed order: map edge, cell parity, distance and
 * overlap against each other unit, then terrain, and returns the first refusal. PlacementGrid
 * answers for every top-left cell at once: TerrainGrid judges the terrain through prefix sums over
 * the movement layer, AddKeptAway marks with a 2-D difference array the cells other units keep the
 * type from, and map fit and parity are tested per cell. Both paths draw on the same distance,
 * overlap and cell rules.
 */
#include "editor/PlacementRules.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tarnwick {

namespace {

// Distance rules in tiles: the placed footprint, grown by this many tiles on every side, must not
// meet the other unit's footprint.
constexpr int kGoldDistance = 3;
// The largest distance rule, also used by CheckUnitPosition to skip units too far away to matter.
constexpr int kOilDistance = 4;
constexpr std::uint16_t kRestrictionBits = 0x0900; // "No Others"
// The bits TerrainRefusal looks at for land units and ships; a value with none of them set refuses
// neither.
constexpr std::uint16_t kMovementBits = 0x09FF;

struct TFootprint {
    int x, y, w, h;
    // True when this footprint, grown by `margin` tiles on every side, meets the other one.
    bool Near(const TFootprint& o, int margin = 0) const {
        // Half-open overlap test: a 2 x 2 at (5, 5) and a 1 x 1 at (8, 5), one column apart, meet
        // with margin 2 but not with margin 1.
        return x - margin < o.x + o.w && o.x < x + w + margin && y - margin < o.y + o.h &&
               o.y < y + h + margin;
    }
};

// Sizes and flags of every type number a unit record can hold, read once per check.
struct TTypeInfo {
    int w = 1, h = 1;
    std::uint32_t flags = 0;
};
using TTypeTable = std::array<TTypeInfo, 256>;

const TTypeTable& TypeTableOf(const TMapData& map) {
    // The table is thread_local scratch refilled on every call, so a reference to it holds the map
    // given last, and only until the next call on the same thread.
    static thread_local TTypeTable table;
    for (int t = 0; t < 256; ++t) {
        const auto [w, h] = map.UnitTileSize(t);
        table[static_cast<std::size_t>(t)] = {w, h, map.UnitFlags(t)};
    }
    return table;
}

bool IsOilKind(int type, std::uint32_t flags) {
    // Oil patches, by flag, and oil platforms, by role, count alike for the oil distance rule.
    return (flags & ufOilPatchKind) != 0 || HasRole(type, roleOilPlatform);
}

// The distance a unit of type t must keep from unit type u (0: none), and what it is kept from.
struct TDistanceRule {
    int Distance;
    TPlacementRefusal Refusal;
};
// The rules are tried in order and the first match wins; the refusal returned names the kind of
// unit the placed one is too close to.
TDistanceRule RequiredDistance(int t, std::uint32_t tFlags, int u, std::uint32_t uFlags) {
    if (HasRole(t, roleGoldMine) && HasRole(u, roleKeepsFromGold))
        return {kGoldDistance, TPlacementRefusal::NearTownHall};
    if (HasRole(t, roleKeepsFromGold) && HasRole(u, roleGoldMine))
        return {kGoldDistance, TPlacementRefusal::NearGoldMine};
    if (IsOilKind(t, tFlags) && HasRole(u, roleKeepsFromOil))
        return {kOilDistance, TPlacementRefusal::NearOilBuilding};
    if (HasRole(t, roleKeepsFromOil) && IsOilKind(u, uFlags))
        return {kOilDistance, TPlacementRefusal::NearOil};
    return {0, TPlacementRefusal::None};
}

bool OverlapAllowed(const TPlacementOptions& options, int t, std::uint32_t tFlags,
                    const TPudUnit& u, std::uint32_t uFlags, int x, int y, int owner) {
    const bool tStart = HasRole(t, roleStartLocation), uStart = HasRole(u.type, roleStartLocation);
    const int uOwner = u.owner & kOwnerPlayerBits;
    if (options.AllowIllegalPositions && (options.AllowStacking || tStart || uStart))
        return true;
    if (tStart && !uStart && !(uOwner >= 8 && uOwner <= 15))
        return true; // a start location may stand on the players' own units
    // The reverse case: a unit placed for owners 0 to 7 may stand on a start location when it is
    // not one itself.
    if (uStart && !tStart && owner >= 0 && owner <= 7)
        return true;
    if ((tFlags & ufOilPatchKind) && (uFlags & ufWater))
        return true;
    if ((uFlags & ufOilPatchKind) && (tFlags & ufWater))
        return true;
    if (HasRole(t, roleOilPlatform) && (uFlags & ufOilPatchKind) && u.x == x && u.y == y)
        return true; // a platform replaces the patch it stands on
    // Two flyers or two non-flyers may never share cells here.
    return ((tFlags & ufFlying) != 0) != ((uFlags & ufFlying) != 0);
}

// Why a land unit or a building may not stand on a cell with this movement value.
TPlacementRefusal CellRefusal(std::uint16_t s) {
    // Gives only the reason; the caller has already refused the cell. Restriction bits take
    // precedence over water, and every other value counts as impassable.
    if (s & kRestrictionBits)
        return TPlacementRefusal::Restricted;
    if ((s & 0xFF) == 0x40)
        return TPlacementRefusal::OnWater;
    return TPlacementRefusal::Impassable;
}

// What a cell is to a shipyard or another building on the coast.
enum class TShoreCell { Refused, Land, Water };
TShoreCell ShoreCell(std::uint16_t s) {
    // Restriction bits refuse the cell first; then land is tested before water, so a value
    // matching both counts as land.
    if (s & kRestrictionBits)
        return TShoreCell::Refused;
    if ((s & 0x40) != 0 || (s & 0xFF) == 0)
        return TShoreCell::Land;
    return (s & 0x02) ? TShoreCell::Water : TShoreCell::Refused;
}

bool ShoreTerrainAllows(const TMapData& map, const TFootprint& f) {
    // A coastal footprint needs no refused cell and at least one land and one water cell; the scan
    // returns at the first refused cell, so an all-land 3 x 3 footprint is refused as well.
    bool water = false, land = false;
    for (int j = f.y; j < f.y + f.h; ++j) {
        for (int i = f.x; i < f.x + f.w; ++i) {
            switch (ShoreCell(
                map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)))) {
            case TShoreCell::Refused:
                return false;
            case TShoreCell::Land:
                land = true;
                break;
            case TShoreCell::Water:
                water = true;
                break;
            }
        }
    }
    return water && land;
}

// The cells an oil platform or patch, and any other building, may cover.
bool OilCellAllows(std::uint16_t s) {
    // Restriction bits are not tested here, unlike in BuildingCellAllows.
    return (s & 0xFF) == 0x40 || (s & 0xFF) == 0;
}
bool BuildingCellAllows(std::uint16_t s) {
    return (s & kRestrictionBits) == 0 && ((s & 0xFF) == 1 || (s & 0xFF) == 0);
}

// The reason the first cell of the footprint that `allowed` refuses gives, or None.
TPlacementRefusal FirstRefusedCell(const TMapData& map, const TFootprint& f, auto&& allowed) {
    // The scan runs row by row, so the reason given is that of the top-most, then left-most,
    // refused cell.
    for (int j = f.y; j < f.y + f.h; ++j)
        for (int i = f.x; i < f.x + f.w; ++i) {
            const std::uint16_t s =
                map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j));
            if (!allowed(s))
                return CellRefusal(s);
        }
    return TPlacementRefusal::None;
}

TPlacementRefusal TerrainRefusal(const TMapData& map, int t, std::uint32_t flags,
                                 const TFootprint& f) {
    // Buildings test every cell of their footprint; other units test only their top-left cell.
    if (flags & ufBuilding) {
        if (flags & ufShore)
            return ShoreTerrainAllows(map, f) ? TPlacementRefusal::None
                                              : TPlacementRefusal::NotOnCoast;
        // Oil footprints report NotOnOpenWater whatever CellRefusal would say of the cell.
        if ((flags & ufOilPatchKind) || HasRole(t, roleOilPlatform))
            return FirstRefusedCell(map, f, OilCellAllows) == TPlacementRefusal::None
                       ? TPlacementRefusal::None
                       : TPlacementRefusal::NotOnOpenWater;
        return FirstRefusedCell(map, f, BuildingCellAllows);
    }
    const std::uint16_t s =
        map.getSQM(static_cast<std::uint16_t>(f.x), static_cast<std::uint16_t>(f.y));
    // A land unit or start location stands on any value with no movement bits; otherwise bit 0x01
    // must be set and the bits 0x0980 clear, and CellRefusal names the reason.
    if (((flags & ufLand) || HasRole(t, roleStartLocation)) && (s & kMovementBits))
        if ((s & 0x0980) || !(s & 0x01))
            return CellRefusal(s);
    // Ships accept only values whose movement bits are zero or exactly 0x40.
    if ((flags & ufWater) && (s & kMovementBits) && (s & kMovementBits) != 0x40)
        return TPlacementRefusal::OnLand;
    // A type carrying several of the land, water and flying flags is checked against each in turn
    // and gets the first refusal.
    if ((flags & ufFlying) && (s & 0x0200))
        return TPlacementRefusal::NoFlyers;
    return TPlacementRefusal::None;
}

// Counts kept for rectangles of a width x height grid: rectangles are added (with a weight),
// then the counts are read cell by cell.
class TRectCounts {
public:
    // A 2-D difference array one larger than the grid on each axis, so that Add may write just
    // past a rectangle touching the right or bottom edge.
    TRectCounts(int width, int height)
        : width_(width), height_(height),
          sums_(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1)) {}
    // Columns x0..x1 and rows y0..y1, both inclusive, cut to the grid.
    void Add(int x0, int y0, int x1, int y1, int weight) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
        if (x0 > x1 || y0 > y1)
            return;
        // After Sum, the +weight at (x0, y0) reaches every cell to its right and below, and the
        // other three corners cancel it past x1 and y1: adding (1, 1)..(2, 2) on a 4 x 4 grid
        // leaves those four cells at 1 and all others at 0.
        At(x0, y0) += weight;
        At(x1 + 1, y0) -= weight;
        At(x0, y1 + 1) -= weight;
        At(x1 + 1, y1 + 1) += weight;
    }
    // After the last Add: each cell holds the sum of the rectangles over it.
    void Sum() {
        // An in-place 2-D prefix sum, row by row, each cell using its left, upper and upper-left
        // neighbours already summed; it must run exactly once, after every Add, since Count before
        // it reads raw differences.
        for (int y = 0; y <= height_; ++y)
            for (int x = 0; x <= width_; ++x)
                At(x, y) += (x > 0 ? At(x - 1, y) : 0) + (y > 0 ? At(x, y - 1) : 0) -
                            (x > 0 && y > 0 ? At(x - 1, y - 1) : 0);
    }
    int Count(int x, int y) const {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) +
                     static_cast<std::size_t>(x)];
    }

private:
    int& At(int x, int y) {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) +
                     static_cast<std::size_t>(x)];
    }
    int width_, height_;
    std::vector<int> sums_;
};

// How many cells of a footprint a predicate holds for, for every footprint at once (sums over
// the rectangle from the map's corner).
class TAreaSums {
public:
    TAreaSums(const TMapData& map, auto&& predicate)
        : width_(map.Width()), sums_(static_cast<std::size_t>(map.Width() + 1) *
                                     static_cast<std::size_t>(map.Height() + 1)) {
        // Entry (x, y) counts the matching cells in the columns before x and the rows before y;
        // row 0 and column 0 stay 0 as the padding the recurrence reads.
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < width_; ++x)
                At(x + 1, y + 1) = At(x, y + 1) + At(x + 1, y) - At(x, y) +
                                   (predicate(map.getSQM(static_cast<std::uint16_t>(x),
                                                         static_cast<std::uint16_t>(y)))
                                        ? 1
                                        : 0);
    }
    int Cells(int x, int y, int w, int h) const {
        // Inclusion-exclusion over four corners gives the count for columns x..x+w-1 and rows
        // y..y+h-1; the footprint must lie on the map.
        return At(x + w, y + h) - At(x, y + h) - At(x + w, y) + At(x, y);
    }

private:
    int& At(int x, int y) {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) +
                     static_cast<std::size_t>(x)];
    }
    int At(int x, int y) const {
        return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) +
                     static_cast<std::size_t>(x)];
    }
    int width_;
    std::vector<int> sums_;
};

// The top-left cells the other units keep a unit of `type` from: each unit's footprint grown by
// the distance rule between them (or by nothing where they may not overlap).
void AddKeptAway(const TMapData& map, const TPlacementOptions& options, int type, int owner,
                 TRectCounts& kept) {
    const auto size = map.UnitTileSize(type);
    const int w = size.first, h = size.second;
    const std::uint32_t flags = map.UnitFlags(type);
    const TTypeTable& types = TypeTableOf(map);
    // Passing this position asks whether the two may overlap anywhere at all, which leaves out the
    // same-top-left platform case.
    constexpr int kAnywhere = -1000000; // a cell no unit stands on
    for (const TPudUnit& u : map.Units) {
        const TTypeInfo& info = types[u.type];
        // With illegal positions allowed no distance rule applies, as in CheckUnitPosition.
        const TDistanceRule rule = options.AllowIllegalPositions
                                       ? TDistanceRule{0, TPlacementRefusal::None}
                                       : RequiredDistance(type, flags, u.type, info.flags);
        // f.Near(other, m) holds for top-left x in (u.x - w - m, u.x + uw + m), rows alike.
        const auto add = [&](int m, int weight) {
            // A 2-wide type near a 3-wide unit at x = 10 with m = 3 is kept from top-left x = 10 -
            // 2 - 3 + 1 = 6 to 10 + 3 + 3 - 1 = 15.
            kept.Add(u.x - w - m + 1, u.y - h - m + 1, u.x + info.w + m - 1, u.y + info.h + m - 1,
                     weight);
        };
        // The grown rectangle contains the overlap rectangle, so a distance rule also covers
        // overlap.
        if (rule.Distance > 0) {
            add(rule.Distance, 1);
        } else if (!OverlapAllowed(options, type, flags, u, info.flags, kAnywhere, kAnywhere,
                                   owner)) {
            add(0, 1);
            // Where overlap is allowed only at the unit's own top-left, that one cell is taken
            // back out, so a platform can still go exactly on its patch. The sizes must be
            // positive so that add(0, 1) counted that cell and the count cannot go below 0.
            if (OverlapAllowed(options, type, flags, u, info.flags, u.x, u.y, owner) && w > 0 &&
                h > 0 && info.w > 0 && info.h > 0)
                kept.Add(u.x, u.y, u.x, u.y, -1); // a platform on its own patch
        }
    }
    // Sum runs here, so the counts are ready to read when this returns.
    kept.Sum();
}

// Whether the terrain takes the footprint at each top-left cell, for every cell at once.
std::vector<std::uint8_t> TerrainGrid(const TMapData& map, int type) {
    const int width = map.Width(), height = map.Height();
    const auto size = map.UnitTileSize(type);
    const int w = size.first, h = size.second;
    const std::uint32_t flags = map.UnitFlags(type);
    // Cells whose footprint would leave the map stay 0, since fill visits only top-left cells
    // where the footprint fits, counting a type without a size as 1 x 1.
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(width) * height, 0);
    const auto fill = [&](auto&& takes) {
        for (int y = 0; y + std::max(h, 1) <= height; ++y)
            for (int x = 0; x + std::max(w, 1) <= width; ++x)
                grid[static_cast<std::size_t>(y) * width + x] = takes(x, y) ? 1 : 0;
    };
    // Non-buildings test only their top-left cell, so the direct test per cell is cheap enough.
    if (!(flags & ufBuilding)) {
        fill([&](int x, int y) {
            return TerrainRefusal(map, type, flags, TFootprint{x, y, w, h}) ==
                   TPlacementRefusal::None;
        });
    } else if (flags & ufShore) {
        // Three area sums give the coast rule per footprint in constant time: no refused cell, at
        // least one land and one water cell, as ShoreTerrainAllows demands.
        const TAreaSums refused(
            map, [](std::uint16_t s) { return ShoreCell(s) == TShoreCell::Refused; });
        const TAreaSums land(map, [](std::uint16_t s) { return ShoreCell(s) == TShoreCell::Land; });
        const TAreaSums water(map,
                              [](std::uint16_t s) { return ShoreCell(s) == TShoreCell::Water; });
        fill([&](int x, int y) {
            return refused.Cells(x, y, w, h) == 0 && land.Cells(x, y, w, h) > 0 &&
                   water.Cells(x, y, w, h) > 0;
        });
    } else {
        // A building footprint is taken when it holds no cell that its predicate refuses:
        // OilCellAllows for oil patches and platforms, BuildingCellAllows for the rest.
        const bool oil = (flags & ufOilPatchKind) || HasRole(type, roleOilPlatform);
        const TAreaSums refused(map, [oil](std::uint16_t s) {
            return !(oil ? OilCellAllows(s) : BuildingCellAllows(s));
        });
        fill([&](int x, int y) { return refused.Cells(x, y, w, h) == 0; });
    }
    return grid;
}

} // namespace

TCellParity CellParityOf(const TMapData& map, int type) {
    // The flying or water flags are tested before oil, so they decide the parity of a type that
    // has both.
    const std::uint32_t flags = map.UnitFlags(type);
    if (flags & (ufFlying | ufWater))
        return TCellParity::Even;
    return IsOilKind(type, flags) ? TCellParity::Odd : TCellParity::Any;
}

const char* RefusalText(TPlacementRefusal refusal) {
    static constexpr std::array<const char*, 16> kTexts = {
        "",
        "at the map edge",
        "not on an even cell",
        "not on an odd cell",
        "too close to a gold mine",
        "too close to a town hall",
        "too close to oil",
        "too close to a shipyard or refinery",
        "over another unit",
        "on water",
        "on land",
        "not on a coast",
        "not on open water",
        "where no units may stand",
        "where no flyers may go",
        "on impassable terrain",
    };
    // Indexed by the refusal's numeric value, so the texts must follow the order of the
    // enumerators of TPlacementRefusal, starting with the empty text for None.
    return kTexts[static_cast<std::size_t>(refusal)];
}

TPlacementRefusal CheckUnitPosition(const TMapData& map, const TPlacementOptions& options, int type,
                                    int x, int y, const TPudUnit* self, int owner) {
    // The first refusal found is returned, so the map edge outranks parity, parity outranks units,
    // and units outrank terrain.
    const auto [w, h] = map.UnitTileSize(type);
    const TFootprint f{x, y, w, h};
    // A type without a size still stands on its own cell, which must be on the map.
    if (x < 0 || y < 0 || x + std::max(w, 1) > map.Width() || y + std::max(h, 1) > map.Height())
        return TPlacementRefusal::MapEdge;
    const std::uint32_t flags = map.UnitFlags(type);
    const TCellParity parity = CellParityOf(map, type);
    // Even parity refuses when either coordinate is odd, so (4, 6) passes and (4, 7) fails; Odd
    // needs both coordinates odd, so (3, 5) passes and (3, 4) fails.
    if (parity == TCellParity::Even && ((x | y) & 1))
        return TPlacementRefusal::EvenCell;
    if (parity == TCellParity::Odd && !((x & 1) && (y & 1)))
        return TPlacementRefusal::OddCell;
    const TTypeTable& types = TypeTableOf(map);
    // Units are checked in list order; self, the unit being moved, is skipped so that it does not
    // block its own new position.
    for (const TPudUnit& u : map.Units) {
        if (&u == self)
            continue;
        const TTypeInfo& info = types[u.type];
        const TFootprint other{u.x, u.y, info.w, info.h};
        // Units farther away than the largest distance rule cannot matter.
        if (!f.Near(other, kOilDistance))
            continue;
        const std::uint32_t uFlags = info.flags;
        if (!options.AllowIllegalPositions) {
            const TDistanceRule rule = RequiredDistance(type, flags, u.type, uFlags);
            // Distance is checked before overlap, so a unit both too close and on top gets the
            // distance reason.
            if (rule.Distance > 0 && f.Near(other, rule.Distance))
                return rule.Refusal;
        }
        // Here OverlapAllowed sees the real position, so a platform is let onto a patch only at
        // the patch's own top-left.
        if (!OverlapAllowed(options, type, flags, u, uFlags, x, y, owner) && f.Near(other))
            return TPlacementRefusal::OverUnit;
    }
    // Allowing illegal positions skips the terrain but still applies overlap as OverlapAllowed
    // rules it.
    if (options.AllowIllegalPositions)
        return TPlacementRefusal::None;
    return TerrainRefusal(map, type, flags, f);
}

bool LandUnitMayStand(const TMapData& map, int x, int y) {
    // Only the terrain of one cell is judged, with the land flag and no role of a real type; units
    // are not looked at.
    return TerrainRefusal(map, -1, ufLand, TFootprint{x, y, 1, 1}) == TPlacementRefusal::None;
}

bool ShipMayStand(const TMapData& map, int x, int y) {
    return TerrainRefusal(map, -1, ufWater, TFootprint{x, y, 1, 1}) == TPlacementRefusal::None;
}

bool IsValidUnitPosition(const TMapData& map, const TPlacementOptions& options, int type, int x,
                         int y, const TPudUnit* self, int owner) {
    return CheckUnitPosition(map, options, type, x, y, self, owner) == TPlacementRefusal::None;
}

std::vector<std::uint8_t> PlacementGrid(const TMapData& map, const TPlacementOptions& options,
                                        int type, int owner) {
    const int width = map.Width(), height = map.Height();
    std::vector<std::uint8_t> grid;
    // A map without cells gives an empty grid.
    if (width <= 0 || height <= 0)
        return grid;
    const auto [w, h] = map.UnitTileSize(type);
    // With illegal positions allowed the terrain is not consulted, as in CheckUnitPosition, and
    // every cell starts as taken.
    grid = options.AllowIllegalPositions
               ? std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 1)
               : TerrainGrid(map, type);
    // No unit is exempted here, unlike CheckUnitPosition's self.
    TRectCounts kept(width, height);
    AddKeptAway(map, options, type, owner, kept);
    const TCellParity parity = CellParityOf(map, type);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t& cell = grid[static_cast<std::size_t>(y) * width + x];
            // The edge test is repeated so that the all-ones grid of the illegal-positions case is
            // cut at the edges too.
            const bool onMap = x + std::max(w, 1) <= width && y + std::max(h, 1) <= height;
            const bool parityFits = parity == TCellParity::Any ||
                                    (parity == TCellParity::Even && ((x | y) & 1) == 0) ||
                                    (parity == TCellParity::Odd && (x & 1) && (y & 1));
            // A cell is taken only when the terrain, the map fit and the parity allow it and no
            // unit keeps the type away from it.
            cell = cell && onMap && parityFits && kept.Count(x, y) == 0 ? 1 : 0;
        }
    return grid;
}

} // namespace tarnwick
