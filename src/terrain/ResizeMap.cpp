#include "terrain/ResizeMap.h"

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "terrain/TileMatching.h"

#include <algorithm>

namespace tarnwick {

namespace {

int FloorHalf(int value) {
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

bool FitsWhole(const TMapData& map, const TPudUnit& unit, const TResizePlan& plan) {
    const auto [w, h] = map.UnitTileSize(unit.type);
    const int x = unit.x + plan.OffsetX, y = unit.y + plan.OffsetY;
    return x >= 0 && y >= 0 && x + std::max(w, 1) <= plan.Size && y + std::max(h, 1) <= plan.Size;
}

std::uint16_t FillTile(TResizeFill fill) {
    for (const TResizeFillEntry& entry : kResizeFills)
        if (entry.Fill == fill)
            return entry.Tile;
    return kTileLightGrass;
}

bool WasOld(int x, int y, int oldSize, const TResizePlan& plan) {
    const int ox = x - plan.OffsetX, oy = y - plan.OffsetY;
    return ox >= 0 && oy >= 0 && ox < oldSize && oy < oldSize;
}

// The new cells get the plain tile (a random picture of it), then those beside an old cell are
// placed once more, which fits the old map's edge to them.
void FillNewCells(TMapData& map, int oldSize, const TResizePlan& plan) {
    const std::uint16_t tile = FillTile(plan.Fill);
    const int pictures = std::max(1, map.PlainCount(tile >> 4));
    const std::uint16_t movement = map.GroupFlags(tile) & kMovementTileBits;
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < plan.Size; ++y)
        for (int x = 0; x < plan.Size; ++x) {
            if (WasOld(x, y, oldSize, plan))
                continue;
            const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
            map.setMTXM(ux, uy, static_cast<std::uint16_t>(tile | TRandom::Below(pictures)));
            map.setSQM(ux, uy, movement);
            bool besideOld = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideOld = besideOld || WasOld(x + dx, y + dy, oldSize, plan);
            if (besideOld)
                edge.emplace_back(x, y);
        }
    for (const auto& [x, y] : edge)
        map.PlaceTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                      map.getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)), 0);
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

std::pair<int, int> AnchorOffset(int oldSize, int newSize, int anchor) {
    const int column = anchor % 3, row = anchor / 3;
    return {FloorHalf((newSize - oldSize) * column), FloorHalf((newSize - oldSize) * row)};
}

std::vector<std::size_t> UnitsLeftOut(const TMapData& map, const TResizePlan& plan) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < map.Units.size(); ++i)
        if (!FitsWhole(map, map.Units[i], plan))
            out.push_back(i);
    return out;
}

std::string LeftOutText(const TMapData& map, const std::vector<std::size_t>& units) {
    if (units.empty())
        return {};
    std::vector<int> types;
    types.reserve(units.size());
    for (const std::size_t i : units)
        types.push_back(map.Units[i].type);
    return std::to_string(units.size()) +
           (units.size() == 1 ? " unit will be removed: " : " units will be removed: ") +
           UnitNameList(map, types);
}

void ResizeMap(TMapData& map, const TResizePlan& plan) {
    if (!map.HasMap() || !IsGameMapSize(plan.Size))
        return;
    const int oldSize = map.Width();
    const std::vector<std::size_t> out = UnitsLeftOut(map, plan);
    std::vector<TPudUnit> kept;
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
    map.ResizeLayers(plan.Size, plan.OffsetX, plan.OffsetY);
    FillNewCells(map, oldSize, plan);
    map.RebuildRegions();
}

} // namespace tarnwick
