/*
 * Counts what lies in a rectangle of the map and formats the result two ways. AreaStatsOf clips
 * the rectangle to the map, then tallies each cell's terrain class and each unit whose cell lies
 * inside, by owner. It also sums gold and oil amounts. AreaStatsText and AreaStatusText only read
 * the resulting TAreaStats: the first writes a multi-line report, the second a single line.
 */
#include "editor/AreaStats.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <numeric>

namespace tarnwick {

namespace {

std::string OwnerName(int owner) {
    // Owner indices are zero-based but shown one-based: owner 0 reads "player 1", and
    // kNeutralOwner reads "neutral".
    return owner == kNeutralOwner ? std::string("neutral") : "player " + std::to_string(owner + 1);
}

int UnitCount(const TAreaStats& stats) {
    return std::accumulate(stats.Units.begin(), stats.Units.end(), 0);
}

} // namespace

TAreaStats AreaStatsOf(const TMapData& map, const TRect& area) {
    TAreaStats stats;
    // Clipping example: area {-3, 2, 10, 70} on a 64 x 64 map gives left 0, top 2, right 10,
    // bottom 64, so 10 x 62 cells.
    const int left = std::max(area.Left, 0), top = std::max(area.Top, 0);
    const int right = std::min<int>(area.Right, map.Width());
    const int bottom = std::min<int>(area.Bottom, map.Height());
    // An area wholly off the map, or an empty one, returns all zeros, Width and Height included.
    if (right <= left || bottom <= top)
        return stats;
    stats.Width = right - left;
    stats.Height = bottom - top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ++stats.Cells[static_cast<std::size_t>(TerrainClassOf(
                map.getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))))];
    for (const TPudUnit& unit : map.Units) {
        // Only the unit's own x,y is tested, so a unit counts when that cell is inside, even if
        // the unit reaches past the area.
        if (unit.x < left || unit.x >= right || unit.y < top || unit.y >= bottom)
            continue;
        ++stats.Units[static_cast<std::size_t>(unit.Player())];
        // The stored value is widened to long before scaling: a value of 4 gives 4 * kAmountStep.
        const long amount = static_cast<long>(unit.value) * kAmountStep;
        // A gold mine adds to Gold only; oil patches and oil platforms add to Oil; any other unit
        // adds nothing to either sum.
        if (HasRole(unit.type, roleGoldMine))
            stats.Gold += amount;
        else if (HasRole(unit.type, roleOilPatch) || HasRole(unit.type, roleOilPlatform))
            stats.Oil += amount;
    }
    return stats;
}

std::string AreaStatsText(const TAreaStats& stats) {
    std::string text = "Selection: " + std::to_string(stats.Width) + " x " +
                       std::to_string(stats.Height) + " (" +
                       std::to_string(stats.Width * stats.Height) + " cells)\n";
    for (std::size_t kind = 0; kind < stats.Cells.size(); ++kind)
        if (stats.Cells[kind] > 0)
            text += "  " + std::string(kTerrainClassNames[kind]) + ": " +
                    std::to_string(stats.Cells[kind]) + "\n";
    text += "Units in it: " + std::to_string(UnitCount(stats)) + "\n";
    for (int owner = 0; owner < 16; ++owner)
        if (const int count = stats.Units[static_cast<std::size_t>(owner)]; count > 0)
            text += "  " + OwnerName(owner) + ": " + std::to_string(count) + "\n";
    text += "Gold: " + std::to_string(stats.Gold) + "\nOil: " + std::to_string(stats.Oil) + "\n";
    return text;
}

std::string AreaStatusText(const TAreaStats& stats) {
    const int units = UnitCount(stats);
    return "Area " + std::to_string(stats.Width) + " x " + std::to_string(stats.Height) + ": " +
           std::to_string(stats.Width * stats.Height) + " cells, " + std::to_string(units) +
           (units == 1 ? " unit" : " units") + ", gold " + std::to_string(stats.Gold) + ", oil " +
           std::to_string(stats.Oil);
}

} // namespace tarnwick
