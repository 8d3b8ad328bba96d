#pragma once

// A new size for the open map, or the map moved within its size: where the old map lands, what
// covers the cells that are new, and which units no longer fit.

#include "terrain/TileMatching.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;

// The terrains new cells may get, each as the terrain brush's plain tile.
enum class TResizeFill { Water, Grass, Dirt, Rock, Tree };
struct TResizeFillEntry {
    const char* Name; // as the command line and the dialog name it
    TResizeFill Fill;
    std::uint16_t Tile;
};
inline constexpr std::array<TResizeFillEntry, 5> kResizeFills = {{
    {"water", TResizeFill::Water, kTileLightWater},
    {"grass", TResizeFill::Grass, kTileLightGrass},
    {"dirt", TResizeFill::Dirt, kTileLightDirt},
    {"rock", TResizeFill::Rock, kTileRock},
    {"tree", TResizeFill::Tree, kTileTree},
}};

// Where the old map sits in the new one: the nine places of a 3 x 3 grid, row by row.
inline constexpr std::array<const char*, 9> kResizeAnchors = {
    "top-left", "top",         "top-right", "left",        "center",
    "right",    "bottom-left", "bottom",    "bottom-right"};

inline constexpr std::array<int, 4> kGameMapSizes = {32, 64, 96, 128};

struct TResizePlan {
    int Size = 64;
    int OffsetX = 0, OffsetY = 0; // where the old map's top-left cell lands
    TResizeFill Fill = TResizeFill::Grass;
};

bool IsGameMapSize(int size);
std::optional<TResizeFill> ResizeFillNamed(const std::string& name);
std::optional<int> ResizeAnchorNamed(const std::string& name);
// The offset that puts a map of `oldSize` at `anchor` (0..8) of one of `newSize`; the centre
// rounds down.
std::pair<int, int> AnchorOffset(int oldSize, int newSize, int anchor);

// The units (indexes, in the map's order) that would not stand whole on the new map.
std::vector<std::size_t> UnitsLeftOut(const TMapData& map, const TResizePlan& plan);
// "5 units will be removed: Great Hall, Gold Mine, ..." (the first twelve named, then "and 8
// more"); empty when none. Start locations (by `isStartLocation`) are named first, since a
// save fails without them: "3 units will be removed, including the start locations of players
// 1 and 3: Human Start Location, Orc Start Location, Gold Mine".
std::string LeftOutText(const TMapData& map, const std::vector<std::size_t>& units,
                        const std::function<bool(int type)>& isStartLocation = {});

// Resizes the map: old cells at their new place, new cells of the plan's terrain fitted to the
// old map's edge with transitions, units moved by the offset and those left out removed, the
// region map rebuilt.
void ResizeMap(TMapData& map, const TResizePlan& plan);

} // namespace tarnwick
