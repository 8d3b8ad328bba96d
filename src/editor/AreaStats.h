#pragma once

// What an area of the map holds: its cells by kind of terrain, the units standing in it (their
// top-left cell inside) per owner, and the gold and oil of its mines and oil.

#include "editor/EditorView.h"
#include "terrain/TerrainClass.h"

#include <array>
#include <string>

namespace tarnwick {

class TMapData;

struct TAreaStats {
    int Width = 0, Height = 0;
    std::array<int, 7> Cells{};  // by TTerrainClass
    std::array<int, 16> Units{}; // by owner
    long Gold = 0, Oil = 0;
};

// The area cut to the map.
TAreaStats AreaStatsOf(const TMapData& map, const TRect& area);

// Map Stats' lines: "Selection: 10 x 8 (80 cells)", the kinds of terrain, the units per owner,
// the gold and oil.
std::string AreaStatsText(const TAreaStats& stats);
// The status bar's line: "Area 10 x 8: 80 cells, 3 units, gold 20000, oil 0".
std::string AreaStatusText(const TAreaStats& stats);

} // namespace tarnwick
