/*
 * Finds cells whose tile sides do not meet their neighbours' edge codes and words them for a
 * message. kSideSteps ties each side to its offset, to the cell's two codes on that side and to
 * the neighbour's facing codes. CheckSide compares one side, UnjoinedSide tries all four sides of
 * one cell, and UnjoinedTerrain scans the whole map using only the right and below steps.
 */
#include "terrain/TerrainJoins.h"

#include "scenario/MapData.h"
#include "terrain/TileMatching.h"

#include <array>
#include <cstdio>

namespace tarnwick {

namespace {

struct TSideStep {
    TNeighbourSide Side;
    int Dx, Dy;
    // The cell's two codes on the side, and the neighbour's two codes facing them.
    std::size_t Own0, Own1, Theirs0, Theirs1;
    const char* Words;
};

// Kept in TNeighbourSide's order: UnjoinedText indexes this array by the side, and UnjoinedTerrain
// takes the right and below steps as entries 2 and 3.
constexpr std::array<TSideStep, 4> kSideSteps = {{
    {TNeighbourSide::Left, -1, 0, 0, 1, 4, 5, "to its left"},
    {TNeighbourSide::Above, 0, -1, 2, 3, 6, 7, "above it"},
    {TNeighbourSide::Right, 1, 0, 4, 5, 0, 1, "to its right"},
    {TNeighbourSide::Below, 0, 1, 6, 7, 2, 3, "below it"},
}};

std::uint16_t TileAt(const TMapData& map, int x, int y) {
    return map.getMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

std::optional<TUnjoined> CheckSide(const TMapData& map, int x, int y, const TSideStep& step,
                                   const TMatchcodes& own) {
    const int nx = x + step.Dx, ny = y + step.Dy;
    // A side on the map's edge has no neighbour and never counts as unjoined.
    if (nx < 0 || ny < 0 || nx >= map.Width() || ny >= map.Height())
        return std::nullopt;
    TMatchcodes theirs;
    map.GetMatchcodes(TileAt(map, nx, ny), theirs);
    if (own.Code[step.Own0] == theirs.Code[step.Theirs0] &&
        own.Code[step.Own1] == theirs.Code[step.Theirs1])
        return std::nullopt;
    return TUnjoined{x, y, TileAt(map, x, y), TileAt(map, nx, ny), step.Side};
}

} // namespace

std::optional<TUnjoined> UnjoinedSide(const TMapData& map, int x, int y) {
    TMatchcodes own;
    map.GetMatchcodes(TileAt(map, x, y), own);
    for (const TSideStep& step : kSideSteps)
        if (auto found = CheckSide(map, x, y, step, own))
            return found;
    return std::nullopt;
}

std::vector<TUnjoined> UnjoinedTerrain(const TMapData& map) {
    std::vector<TUnjoined> found;
    if (!map.HasMap())
        return found;
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            TMatchcodes own;
            map.GetMatchcodes(TileAt(map, x, y), own);
            // Only right and below are checked, so each pair that does not join is reported once,
            // from its left or upper cell.
            for (const TSideStep& step : {kSideSteps[2], kSideSteps[3]})
                if (auto unjoined = CheckSide(map, x, y, step, own))
                    found.push_back(*unjoined);
        }
    return found;
}

std::string UnjoinedText(const TUnjoined& unjoined) {
    // snprintf cuts any longer text to 95 characters plus the terminator.
    char text[96];
    std::snprintf(text, sizeof text,
                  "terrain does not join at (%d,%d): tile 0x%04X beside 0x%04X %s", unjoined.X,
                  unjoined.Y, unjoined.Tile, unjoined.Neighbour,
                  kSideSteps[static_cast<std::size_t>(unjoined.Side)].Words);
    return text;
}

} // namespace tarnwick
