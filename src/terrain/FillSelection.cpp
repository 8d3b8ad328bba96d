/*
 * Fills a rectangle that is clamped to the map. It writes either only the movement value, or a
 * terrain tile whose variant slot is chosen per cell by the brush's Plain, Filler or Random mode.
 * Whether a slot is used comes from the terrain's megatile table. With edge adjustment, the border
 * ring is painted through PlaceTile, the interior is written directly, and then the same ring is
 * painted again so its neighbours re-fit to the final interior tile. The returned rectangle has
 * exclusive right and bottom edges.
 */
#include "terrain/FillSelection.h"

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "terrain/CopiedArea.h"

#include <algorithm>

namespace tarnwick {

namespace {

constexpr std::uint16_t kFirstWallTile = 0x90;

// This keeps the tile's group and tests the megatile of slot `slot`. Slots 16 and above count as
// empty.
bool SlotUsed(const TMapData& map, std::uint16_t tile, int slot) {
    return slot < 16 &&
           map.Terrain().Megatile(static_cast<std::uint16_t>((tile & 0xFFF0) | slot)) != 0;
}

// The filler run of a group: after the leading run of pictures and the empty slots after it.
std::pair<int, int> FillerRun(const TMapData& map, std::uint16_t tile) {
    int lo = 0;
    while (SlotUsed(map, tile, lo))
        ++lo;
    while (lo < 16 && !SlotUsed(map, tile, lo))
        ++lo;
    int hi = lo;
    while (SlotUsed(map, tile, hi))
        ++hi;
    return {lo, hi};
}

// Each border cell goes through PlaceTile, so its neighbours are re-fitted too. The rectangles
// that PlaceTile reports are united.
TTileRect EdgePass(TMapData& map, int x0, int y0, int x1, int y1, std::uint16_t tile,
                   std::uint8_t player) {
    TTileRect rect;
    for (const auto& [x, y] : BorderCells(x0, y0, x1, y1))
        rect.Unite(map.PlaceTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tile,
                                 player));
    return rect;
}

} // namespace

TTileRect FillSelection(TMapData& map, int x1, int y1, int x2, int y2, const TFillBrush& brush,
                        bool adjustEdges) {
    int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
    int right = std::min<int>(map.Width() - 1, std::max(x1, x2)),
        bottom = std::min<int>(map.Height() - 1, std::max(y1, y2));
    // The map check comes after clamping, and a selection that lies wholly off the map gives an
    // empty rectangle.
    if (!map.HasMap() || left > right || top > bottom)
        return {};
    TTileRect rect{left, top, right + 1, bottom + 1};
    // The movement tool only rewrites SQM and leaves every tile unchanged.
    if (brush.Movement) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                map.setSQM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                           *brush.Movement);
        return rect;
    }
    const TBrushSettings& b = brush.Terrain;
    std::uint16_t t = b.Tile;
    // Dark moves a group below 0x60 up by one group (0x10).
    if (t < 0x60 && b.Dark && !b.CustomBrush)
        t = static_cast<std::uint16_t>(t + 0x10);
    int lo = t & 0x0F, hi = lo + 1;
    // Wall tiles and custom brushes keep the brush's exact slot, because lo..hi then holds a
    // single slot.
    const bool varied = t < kFirstWallTile && !b.CustomBrush;
    if (varied && b.Variant == TBrushVariant::Plain) {
        lo = 0;
        hi = 1;
        // Plain counts the leading run of used slots after slot 0. Slot 0 is always in the range.
        while (hi < 16 && SlotUsed(map, t, hi))
            ++hi;
    } else if (varied && b.Variant == TBrushVariant::Filler) {
        // The slot the brush remembers may be empty in this group (the terrain changed).
        if (brush.RememberedFiller != 0 && SlotUsed(map, t, brush.RememberedFiller)) {
            t = static_cast<std::uint16_t>((t & 0xFFF0) | brush.RememberedFiller);
        } else {
            const auto [fillerLo, fillerHi] = FillerRun(map, t);
            // With no filler run, fillerLo is 16 and the tile falls back to slot 0.
            t = fillerLo < 16 ? static_cast<std::uint16_t>(
                                    (t & 0xFFF0) | (fillerLo + TRandom::Below(fillerHi - fillerLo)))
                              : static_cast<std::uint16_t>(t & 0xFFF0);
        }
    }
    // The border is painted first. The interior then shrinks by one on each side, and the loops
    // below skip it if the shrunk interior is empty.
    if (adjustEdges) {
        rect.Unite(EdgePass(map, left, top, right, bottom, t, b.Player));
        ++left;
        ++top;
        --right;
        --bottom;
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (varied && b.Variant == TBrushVariant::Plain) {
                t = static_cast<std::uint16_t>((t & 0xFFF0) | (lo + TRandom::Below(hi - lo)));
            } else if (varied && b.Variant == TBrushVariant::Random) {
                // Starting at a random slot, this takes the first used slot, wrapping round. If no
                // slot is used, t keeps its previous value.
                const int start = TRandom::Below(16);
                for (int k = 0; k < 16; ++k)
                    if (SlotUsed(map, t, (start + k) % 16)) {
                        t = static_cast<std::uint16_t>((t & 0xFFF0) | ((start + k) % 16));
                        break;
                    }
            }
            const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
            map.setMTXM(ux, uy, t);
            // Only the tile-driven movement bits change. The bits in kMovementKeptBits stay as
            // they were.
            map.setSQM(ux, uy,
                       static_cast<std::uint16_t>((map.getSQM(ux, uy) & kMovementKeptBits) |
                                                  (map.GroupFlags(t) & kMovementTileBits)));
        }
    }
    if (adjustEdges)
        rect.Unite(EdgePass(map, left - 1, top - 1, right + 1, bottom + 1, t, b.Player));
    return rect;
}

} // namespace tarnwick
