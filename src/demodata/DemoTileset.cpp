/*
 * Builds one era's tileset from tile groups. DemoGroupLayout gives each group its eight terrain
 * codes, the kind of each of its 16 slots, and movement flags. MakeDemoTileset visits every group
 * with a used slot: TTilePainter paints each non-empty slot, and TTilePacker cuts the picture into
 * 8 x 8 mini-tiles, shares identical and mirrored ones, and returns a megatile index that goes
 * into the group's record. Group numbers map to kinds as follows: 0 is the void, 1..8 solid
 * terrain, 9..12 walls, and from 16 up the high nibble picks a boundary or wall block while the
 * low nibble picks a shape.
 */
#include "demodata/DemoTileset.h"
#include "gamedata/TerrainData.h"

#include "demodata/Canvas.h"
#include "demodata/DemoPalette.h"
#include "gamedata/TileMovement.h"
#include "platform/BinaryFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace tarnwick::demo {

namespace {

// Side of a mini-tile in pixels; each stored mini-tile takes 64 bytes.
constexpr int kMini = 8;

// The enum values also seed the hashes in BaseSeed, so reordering them changes every picture.
enum class TTerrain {
    WaterLight,
    WaterDark,
    DirtLight,
    DirtDark,
    GrassLight,
    GrassDark,
    Tree,
    Rock
};

// The solid groups 1..8: one terrain filling the cell, with its plain and filler variants. The
// runs cover every variant that real scenarios use (plain from slot 0, one empty slot, then the
// fillers), so that a real map opened with the demo data shows no cell without a picture.
struct TSolidGroup {
    // `code` fills all eight codes of the group. The slot runs follow the pattern plain, gap,
    // filler and must fit in 16 slots: light water uses 8 + 1 + 4 = 13, and grass uses 3 + 1 + 12,
    // which fills all 16.
    TTerrain terrain;
    std::uint8_t code;
    int plain, gap, filler;
};

// clang-format off
constexpr std::array<TSolidGroup, 8> kSolidGroups = {{
    {TTerrain::WaterLight, codeLightWater, 8, 1, 4},
    {TTerrain::WaterDark,  codeDarkWater,  4, 1, 3},
    {TTerrain::DirtLight,  codeLightDirt,  3, 1, 8},
    {TTerrain::DirtDark,   codeDarkDirt,   3, 1, 8},
    {TTerrain::GrassLight, codeLightGrass, 3, 1, 12},
    {TTerrain::GrassDark,  codeDarkGrass,  3, 1, 12},
    {TTerrain::Tree,       codeTree,       3, 1, 2},
    {TTerrain::Rock,       codeRock,       4, 1, 2},
}};

// Boundary blocks 1..7: a set corner-mask bit shows `set`, a clear bit `clear`.
struct TBoundaryBlock {
    // `plain` is the number of slots painted, starting at slot 0; boundary blocks have no gap and
    // no fillers.
    TTerrain set, clear;
    std::uint8_t setCode, clearCode;
    int plain;
};
constexpr std::array<TBoundaryBlock, 7> kBoundaryBlocks = {{
    {TTerrain::WaterDark,  TTerrain::WaterLight, codeDarkWater,  codeLightWater, 3},
    {TTerrain::WaterLight, TTerrain::DirtLight,  codeLightWater, codeLightDirt,  3},
    {TTerrain::DirtDark,   TTerrain::DirtLight,  codeDarkDirt,   codeLightDirt,  3},
    {TTerrain::Rock,       TTerrain::DirtLight,  codeRock,       codeLightDirt,  2},
    {TTerrain::DirtLight,  TTerrain::GrassLight, codeLightDirt,  codeLightGrass, 3},
    {TTerrain::GrassDark,  TTerrain::GrassLight, codeDarkGrass,  codeLightGrass, 3},
    {TTerrain::Tree,       TTerrain::GrassLight, codeTree,       codeLightGrass, 3},
}};
// clang-format on

// The two wall kinds: solid groups 9/10 (no connection) and 11/12 (all four), blocks 8/9.
struct TWallKind {
    // The wall kind's terrain code and the palette ramp its stones or logs are shaded from.
    std::uint8_t code;
    int ramp;
};
constexpr std::array<TWallKind, 2> kWallKinds = {{
    {codeHumanWall, rampHumanWall},
    {codeOrcWall, rampOrcWall},
}};

// Corner bits of boundary masks and side bits of wall masks.
enum : int { cornerNW = 1, cornerNE = 2, cornerSW = 4, cornerSE = 8 };
// The order S, E, N, W sets mask values: for example, mask 5 joins south and north.
enum : int { sideS = 1, sideE = 2, sideN = 4, sideW = 8 };

// Walls: two intact plain pictures, two empty slots, then pictures of destroyed wall.
constexpr std::array<TSlotKind, 16> kWallSlots = {TSlotKind::Plain,     TSlotKind::Plain,
                                                  TSlotKind::Empty,     TSlotKind::Empty,
                                                  TSlotKind::Destroyed, TSlotKind::Destroyed};

// Slots 0..plain-1 are Plain, slots plain+gap onward are Filler, and the rest keep the array's
// value-initialised kind. Worked case: 3, 1, 12 gives Plain in 0..2, slot 3 untouched and Filler
// in 4..15. Callers must keep plain + gap + filler within 16.
std::array<TSlotKind, 16> RunSlots(int plain, int gap, int filler) {
    std::array<TSlotKind, 16> slots{};
    for (int s = 0; s < plain; ++s)
        slots[static_cast<std::size_t>(s)] = TSlotKind::Plain;
    for (int s = 0; s < filler; ++s)
        slots[static_cast<std::size_t>(plain + gap + s)] = TSlotKind::Filler;
    return slots;
}

// Two codes per edge in the order left, top, right, bottom, each taken from the corner at that end
// of the edge. Worked case: mask 1 (NW only) puts `set` in codes 0 and 2 and `clear` in the other
// six.
std::array<std::uint8_t, 8> CornerCodes(int mask, std::uint8_t set, std::uint8_t clear) {
    auto at = [&](int corner) { return (mask & corner) ? set : clear; };
    // left (NW, SW), top (NW, NE), right (NE, SE), bottom (SW, SE)
    return {at(cornerNW), at(cornerSW), at(cornerNW), at(cornerNE),
            at(cornerNE), at(cornerSE), at(cornerSW), at(cornerSE)};
}

// Two codes per edge in the order W, N, E, S: the wall code on a connected side and light grass
// elsewhere.
std::array<std::uint8_t, 8> SideCodes(int mask, std::uint8_t wall) {
    auto at = [&](int side) {
        return (mask & side) ? wall : static_cast<std::uint8_t>(codeLightGrass);
    };
    return {at(sideW), at(sideW), at(sideN), at(sideN), at(sideE), at(sideE), at(sideS), at(sideS)};
}

TGroupLayout WallLayout(const TWallKind& kind, int mask) {
    TGroupLayout layout;
    layout.Code = SideCodes(mask, kind.code);
    layout.Slots = kWallSlots;
    return layout;
}

// Groups 13..15 and any high-nibble block other than 1..9 fall through to the all-zero layout.
// Shapes 14 and 15 are unused because they would make masks 15 and 0, which the solid groups
// already show. Worked case: group 0x35 gives block 3 and shape 5, so mask 6 (NE and SW), with
// dark dirt in those two corners.
TGroupLayout DemoGroupShape(int group) {
    TGroupLayout layout;
    if (group == 0) {
        // The void some scenarios hold as tile 0: a black picture, codes and flags all zero.
        layout.Slots[0] = TSlotKind::Plain;
        return layout;
    }
    if (group >= 1 && group <= 8) {
        const TSolidGroup& solid = kSolidGroups[static_cast<std::size_t>(group - 1)];
        layout.Code.fill(solid.code);
        layout.Slots = RunSlots(solid.plain, solid.gap, solid.filler);
        return layout;
    }
    if (group == 9 || group == 10)
        return WallLayout(kWallKinds[static_cast<std::size_t>(group - 9)], 0);
    if (group == 11 || group == 12)
        return WallLayout(kWallKinds[static_cast<std::size_t>(group - 11)], 15);
    const int block = group >> 4, shape = group & 15;
    if (block < 1 || block > 9 || shape > 13)
        return layout; // unused: all zero
    const int mask = shape + 1;
    if (block >= 8)
        return WallLayout(kWallKinds[static_cast<std::size_t>(block - 8)], mask);
    const TBoundaryBlock& b = kBoundaryBlocks[static_cast<std::size_t>(block - 1)];
    layout.Code = CornerCodes(mask, b.setCode, b.clearCode);
    layout.Slots = RunSlots(b.plain, 0, 0);
    return layout;
}

} // namespace

// A group counts as used once any slot is not Empty; unused groups keep a zero record.
bool TGroupLayout::Used() const {
    return std::any_of(Slots.begin(), Slots.end(),
                       [](TSlotKind k) { return k != TSlotKind::Empty; });
}

// Flags are looked up only for used groups, using the tile number of the group's slot 0 (group *
// 16).
TGroupLayout DemoGroupLayout(int group) {
    TGroupLayout layout = DemoGroupShape(group);
    if (layout.Used())
        layout.Flags = GameTileMovement(static_cast<std::uint16_t>(group << 4));
    return layout;
}

namespace {

// This is 0 along every tile edge and 1 at the centre, so noise multiplied by it changes only the
// inside of a tile and leaves the edges equal between variants.
double Window(double x, double y) {
    return std::sin(std::numbers::pi * x / kTileSize) * std::sin(std::numbers::pi * y / kTileSize);
}

// Smoothstep over 0..1: 0 goes to 0, 0.5 to 0.5, 1 to 1, with zero slope at both ends, so boundary
// blends flatten at tile corners.
double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The last return covers values outside the enum.
int RampOf(TTerrain t) {
    switch (t) {
    case TTerrain::WaterLight:
        return rampWaterLight;
    case TTerrain::WaterDark:
        return rampWaterDark;
    case TTerrain::DirtLight:
        return rampDirtLight;
    case TTerrain::DirtDark:
        return rampDirtDark;
    case TTerrain::GrassLight:
        return rampGrassLight;
    case TTerrain::GrassDark:
        return rampGrassDark;
    case TTerrain::Tree:
        return rampTree;
    case TTerrain::Rock:
        return rampRock;
    }
    return rampGrey;
}

// Draws the pictures of one era. Textures repeat every 32 pixels, so neighbouring tiles join
// without seams; what differs between variants fades out toward the tile edges.
class TTilePainter {
public:
    // One painter serves one era; every seed includes the era, so the same group and slot paint
    // differently in each era.
    explicit TTilePainter(int era) : era_(era) {}

    TCanvas Paint(int group, int slot, TSlotKind kind) const;

private:
    // The base seed depends only on era and terrain, so the large-scale texture is the same in
    // every tile of that terrain. VariantSeed adds group and slot for what may differ between
    // pictures.
    std::uint32_t BaseSeed(TTerrain t) const {
        return Hash(static_cast<std::uint32_t>(era_), static_cast<std::uint32_t>(t), 101);
    }
    std::uint32_t VariantSeed(int group, int slot) const {
        return Hash(static_cast<std::uint32_t>(era_), static_cast<std::uint32_t>(group),
                    static_cast<std::uint32_t>(slot), 202);
    }

    std::uint8_t TerrainPixel(TTerrain t, double x, double y, std::uint32_t variant) const;
    std::uint8_t Grass(TTerrain t, double x, double y, std::uint32_t variant) const;
    std::uint8_t Dirt(TTerrain t, double x, double y, std::uint32_t variant) const;
    std::uint8_t Water(TTerrain t, double x, double y, std::uint32_t variant) const;
    std::uint8_t Tree(double x, double y, std::uint32_t variant) const;
    std::uint8_t Rock(double x, double y, std::uint32_t variant) const;

    TCanvas Solid(TTerrain t, std::uint32_t variant) const;
    void Decorate(TCanvas& canvas, TTerrain t, int fillerIndex, std::uint32_t variant) const;
    TCanvas Boundary(int block, int mask, std::uint32_t variant) const;
    TCanvas Wall(const TWallKind& kind, int mask, TSlotKind slotKind, std::uint32_t variant) const;

    int era_;
};

std::uint8_t TTilePainter::TerrainPixel(TTerrain t, double x, double y,
                                        std::uint32_t variant) const {
    switch (t) {
    case TTerrain::WaterLight:
    case TTerrain::WaterDark:
        return Water(t, x, y, variant);
    case TTerrain::DirtLight:
    case TTerrain::DirtDark:
        return Dirt(t, x, y, variant);
    case TTerrain::GrassLight:
    case TTerrain::GrassDark:
        return Grass(t, x, y, variant);
    case TTerrain::Tree:
        return Tree(x, y, variant);
    case TTerrain::Rock:
        return Rock(x, y, variant);
    }
    return kBlack;
}

// The three weights sum to 1.0. Worked case: n = 0.5 gives round(1.2 + 2.5) = 4. About 4% of
// pixels are raised by 2 shades and 4% lowered by 2, and Shade clamps the result into the ramp.
std::uint8_t TTilePainter::Grass(TTerrain t, double x, double y, std::uint32_t variant) const {
    // Fine noise carries the variation, so that a field of grass shows no tile grid; the finest
    // part differs between variants and is too fine for a seam to show.
    const std::uint32_t base = BaseSeed(t);
    const double n = 0.3 * PeriodicNoise(x, y, 8, base) + 0.3 * PeriodicNoise(x, y, 4, base + 1) +
                     0.4 * PeriodicNoise(x, y, 2, variant);
    int shade = static_cast<int>(std::lround(1.2 + n * 5.0));
    const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
    const double speck = HashUnit(px, py, variant, 11);
    if (speck < 0.04)
        shade += 2;
    else if (speck > 0.96)
        shade -= 2;
    return Shade(RampOf(t), shade);
}

// A pebble is a pixel whose hash falls under 0.03; it gets shade 6, and the pixel directly below
// it gets shade 1 as its shadow.
std::uint8_t TTilePainter::Dirt(TTerrain t, double x, double y, std::uint32_t variant) const {
    const std::uint32_t base = BaseSeed(t);
    const double n = 0.35 * PeriodicNoise(x, y, 16, base) +
                     0.25 * PeriodicNoise(x, y, 4, base + 1) +
                     0.4 * PeriodicNoise(x, y, 2, variant);
    int shade = static_cast<int>(std::lround(1.2 + n * 5.0));
    const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
    // Pebbles: a light pixel with its shadow below.
    if (HashUnit(px, py, variant, 13) < 0.03)
        shade = 6;
    else if (HashUnit(px, py - 1, variant, 13) < 0.03)
        shade = 1;
    return Shade(RampOf(t), shade);
}

// Worked case: n = 0.5 gives round(3.5) = 4, since lround rounds halves away from zero. A pixel
// near the start of a crest period (fraction below 0.12) with a strong streak is lit by 2 shades;
// one near its end is darkened by 1. The variant terms are scaled by Window, so tile edges match.
std::uint8_t TTilePainter::Water(TTerrain t, double x, double y, std::uint32_t variant) const {
    const std::uint32_t base = BaseSeed(t);
    const double w = Window(x, y);
    const double n = 0.65 * PeriodicNoise(x, y, 16, base) +
                     0.35 * PeriodicNoise(x, y, 8, base + 1) +
                     0.3 * w * (PeriodicNoise(x, y, 8, variant) - 0.5);
    int shade = static_cast<int>(std::lround(2.0 + n * 3.0));
    // Waves: thin horizontal crests that wander with the noise.
    const double phase = y / 8.0 + 0.6 * PeriodicNoise(x, y, 8, base + 2);
    const double crest = phase - std::floor(phase);
    const double streak =
        PeriodicNoise(x, y, 4, base + 3) + 0.5 * w * (PeriodicNoise(x, y, 4, variant + 3) - 0.5);
    if (crest < 0.12 && streak > 0.58)
        shade += 2;
    else if (crest > 0.88 && streak > 0.6)
        shade -= 1;
    return Shade(RampOf(t), shade);
}

std::uint8_t TTilePainter::Tree(double x, double y, std::uint32_t variant) const {
    const std::uint32_t base = BaseSeed(TTerrain::Tree);
    const bool dead = era_ == 2;
    // Crowns on two interleaved 16-pixel grids; the front-most (lowest) covering crown wins.
    double bestCy = -1e9, shadeValue = 0, crownY = 0;
    bool covered = false;
    for (int layer = 0; layer < 2; ++layer) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const auto ui = static_cast<std::uint32_t>(i), uj = static_cast<std::uint32_t>(j);
                const double offset = layer == 0 ? 8.0 : 16.0;
                const double cx0 =
                    16 * i + offset +
                    5 * (HashUnit(ui, uj, base, static_cast<std::uint32_t>(layer)) - 0.5);
                const double cy0 =
                    16 * j + offset +
                    5 * (HashUnit(ui, uj, base + 1, static_cast<std::uint32_t>(layer)) - 0.5);
                const double r =
                    (dead ? 6.5 : 9.5) +
                    2.5 * HashUnit(ui, uj, base + 2, static_cast<std::uint32_t>(layer));
                for (int wy = -1; wy <= 1; ++wy) {
                    for (int wx = -1; wx <= 1; ++wx) {
                        const double cx = cx0 + 32 * wx, cy = cy0 + 32 * wy;
                        const double dx = (x - cx) / r, dy = (y - cy) / r;
                        const double d2 = dx * dx + dy * dy;
                        if (d2 > 1.0 || cy <= bestCy)
                            continue;
                        bestCy = cy;
                        covered = true;
                        crownY = dy;
                        // Pixels toward the upper left of a crown (dx + dy negative) get a higher
                        // value, so light falls from the upper left, and the value fades toward
                        // the rim as d2 grows.
                        shadeValue = 0.6 - 0.45 * (dx + dy) * 0.7071 - 0.3 * d2;
                    }
                }
            }
        }
    }
    const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
    if (!covered)
        return dead ? Shade(rampDirtDark, 2) : Shade(rampTree, 0);
    const double speck = HashUnit(px, py, variant, 17) - 0.5;
    // Snow lies as a cap on the top of each crown, so that a snowy forest reads as trees.
    if (era_ == 1 && crownY + 0.15 * speck < -0.6)
        return Shade(rampFoam, shadeValue > 0.7 ? 3 : 2, 4);
    if (dead && HashUnit(px, py, base, 19) < 0.25)
        return Shade(rampTrunk, 1 + static_cast<int>(shadeValue * 3), 4);
    return Shade(rampTree, static_cast<int>(std::lround(1 + shadeValue * 6 + 0.9 * speck)));
}

// Cellular pattern: one feature point per 8-pixel cell. Cell indices are taken mod 4 for hashing,
// so the points repeat every 32 pixels, while the unwrapped index places them. Pixels where the
// nearest and second-nearest points are nearly equidistant (difference under 1.1) lie on a crack;
// others are lit from the upper left and darken with the square of the distance.
std::uint8_t TTilePainter::Rock(double x, double y, std::uint32_t variant) const {
    const std::uint32_t base = BaseSeed(TTerrain::Rock);
    // Boulders around one point per 8-pixel cell: nearest and second-nearest distances.
    double d1 = 1e9, d2 = 1e9, vx = 0, vy = 0;
    const int ci = static_cast<int>(x) / 8, cj = static_cast<int>(y) / 8;
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            const auto wi = static_cast<std::uint32_t>((i + 4) % 4),
                       wj = static_cast<std::uint32_t>((j + 4) % 4);
            const double fx = 8 * i + 1.5 + 5 * HashUnit(wi, wj, base);
            const double fy = 8 * j + 1.5 + 5 * HashUnit(wi, wj, base + 1);
            const double d = std::hypot(x - fx, y - fy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                vx = x - fx;
                vy = y - fy;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    const auto px = static_cast<std::uint32_t>(x), py = static_cast<std::uint32_t>(y);
    if (d2 - d1 < 1.1)
        return Shade(rampRock, 0); // cracks between boulders
    const double light = 0.6 - 0.09 * (vx + vy) - 0.012 * d1 * d1;
    const double speck = 0.9 * (HashUnit(px, py, variant, 23) - 0.5);
    return Shade(rampRock, static_cast<int>(std::lround(1 + light * 6 + speck)));
}

// Pixels are sampled at their centres (x + 0.5), which is also where Boundary and Wall sample.
TCanvas TTilePainter::Solid(TTerrain t, std::uint32_t variant) const {
    TCanvas canvas(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
            canvas.Set(x, y, TerrainPixel(t, x + 0.5, y + 0.5, variant));
    return canvas;
}

// Decorations of filler variants: flowers and stones on grass, stones and cracks on dirt,
// ripples and rocks in water, coloured dots on trees, crystals and moss on rock.
void TTilePainter::Decorate(TCanvas& canvas, TTerrain t, int fillerIndex,
                            std::uint32_t variant) const {
    const int count = 3 + static_cast<int>(Hash(variant, 1) % 3);
    for (int k = 0; k < count; ++k) {
        const auto uk = static_cast<std::uint32_t>(k);
        const double cx = 5 + 22 * HashUnit(variant, uk, 2);
        const double cy = 5 + 22 * HashUnit(variant, uk, 3);
        switch (t) {
        case TTerrain::GrassLight:
        case TTerrain::GrassDark: {
            if (era_ != 0 && era_ != 3 && fillerIndex != 3) {
                // No flowers in snow or dry mud: stones and shrubs instead.
                canvas.FillEllipse(cx, cy + 1, 2.2, 1.4, Shade(rampRock, 1));
                canvas.FillEllipse(cx - 0.4, cy, 1.8, 1.2, Shade(rampRock, 5));
                break;
            }
            static constexpr std::array<int, 4> kPetals = {rampFlowerRed, rampFlowerYellow,
                                                           rampRock, rampFlowerBlue};
            const int petals = kPetals[static_cast<std::size_t>(fillerIndex % 4)];
            if (petals == rampRock) {
                canvas.FillEllipse(cx, cy + 1, 2.4, 1.5, Shade(rampRock, 1));
                canvas.FillEllipse(cx - 0.5, cy, 2.0, 1.3, Shade(rampRock, 5));
                break;
            }
            const auto px = static_cast<int>(cx), py = static_cast<int>(cy);
            canvas.Set(px - 1, py, Shade(petals, 2, 4));
            canvas.Set(px + 1, py, Shade(petals, 2, 4));
            canvas.Set(px, py - 1, Shade(petals, 3, 4));
            canvas.Set(px, py + 1, Shade(petals, 1, 4));
            canvas.Set(px, py, Shade(rampFlowerYellow, 3, 4));
            break;
        }
        case TTerrain::DirtLight:
        case TTerrain::DirtDark:
            if (fillerIndex == 2) {
                const double angle = 6.28 * HashUnit(variant, uk, 4);
                canvas.Line(cx, cy, cx + 6 * std::cos(angle), cy + 6 * std::sin(angle), 1.0,
                            Shade(RampOf(t), 0));
            } else {
                canvas.FillEllipse(cx + 0.5, cy + 1, 2.8, 1.8, Shade(RampOf(t), 0));
                canvas.FillEllipse(cx, cy, 2.5, 1.7, Shade(rampRock, 4 + fillerIndex % 2));
            }
            break;
        case TTerrain::WaterLight:
        case TTerrain::WaterDark:
            if (fillerIndex == 1 && k == 0) {
                canvas.FillEllipse(cx, cy + 1, 3.5, 2.2, Shade(rampFoam, 2, 4));
                canvas.FillEllipse(cx, cy, 3.0, 2.0, Shade(rampRock, 4));
            } else {
                canvas.Paint(
                    cx - 5, cy - 4, cx + 5, cy + 4,
                    [&](double x, double y) {
                        const double d = std::hypot((x - cx) / 3.5, (y - cy) / 2.0);
                        return d > 0.75 && d < 1.05;
                    },
                    [&](double, double) { return Shade(rampFoam, 1, 4); });
            }
            break;
        case TTerrain::Tree:
            canvas.FillEllipse(cx, cy, 1.0, 1.0,
                               fillerIndex == 0 ? Shade(rampFlowerRed, 2, 4)
                                                : Shade(rampFoam, 3, 4));
            break;
        case TTerrain::Rock:
            canvas.FillEllipse(cx, cy, 1.2, 1.6,
                               fillerIndex == 0 ? Shade(rampMagic, 2, 4) : Shade(rampGrassDark, 3));
            break;
        }
    }
}

// `block` must be 1..7 because it indexes kBoundaryBlocks. The pair seed depends only on era and
// block, so the ragged edge matches in every tile of the block.
TCanvas TTilePainter::Boundary(int block, int mask, std::uint32_t variant) const {
    const TBoundaryBlock& b = kBoundaryBlocks[static_cast<std::size_t>(block - 1)];
    const double nw = (mask & cornerNW) ? 1 : 0, ne = (mask & cornerNE) ? 1 : 0;
    const double sw = (mask & cornerSW) ? 1 : 0, se = (mask & cornerSE) ? 1 : 0;
    const std::uint32_t pairSeed =
        Hash(static_cast<std::uint32_t>(era_), static_cast<std::uint32_t>(block), 303);
    // Rock (block 4) and trees (block 7) get a more ragged border than the other blocks.
    const double amplitude = (block == 7 || block == 4) ? 0.42 : 0.3;
    // The share of the set terrain at a point: corner values blended over the cell, made
    // ragged by noise that is the same on both sides of every tile edge.
    auto field = [&](double x, double y) {
        const double u = Smooth(x / kTileSize), v = Smooth(y / kTileSize);
        const double top = nw * (1 - u) + ne * u, bottom = sw * (1 - u) + se * u;
        return top * (1 - v) + bottom * v + amplitude * (PeriodicNoise(x, y, 8, pairSeed) - 0.5) +
               0.25 * Window(x, y) * (PeriodicNoise(x, y, 4, variant) - 0.5);
    };
    TCanvas canvas(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double f = field(px, py);
            const double gx = field(px + 0.5, py) - field(px - 0.5, py);
            const double gy = field(px, py + 0.5) - field(px, py - 0.5);
            // Signed distance in pixels to the border between the terrains, positive inside `set`.
            const double d = (f - 0.5) / std::max(std::hypot(gx, gy), 0.02);
            const bool inSet = f > 0.5;
            std::uint8_t index = TerrainPixel(inSet ? b.set : b.clear, px, py, variant);
            const bool checker = ((x + y) & 1) != 0;
            switch (block) {
            case 1: // dark into light water
            case 3: // dark into light dirt
            case 6: // dark into light grass
                // Within 1.3 pixels of the border, every other pixel takes the other terrain,
                // dithering the two together.
                if (std::abs(d) < 1.3 && checker)
                    index = TerrainPixel(inSet ? b.clear : b.set, px, py, variant);
                break;
            case 2: // coast: foam on the water, wet sand then dry sand on the land
                if (d > 0 && d < 1.6)
                    index = Shade(rampFoam,
                                  HashUnit(static_cast<std::uint32_t>(x),
                                           static_cast<std::uint32_t>(y), variant) < 0.5
                                      ? 2
                                      : 3,
                                  4);
                else if (d <= 0 && d > -1.5)
                    index = Shade(rampSand, 2);
                else if (d <= -1.5 && d > -3.8)
                    index = Shade(rampSand,
                                  4 + static_cast<int>(2 * PeriodicNoise(px, py, 4, pairSeed + 1)));
                break;
            case 4: // rock: dark outline, shadow on the dirt
                if (d > 0 && d < 1.2)
                    index = Shade(rampRock, 1);
                else if (d <= 0 && d > -2.2)
                    index = Shade(rampDirtLight, 1);
                break;
            case 5: // dirt into grass: the grass edge is darker
                if (d <= 0 && d > -1.5)
                    index = Shade(rampGrassLight, 1);
                else if (d > 0 && d < 1.0)
                    index = Shade(rampDirtLight, 2);
                break;
            case 7: // trees: dark rim and a shadow on the grass
                if (d > 0 && d < 1.0)
                    index = Shade(rampTree, 0);
                else if (d <= 0 && d > -2.5)
                    index = Shade(rampGrassDark, 1);
                break;
            default:
                break;
            }
            canvas.Set(x, y, index);
        }
    }
    return canvas;
}

// Walls stand on light grass. Destroyed slots ignore the mask and draw 7 to 10 scattered stones on
// a dirt patch. The body is a post covering x 7..24 and y 5..26, stretched to the tile edge on
// each connected side, so neighbouring wall tiles join. The shadow falls 2 pixels right and down,
// the front face is where the body ends within 5 pixels below, upper and left edges are lit, and
// the right edge is darkened.
TCanvas TTilePainter::Wall(const TWallKind& kind, int mask, TSlotKind slotKind,
                           std::uint32_t variant) const {
    TCanvas canvas = Solid(TTerrain::GrassLight, variant);
    // The wall body: a post in the middle and an arm toward every connected side.
    auto inBody = [&](double x, double y) {
        const bool postX = x >= 7 && x < 25, postY = y >= 5 && y < 27;
        if (postX && postY)
            return true;
        if ((mask & sideN) && postX && y < 16)
            return true;
        if ((mask & sideS) && postX && y >= 16)
            return true;
        if ((mask & sideW) && postY && x < 16)
            return true;
        if ((mask & sideE) && postY && x >= 16)
            return true;
        return false;
    };
    const bool human = kind.code == codeHumanWall;
    if (slotKind == TSlotKind::Destroyed) {
        canvas.FillEllipse(16, 16, 11, 9, Shade(rampDirtDark, 1));
        const int stones = 7 + static_cast<int>(Hash(variant, 5) % 4);
        for (int k = 0; k < stones; ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            const double cx = 8 + 16 * HashUnit(variant, uk, 6),
                         cy = 8 + 16 * HashUnit(variant, uk, 7);
            const double r = 1.5 + 1.8 * HashUnit(variant, uk, 8);
            canvas.FillEllipse(cx + 0.6, cy + 0.8, r, r * 0.8, Shade(kind.ramp, 0));
            canvas.FillEllipse(cx, cy, r, r * 0.75,
                               Shade(kind.ramp, 3 + static_cast<int>(Hash(variant, uk) % 3)));
        }
        return canvas;
    }
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!inBody(px, py)) {
                // Shadow to the lower right of the wall.
                if (inBody(px - 2, py - 2))
                    canvas.Set(x, y, Shade(rampGrassDark, 1));
                continue;
            }
            // The front face shows where the body ends within a few pixels below.
            const bool front = !inBody(px, py + 5);
            const double noise = PeriodicNoise(px, py, 4, variant) - 0.5;
            int shade;
            if (human) {
                // Stone blocks of 8 x 4 with mortar, rows offset by half a block.
                const int row = y / 4;
                const bool mortar = (y % 4 == 3) || ((x + (row % 2) * 4) % 8 == 7);
                shade = front ? 2 : (mortar ? 2 : 5);
                if (!mortar)
                    shade += static_cast<int>(std::lround(noise * 2));
            } else {
                // Logs standing side by side, sharpened at the top.
                const bool gap = x % 4 == 3;
                shade = front ? 1 : (gap ? 1 : 4);
                if (!gap)
                    shade += static_cast<int>(std::lround(noise * 2 + ((x % 4 == 0) ? 1 : 0)));
            }
            if (!inBody(px, py - 1) || !inBody(px - 1, py))
                shade += 1; // lit upper and left edges
            if (!inBody(px + 1, py))
                shade = std::min(shade, 1);
            canvas.Set(x, y, Shade(kind.ramp, shade));
        }
    }
    return canvas;
}

// Only called for non-Empty slots of used groups. A filler's index counts from the first filler:
// grass slot 4 is filler 0. For groups 9..12, (group - 9) % 2 picks human for 9 and 11 and orc for
// 10 and 12, and groups 11 and 12 connect on all four sides. Block and mask are split as in
// DemoGroupShape.
TCanvas TTilePainter::Paint(int group, int slot, TSlotKind kind) const {
    if (group == 0)
        return TCanvas(kTileSize, kTileSize); // black
    const std::uint32_t variant = VariantSeed(group, slot);
    if (group >= 1 && group <= 8) {
        const TSolidGroup& solid = kSolidGroups[static_cast<std::size_t>(group - 1)];
        TCanvas canvas = Solid(solid.terrain, variant);
        if (kind == TSlotKind::Filler)
            Decorate(canvas, solid.terrain, slot - solid.plain - solid.gap, variant);
        return canvas;
    }
    if (group >= 9 && group <= 12)
        return Wall(kWallKinds[static_cast<std::size_t>((group - 9) % 2)], group >= 11 ? 15 : 0,
                    kind, variant);
    const int block = group >> 4, mask = (group & 15) + 1;
    if (block >= 8)
        return Wall(kWallKinds[static_cast<std::size_t>(block - 8)], mask, kind, variant);
    return Boundary(block, mask, variant);
}

// Splits pictures into 8 x 8 mini-tiles, sharing identical and mirrored ones, and collects the
// megatiles. Megatile 0 and mini-tile 0 stay blank: megatile 0 means "no picture".
class TTilePacker {
public:
    // Mini-tile 0 (64 zero bytes) and megatile 0 (32 zero bytes, all pointing to mini-tile 0
    // unflipped) are written first but never entered in the maps, so no painted picture gets index
    // 0, not even a black one.
    TTilePacker() : mmt_(kMini * kMini, 0), mmi_(32, 0) {}

    // The 32-pixel picture is read as 4 rows of 4 mini-tiles, i = row and j = column, each stored
    // as a u16 reference. A megatile whose 16 references match an earlier one reuses that index.
    std::uint16_t AddMegatile(const TCanvas& tile) {
        TMegatile refs{};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                PutU16(&refs[static_cast<std::size_t>(8 * i + 2 * j)],
                       MiniReference(tile, 8 * j, 8 * i));
        }
        auto found = megatiles_.find(refs);
        if (found != megatiles_.end())
            return found->second;
        const auto index = static_cast<std::uint16_t>(mmi_.size() / 32);
        mmi_.insert(mmi_.end(), refs.begin(), refs.end());
        megatiles_.emplace(refs, index);
        return index;
    }

    std::vector<std::uint8_t> TakeMMI() { return std::move(mmi_); }
    std::vector<std::uint8_t> TakeMMT() { return std::move(mmt_); }

private:
    using TMini = std::array<std::uint8_t, kMini * kMini>;
    using TMegatile = std::array<std::uint8_t, 32>;

    // Bit 0 of `flips` reverses the rows (top to bottom) and bit 1 reverses the columns. Each flip
    // undoes itself, so Flipped(stored, f) equal to `mini` means `mini` flipped by f equals
    // `stored`.
    static TMini Flipped(const TMini& m, int flips) {
        TMini out{};
        for (int k = 0; k < kMini; ++k) {
            for (int l = 0; l < kMini; ++l) {
                const int sk = (flips & 1) ? 7 - k : k;
                const int sl = (flips & 2) ? 7 - l : l;
                out[static_cast<std::size_t>(k * kMini + l)] =
                    m[static_cast<std::size_t>(sk * kMini + sl)];
            }
        }
        return out;
    }

    // A reference is the mini-tile index shifted left by 2, with the flip bits in the low two.
    // Worked case: mini-tile 5 drawn with flips 2 gives 22. Flips 0 are tried first, so an exact
    // match wins over a mirrored one.
    std::uint16_t MiniReference(const TCanvas& tile, int left, int top) {
        TMini mini{};
        for (int k = 0; k < kMini; ++k)
            for (int l = 0; l < kMini; ++l)
                mini[static_cast<std::size_t>(k * kMini + l)] = tile.At(left + l, top + k);
        // A stored mini-tile drawn with flips f shows Flipped(stored, f).
        for (int flips = 0; flips < 4; ++flips) {
            auto found = minis_.find(Flipped(mini, flips));
            if (found != minis_.end())
                return static_cast<std::uint16_t>((found->second << 2) | flips);
        }
        const auto index = static_cast<std::uint16_t>(mmt_.size() / (kMini * kMini));
        mmt_.insert(mmt_.end(), mini.begin(), mini.end());
        minis_.emplace(mini, index);
        return static_cast<std::uint16_t>(index << 2);
    }

    std::vector<std::uint8_t> mmt_;
    std::vector<std::uint8_t> mmi_;
    std::map<TMini, std::uint16_t> minis_;
    std::map<TMegatile, std::uint16_t> megatiles_;
};

} // namespace

// tmi starts zeroed, so unused groups and Empty slots stay 0, which is the blank megatile. A
// record holds 16 u16 megatile indices at bytes 0..31, the eight codes at 32..39 and the flags at
// 40.
TDemoTileset MakeDemoTileset(int era) {
    TTilePainter painter(era);
    TTilePacker packer;
    std::vector<std::uint8_t> tmi(kTileGroupCount * kTileGroupRecordSize, 0);
    for (int group = 0; group < kTileGroupCount; ++group) {
        const TGroupLayout layout = DemoGroupLayout(group);
        if (!layout.Used())
            continue;
        std::uint8_t* record = &tmi[static_cast<std::size_t>(group * kTileGroupRecordSize)];
        for (int slot = 0; slot < 16; ++slot) {
            const TSlotKind kind = layout.Slots[static_cast<std::size_t>(slot)];
            if (kind == TSlotKind::Empty)
                continue;
            // Megatiles and mini-tiles are numbered in the order groups and slots are visited, so
            // changing the loop order renumbers the output.
            PutU16(record + 2 * slot, packer.AddMegatile(painter.Paint(group, slot, kind)));
        }
        std::copy(layout.Code.begin(), layout.Code.end(), record + 32);
        PutU16(record + 40, layout.Flags);
    }
    return {MakeEraPalette(era), packer.TakeMMI(), packer.TakeMMT(), std::move(tmi)};
}

} // namespace tarnwick::demo
