/*
 * Resizes a square map to one of the game sizes. Units that would not fit whole after the offset
 * are removed, the rest are shifted, and the layers are resized. Cells outside the old area get
 * the fill tile. TCornerFit then chooses terrain codes at the new corners, ring by ring outward
 * from the old area, and places the tiles those corners allow. New cells that still do not join
 * are placed again through PlaceTile, and the regions are rebuilt. Helpers map names to fills and
 * anchors, turn an anchor into an offset, and word the list of removed units.
 */
#include "terrain/ResizeMap.h"

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "terrain/TerrainJoins.h"
#include "terrain/TileMatching.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace tarnwick {

namespace {

// This rounds toward negative infinity: 3 gives 1 and -3 gives -2. That keeps the offsets for
// shrinking mirror those for growing.
int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// A unit reported with zero width or height counts as one cell. Example: in a 64 map, a 2-wide
// unit at shifted x 62 fits (62+2 = 64), but one at x 63 does not.
bool FitsWhole(const TMapData& map, const TPudUnit& unit, const TResizePlan& plan) {
    const auto [w, h] = map.UnitTileSize(unit.type);
    const int x = unit.x + plan.OffsetX, y = unit.y + plan.OffsetY;
    return x >= 0 && y >= 0 && x + std::max(w, 1) <= plan.Size && y + std::max(h, 1) <= plan.Size;
}

// Light grass is used when no entry matches.
std::uint16_t FillTile(TResizeFill fill) {
    for (const TResizeFillEntry& entry : kResizeFills)
        if (entry.Fill == fill)
            return entry.Tile;
    return kTileLightGrass;
}

// The old map is square, so one size serves both axes.
bool WasOld(int x, int y, int oldSize, const TResizePlan& plan) {
    const int ox = x - plan.OffsetX, oy = y - plan.OffsetY;
    return ox >= 0 && oy >= 0 && ox < oldSize && oy < oldSize;
}

// The new cells get the plain tile (a random picture of it).
void FillNewCells(TMapData& map, int oldSize, const TResizePlan& plan) {
    const std::uint16_t tile = FillTile(plan.Fill);
    const int pictures = std::max(1, map.PlainCount(tile >> 4));
    const std::uint16_t movement = map.GroupFlags(tile) & kMovementTileBits;
    for (int y = 0; y < plan.Size; ++y)
        for (int x = 0; x < plan.Size; ++x) {
            if (WasOld(x, y, oldSize, plan))
                continue;
            const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
            map.setMTXM(ux, uy, static_cast<std::uint16_t>(tile | TRandom::Below(pictures)));
            map.setSQM(ux, uy, movement);
        }
}

// Whether a cell's tile exists and its sides meet those of its neighbours.
bool Joins(const TMapData& map, int x, int y) {
    const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
    if (map.getMTXM(ux, uy) == 0)
        return false;
    return !UnjoinedSide(map, x, y).has_value();
}

// The new cells' terrain is chosen at their corners: every corner a cell shares holds one
// terrain code, and a cell is a tile of at most two codes next to each other in the code tree.
// The old map's corners stay as they are; the new corners are chosen ring by ring outward from
// it, each the code nearest the fill terrain that keeps every cell around it a possible tile.
class TCornerFit {
public:
    // There are Size+1 corners on each side. fill_ is code 0 of the fill tile, the target that
    // Choose steers toward.
    TCornerFit(TMapData& map, int oldSize, const TResizePlan& plan)
        : map_(map), plan_(plan), oldSize_(oldSize), side_(plan.Size + 1),
          codes_(static_cast<std::size_t>(side_ * side_), 0) {
        TMatchcodes fill;
        map.GetMatchcodes(FillTile(plan.Fill), fill);
        fill_ = fill.Code[0];
    }

    // The order matters. Old corners must be set before new ones so Allowed can see them, and
    // cells are placed only after every corner is chosen. Old cells are never placed here.
    void Fit() {
        TakeOldCorners();
        for (const auto& [x, y] : NewCornersInOrder())
            At(x, y) = Choose(x, y);
        for (int y = 0; y < plan_.Size; ++y)
            for (int x = 0; x < plan_.Size; ++x)
                if (!WasOld(x, y, oldSize_, plan_))
                    PlaceCell(x, y);
    }

private:
    std::uint8_t& At(int x, int y) { return codes_[static_cast<std::size_t>(y * side_ + x)]; }
    // How far a corner lies outside the old map's corners (diagonal steps count one).
    std::pair<int, int> Outside(int x, int y) const {
        const int ox = x - plan_.OffsetX, oy = y - plan_.OffsetY;
        return {ox < 0 ? -ox : std::max(0, ox - oldSize_),
                oy < 0 ? -oy : std::max(0, oy - oldSize_)};
    }
    // Each old cell writes its four corners from codes 0, 3, 1 and 5. A corner shared with a later
    // cell in row order ends up with that later cell's code.
    void TakeOldCorners() {
        for (int y = 0; y < plan_.Size; ++y)
            for (int x = 0; x < plan_.Size; ++x) {
                if (!WasOld(x, y, oldSize_, plan_))
                    continue;
                TMatchcodes c;
                map_.GetMatchcodes(
                    map_.getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)), c);
                At(x, y) = c.Code[0];
                At(x + 1, y) = c.Code[3];
                At(x, y + 1) = c.Code[1];
                At(x + 1, y + 1) = c.Code[5];
            }
    }
    // Ring by ring; in each ring the corners beside the ring inside first, its own corners last.
    std::vector<std::pair<int, int>> NewCornersInOrder() const {
        // Sorting the tuples puts lower rings first. Within a ring, corners with dx != dy (false)
        // come before exact diagonal corners, then y, then x.
        std::vector<std::tuple<int, bool, int, int>> order;
        for (int y = 0; y < side_; ++y)
            for (int x = 0; x < side_; ++x) {
                const auto [dx, dy] = Outside(x, y);
                if (dx > 0 || dy > 0)
                    order.emplace_back(std::max(dx, dy), dx == dy, y, x);
            }
        std::sort(order.begin(), order.end());
        std::vector<std::pair<int, int>> corners;
        corners.reserve(order.size());
        for (const auto& [ring, diagonal, y, x] : order)
            corners.emplace_back(x, y);
        return corners;
    }
    static bool Neighbours(std::uint8_t a, std::uint8_t b) {
        // b counts as next to a when it equals a or is reached in one NextCode step from a.
        return a == b || NextCode(10 * a + b) == b;
    }
    static int Steps(std::uint8_t from, std::uint8_t to) {
        int steps = 0;
        // This returns 10 when `to` cannot be reached within ten steps or the walk hits 0. Equal
        // codes give 0.
        while (from != to && from != 0 && steps < 10) {
            from = NextCode(10 * from + to);
            ++steps;
        }
        return from == to ? steps : 10;
    }
    // Whether the cells around the corner stay possible tiles with `code` there.
    bool Allowed(int x, int y, std::uint8_t code) {
        for (int cy = y - 1; cy <= y; ++cy)
            for (int cx = x - 1; cx <= x; ++cx) {
                if (cx < 0 || cy < 0 || cx >= plan_.Size || cy >= plan_.Size)
                    continue;
                std::uint8_t other = 0;
                for (const auto& [vx, vy] :
                     {std::pair{cx, cy}, {cx + 1, cy}, {cx, cy + 1}, {cx + 1, cy + 1}}) {
                    const std::uint8_t c = (vx == x && vy == y) ? 0 : At(vx, vy);
                    if (c == 0 || c == code)
                        continue;
                    if (other != 0 && other != c)
                        return false;
                    other = c;
                }
                if (other != 0 && !Neighbours(code, other))
                    return false;
            }
        return true;
    }
    std::uint8_t Choose(int x, int y) {
        std::uint8_t best = 0;
        int bestSteps = 0;
        for (std::uint8_t code = 1; code <= 10; ++code) {
            if (!Allowed(x, y, code))
                continue;
            const int steps = Steps(code, fill_);
            // Ties go to the lower code, because only a strictly smaller step count replaces the
            // best.
            if (best == 0 || steps < bestSteps) {
                best = code;
                bestSteps = steps;
            }
        }
        return best != 0 ? best : fill_; // left to the brush's fit below
    }
    void PlaceCell(int x, int y) {
        const std::uint8_t tl = At(x, y), tr = At(x + 1, y), bl = At(x, y + 1),
                           br = At(x + 1, y + 1);
        TMatchcodes r;
        // The side pairs follow PlaceTile's layout: left (tl, bl), up (tl, tr), right (tr, br),
        // down (bl, br).
        r.Code = {tl, bl, tl, tr, tr, br, bl, br};
        std::uint16_t tile = 0;
        map_.FindTile(r, tile);
        if (tile == 0)
            return; // stays the fill, fitted below
        const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
        map_.setMTXM(ux, uy, tile);
        // The tile's own movement bits replace SQM completely.
        map_.setSQM(ux, uy, map_.GroupFlags(tile) & kMovementTileBits);
    }

    TMapData& map_;
    const TResizePlan& plan_;
    int oldSize_, side_;
    std::vector<std::uint8_t> codes_;
    std::uint8_t fill_ = 0;
};

// The transition is built in the new cells by their corners. Where the new band is too narrow
// for that, the cells that do not join are placed again as the brush places them, which
// changes the fewest old cells a fit needs.
void FitNewCells(TMapData& map, int oldSize, const TResizePlan& plan) {
    // PlaceTile with player 0 re-fits outward, so old cells beside a mismatch can change too.
    TCornerFit(map, oldSize, plan).Fit();
    const std::uint16_t tile = FillTile(plan.Fill);
    for (int y = 0; y < plan.Size; ++y)
        for (int x = 0; x < plan.Size; ++x)
            if (!WasOld(x, y, oldSize, plan) && !Joins(map, x, y))
                map.PlaceTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tile,
                              0);
}

} // namespace

bool IsGameMapSize(int size) {
    return std::find(kGameMapSizes.begin(), kGameMapSizes.end(), size) != kGameMapSizes.end();
}

std::optional<TResizeFill> ResizeFillNamed(const std::string& name) {
    for (const TResizeFillEntry& entry : kResizeFills)
        if (name == entry.Name)
            return entry.Fill;
    return std::nullopt;
}

std::optional<int> ResizeAnchorNamed(const std::string& name) {
    for (std::size_t i = 0; i < kResizeAnchors.size(); ++i)
        if (name == kResizeAnchors[i])
            return static_cast<int>(i);
    return std::nullopt;
}

// The anchor is a row-major 3×3 grid, with columns 0 to 2 from left to right and rows 0 to 2 from
// top to bottom. Example: going from 32 to 64 with anchor 5 gives (32, 16). Going from 64 to 32
// with anchor 4 gives (-16, -16).
std::pair<int, int> AnchorOffset(int oldSize, int newSize, int anchor) {
    const int column = anchor % 3, row = anchor / 3;
    return {FloorHalf((newSize - oldSize) * column), FloorHalf((newSize - oldSize) * row)};
}

// The indices come out ascending, which the merge walk in ResizeMap relies on.
std::vector<std::size_t> UnitsLeftOut(const TMapData& map, const TResizePlan& plan) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < map.Units.size(); ++i)
        if (!FitsWhole(map, map.Units[i], plan))
            out.push_back(i);
    return out;
}

std::string LeftOutText(const TMapData& map, const std::vector<std::size_t>& units,
                        const std::function<bool(int type)>& isStartLocation) {
    if (units.empty())
        return {};
    std::vector<int> starts, others, players;
    for (const std::size_t i : units) {
        const TPudUnit& unit = map.Units[i];
        // Without a start-location test, every unit is listed as an ordinary unit.
        const bool start = isStartLocation && isStartLocation(unit.type);
        (start ? starts : others).push_back(unit.type);
        if (start)
            players.push_back(unit.Player() + 1);
    }
    std::sort(players.begin(), players.end());
    // Player numbers are shown from 1, sorted and without duplicates, and joined as "1, 2 and 3".
    players.erase(std::unique(players.begin(), players.end()), players.end());
    std::string including;
    if (!players.empty()) {
        including = players.size() == 1 ? ", including the start location of player "
                                        : ", including the start locations of players ";
        for (std::size_t p = 0; p < players.size(); ++p)
            including += (p == 0                    ? ""
                          : p + 1 == players.size() ? " and "
                                                    : ", ") +
                         std::to_string(players[p]);
    }
    // Start locations are listed before the other units.
    starts.insert(starts.end(), others.begin(), others.end());
    return std::to_string(units.size()) +
           (units.size() == 1 ? " unit will be removed" : " units will be removed") + including +
           ": " + UnitNameList(map, starts);
}

void ResizeMap(TMapData& map, const TResizePlan& plan) {
    // Nothing changes for an unmapped map or a size that is not a game size.
    if (!map.HasMap() || !IsGameMapSize(plan.Size))
        return;
    const int oldSize = map.Width();
    const std::vector<std::size_t> out = UnitsLeftOut(map, plan);
    std::vector<TPudUnit> kept;
    // `next` walks the ascending indices from UnitsLeftOut alongside i to skip the removed units.
    // The kept units fit whole, so their shifted coordinates are not negative.
    for (std::size_t i = 0, next = 0; i < map.Units.size(); ++i) {
        if (next < out.size() && out[next] == i) {
            ++next;
            continue;
        }
        TPudUnit unit = map.Units[i];
        unit.x = static_cast<std::uint16_t>(unit.x + plan.OffsetX);
        unit.y = static_cast<std::uint16_t>(unit.y + plan.OffsetY);
        kept.push_back(unit);
    }
    map.Units = std::move(kept);
    // The layers must be resized before the new cells are filled and fitted. The regions are
    // rebuilt last, after SQM has changed.
    map.ResizeLayers(plan.Size, plan.OffsetX, plan.OffsetY);
    FillNewCells(map, oldSize, plan);
    FitNewCells(map, oldSize, plan);
    map.RebuildRegions();
}

} // namespace tarnwick
