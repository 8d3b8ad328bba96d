#pragma once

// Checks of painted terrain the terrain and symmetry tests share.

#include "scenario/MapData.h"
#include "terrain/Symmetry.h"

namespace tarnwick::testing {

// Black cells and neighbour pairs whose shared sides do not match.
inline int Mismatches(const TMapData& map) {
    int found = 0;
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            TMatchcodes c, n;
            found += map.getMTXM(x, y) == 0;
            map.GetMatchcodes(map.getMTXM(x, y), c);
            if (x + 1 < map.Width()) {
                map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), n);
                found += c.Code[4] != n.Code[0] || c.Code[5] != n.Code[1];
            }
            if (y + 1 < map.Height()) {
                map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), n);
                found += c.Code[6] != n.Code[2] || c.Code[7] != n.Code[3];
            }
        }
    }
    return found;
}

// Cells whose image does not hold the turned tile, the same movement and the same oil byte.
inline int Asymmetries(const TMapData& map, TSymmetry symmetry) {
    int found = 0;
    const int w = map.Width(), h = map.Height();
    for (const TMapImage& image : SymmetryImages(symmetry, w, h)) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto [ix, iy] = ImageCell(image, w, h, x, y);
                const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
                const auto vx = static_cast<std::uint16_t>(ix), vy = static_cast<std::uint16_t>(iy);
                found += map.getMTXM(vx, vy) != ImageTile(map, image, map.getMTXM(ux, uy)) ||
                         map.getSQM(vx, vy) != map.getSQM(ux, uy) ||
                         map.getOILM(vx, vy) != map.getOILM(ux, uy);
            }
        }
    }
    return found;
}

// A new map's plain cells have random variants: one variant everywhere makes it symmetric.
inline void MakeUniform(TMapData& map) {
    const std::uint16_t tile = map.getMTXM(0, 0);
    for (std::uint16_t y = 0; y < map.Height(); ++y)
        for (std::uint16_t x = 0; x < map.Width(); ++x)
            map.setMTXM(x, y, tile);
}

} // namespace tarnwick::testing
