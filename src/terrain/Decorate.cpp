/*
 * Re-draws only the variant slot (the low four bits) of chosen cells, so each cell keeps its
 * group. For groups 1 to 8 it first reads the terrain's megatile table to find where the plain run
 * ends and where the filler run starts and ends. Each cell of the whole map, or of the selection
 * clamped to the map, then gets a random filler slot with its group's percent chance, or otherwise
 * a random plain slot. Trees and rock keep a share of 0, so they only get plain slots.
 */
#include "terrain/Decorate.h"

#include "platform/Random.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {

// The variant runs of a group: p0 the end of the plain run, p1 the first filler slot after the
// gap, p2 the end of the filler run (each scan stops at slot 16).
struct TRuns {
    int p0, p1, p2;
};

// used() treats slot 16 and above as empty, so each loop stops there. Example: if slots 0-3 are
// used, 4-5 are empty and 6-8 are used, the result is p0=4, p1=6, p2=9. A group with no filler run
// gives p1 = p2 = 16.
TRuns RunsOf(const TMapData& map, int group) {
    auto used = [&](int slot) {
        return slot < 16 &&
               map.Terrain().Megatile(static_cast<std::uint16_t>(group * 16 + slot)) != 0;
    };
    TRuns r{0, 0, 0};
    while (used(r.p0))
        ++r.p0;
    r.p1 = r.p0;
    while (r.p1 < 16 && !used(r.p1))
        ++r.p1;
    r.p2 = r.p1;
    while (used(r.p2))
        ++r.p2;
    return r;
}

} // namespace

void DecorateTerrain(TMapData& map, const TDecorateOptions& options) {
    if (!map.HasMap())
        return;
    // This is indexed by group number, so entry 0 stays unused.
    std::array<TRuns, 9> runs{};
    for (int g = 1; g <= 8; ++g)
        runs[static_cast<std::size_t>(g)] = RunsOf(map, g);
    int left = 0, top = 0, right = map.Width() - 1, bottom = map.Height() - 1;
    if (options.Selection) {
        const auto& s = *options.Selection;
        left = std::max(left, std::min(s[0], s[2]));
        top = std::max(top, std::min(s[1], s[3]));
        right = std::min(right, std::max(s[0], s[2]));
        bottom = std::min(bottom, std::max(s[1], s[3]));
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
            std::uint16_t t = map.getMTXM(ux, uy);
            const int g = t >> 4, v = t & 0x0F;
            int share = 0;
            // Tree and rock cells pass with share 0, so the filler branch below is never taken for
            // them.
            if (g >= 1 && g <= 6 && options.Groups[static_cast<std::size_t>(g - 1)])
                share = options.Shares[static_cast<std::size_t>(g - 1)];
            else if (!((g == 7 && options.Tree) || (g == 8 && options.Rock)))
                continue;
            const TRuns& r = runs[static_cast<std::size_t>(g)];
            if (options.Modify == TDecorateOptions::TModify::Undecorated && v > r.p0)
                continue;
            if (options.Modify == TDecorateOptions::TModify::Decorated && v < r.p1)
                continue;
            // Cells whose slot lies past the filler run are left as they are, in every mode.
            if (v > r.p2)
                continue;
            if (TRandom::Below(100) < share) {
                // A group without a filler run keeps the cell's tile, but it is still written back
                // below.
                if (r.p1 < 16 && r.p1 < r.p2)
                    t = static_cast<std::uint16_t>((t & 0xFFF0) |
                                                   (r.p1 + TRandom::Below(r.p2 - r.p1)));
            } else {
                t = static_cast<std::uint16_t>((t & 0xFFF0) | TRandom::Below(r.p0));
            }
            map.setMTXM(ux, uy, t);
        }
    }
}

} // namespace tarnwick
