/*
 * Paints terrain tiles for the brush tool, one mouse-move call at a time. Paint turns the settings
 * into a tile number, picks a picture variant within its group of 16 slots, and places it on the
 * centre cell and, for sizes 3 and 5, on the rings around it. State kept between calls (last cell,
 * last tile, the remembered filler slot, whether a stroke has just begun) makes repeated moves
 * over one cell do nothing and keeps one filler picture through a stroke. EndStroke resets that
 * state on mouse release, and the map's adjust and wall-connect flags are set only for the span of
 * one Paint.
 */
#include "terrain/BrushStroke.h"

#include "platform/Random.h"
#include "scenario/MapData.h"

#include <array>

namespace tarnwick {

namespace {

constexpr std::uint16_t kDarkOffset = 0x10;
constexpr std::uint16_t kFirstWallTile = 0x90;
constexpr std::uint16_t kAfterSolidWalls = 0xD0;
constexpr std::uint16_t kFirstWallBlock = 0x800;

// The footprint beyond the cell itself, in the order the cells are painted.
constexpr std::array<std::pair<int, int>, 8> kInnerRing = {
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
// The 16 cells at distance two; together with the inner ring and the centre, a size-5 brush covers
// 5 by 5 = 25 cells.
constexpr std::array<std::pair<int, int>, 16> kOuterRing = {{{-2, 0},
                                                             {-2, -1},
                                                             {-2, -2},
                                                             {-1, -2},
                                                             {0, -2},
                                                             {1, -2},
                                                             {2, -2},
                                                             {2, -1},
                                                             {2, 0},
                                                             {2, 1},
                                                             {2, 2},
                                                             {1, 2},
                                                             {0, 2},
                                                             {-1, 2},
                                                             {-2, 2},
                                                             {-2, 1}}};

// Covers the tiles from kFirstWallTile up to kAfterSolidWalls and every tile from kFirstWallBlock
// on; here it only decides the no-wall-connect flag for the custom brush.
bool IsWallTile(std::uint16_t t) {
    return (t >= kFirstWallTile && t < kAfterSolidWalls) || t >= kFirstWallBlock;
}

bool SlotUsed(const TMapData& map, std::uint16_t group, int slot) {
    // A slot counts as used when its megatile is nonzero; slot 16 and above always give false,
    // which is what stops the slot scans in ChooseVariant at the end of the group.
    return slot < 16 && map.Terrain().Megatile(static_cast<std::uint16_t>(group * 16 + slot)) != 0;
}

// The engine's brush flags hold only while one step paints, whatever happens in it.
class TBrushFlags {
public:
    TBrushFlags(TMapData& map, bool noAdjust, bool noWallConnect) : map_(map) {
        map_.NoAdjust = noAdjust;
        map_.NoWallConnect = noWallConnect;
    }
    // Runs on every exit from Paint, an exception from PlaceTile included, so the flags never stay
    // set for later edits.
    ~TBrushFlags() {
        map_.NoAdjust = false;
        map_.NoWallConnect = false;
    }

private:
    TMapData& map_;
};

TTileRect PlaceAt(TMapData& map, int x, int y, std::uint16_t t, std::uint8_t player) {
    // Footprint cells that fall off the map give an empty rectangle, so a brush at the edge paints
    // only its visible part.
    if (x < 0 || y < 0 || x >= map.Width() || y >= map.Height())
        return {};
    return map.PlaceTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), t, player);
}

} // namespace

void TBrushStroke::EndStroke() {
    // Forgetting the cell lets the next Paint draw even on the cell just painted, and newStroke_
    // allows the filler to be chosen again.
    previousCell_.reset();
    previousTile_.reset();
    newStroke_ = true;
}

std::uint16_t TBrushStroke::ChooseVariant(const TMapData& map, int x, int y, std::uint16_t t,
                                          TBrushVariant variant) {
    // The low four bits of a tile are its slot within a group of 16; this keeps the group.
    const auto group = static_cast<std::uint16_t>(t >> 4);
    switch (variant) {
    case TBrushVariant::Random: {
        fillerVariant_ = 0;
        // Starts at a random slot and takes the first used one going round; e.g. a start of 13
        // with only slots 0–3 used checks 13, 14 and 15, then returns slot 0. A group with no used
        // slot keeps t.
        const int start = TRandom::Below(16);
        for (int k = 0; k < 16; ++k) {
            const int slot = (start + k) % 16;
            if (SlotUsed(map, group, slot))
                return static_cast<std::uint16_t>(t | slot);
        }
        return t;
    }
    case TBrushVariant::Filler: {
        // The filler is drawn anew when none is remembered, when its slot is empty, or when a new
        // stroke begins on a cell that already shows it, so clicking there again gives another
        // filler; within a stroke the same filler is kept.
        const bool cellShowsIt = x >= 0 && y >= 0 && x < map.Width() && y < map.Height() &&
                                 map.getMTXM(static_cast<std::uint16_t>(x),
                                             static_cast<std::uint16_t>(y)) == (t | fillerVariant_);
        // A remembered slot that is empty in this group (the terrain changed) is drawn anew.
        if (fillerVariant_ == 0 || !SlotUsed(map, group, fillerVariant_) ||
            (newStroke_ && cellShowsIt)) {
            // The filler run: after the plain run and the empty slots that follow it.
            int lo = 0;
            // E.g. slots 0–3 used, 4–5 empty, 6–8 used: lo stops at 4, then at 6, hi stops at 9,
            // so v is 6, 7 or 8.
            while (SlotUsed(map, group, lo))
                ++lo;
            while (lo < 16 && !SlotUsed(map, group, lo))
                ++lo;
            int hi = lo;
            while (SlotUsed(map, group, hi))
                ++hi;
            const int v = lo + TRandom::Below(hi - lo);
            // A group without fillers paints its first plain picture.
            fillerVariant_ = static_cast<std::uint8_t>(v < 16 && SlotUsed(map, group, v) ? v : 0);
        }
        return static_cast<std::uint16_t>(t | fillerVariant_);
    }
    case TBrushVariant::Plain:
        fillerVariant_ = 0;
        return t;
    }
    return t;
}

TTileRect TBrushStroke::Paint(TMapData& map, int x, int y, const TBrushSettings& settings) {
    // The custom brush paints exactly the picked tile.
    std::uint16_t t = settings.Tile;
    // Dark shifts the tile by kDarkOffset; the custom brush is left out because it paints exactly
    // the picked tile.
    if (t < 0x60 && settings.Dark && !settings.CustomBrush)
        t = static_cast<std::uint16_t>(t + kDarkOffset);
    // Compares the tile before a variant is chosen, so moving within one cell neither repaints nor
    // rolls a new random picture.
    if (previousCell_ == std::make_pair(x, y) && previousTile_ == t)
        return {};
    previousCell_ = std::make_pair(x, y);
    previousTile_ = t;
    // Wall tiles and custom-brush tiles are placed as they are, and the filler memory is cleared
    // so a later filler brush draws afresh.
    if (t < kFirstWallTile && !settings.CustomBrush)
        t = ChooseVariant(map, x, y, t, settings.Variant);
    else
        fillerVariant_ = 0;
    newStroke_ = false;

    // NoAdjust is the opposite of AdjustSurroundings; wall connection is suppressed only for wall
    // tiles painted with the custom brush.
    TBrushFlags flags(map, !settings.AdjustSurroundings, settings.CustomBrush && IsWallTile(t));
    TTileRect rect = PlaceAt(map, x, y, t, settings.Player);
    if (settings.Size >= 3)
        for (const auto& [dx, dy] : kInnerRing)
            rect.Unite(PlaceAt(map, x + dx, y + dy, t, settings.Player));
    if (settings.Size >= 5)
        for (const auto& [dx, dy] : kOuterRing)
            rect.Unite(PlaceAt(map, x + dx, y + dy, t, settings.Player));
    return rect;
}

} // namespace tarnwick
