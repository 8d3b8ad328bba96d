/*
 * Builds the 768-byte palette of an era: 256 colours, each as three 6-bit components. Terrain
 * colours come from the era's row of kEraColours, while unit, fire, bone and magic colours are the
 * same for every era and player ramps come from kPlayerRamps. TPaletteBuilder writes each colour
 * at a ramp's first index plus its shade. Shade turns a ramp and a shade into a palette index with
 * the shade clamped into the ramp, so callers can overshoot without reaching the next ramp.
 */
#include "demodata/DemoPalette.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::demo {

namespace {

struct TRgb {
    int r, g, b;
};

// The terrain colours of one era, as mid shades on a 0..255 scale.
struct TEraColours {
    TRgb waterLight, waterDark, dirtLight, dirtDark, grassLight, grassDark, tree, trunk, rock, sand,
        foam, roof;
};

// clang-format off
constexpr std::array<TEraColours, 4> kEraColours = {{
    // Forest: blue water, brown dirt, green grass and trees, grey rock.
    {{ 40, 100, 196}, { 22,  62, 150}, {164, 124,  74}, {118,  84,  50}, { 76, 150,  52},
     { 48, 112,  36}, { 34, 104,  38}, { 96,  64,  34}, {136, 128, 116}, {196, 170, 112},
     {224, 238, 255}, {156,  64,  42}},
    // Winter: dark sea, blue-grey ice, snow, snowy pines.
    {{ 46,  86, 168}, { 24,  48, 118}, {148, 176, 206}, {108, 136, 176}, {232, 238, 248},
     {196, 206, 226}, { 44,  88,  70}, { 86,  64,  44}, {112, 116, 132}, {176, 196, 214},
     {244, 250, 255}, {226, 232, 244}},
    // Wasteland: murky water, mud, dry cracked mud, dead trees, red rock.
    {{ 68, 112, 118}, { 40,  72,  84}, {128,  88,  58}, { 94,  64,  44}, {194, 154,  96},
     {162, 122,  74}, {112,  98,  58}, { 82,  56,  36}, {158,  92,  62}, {184, 146,  96},
     {206, 214, 204}, {176, 114,  52}},
    // Swamp: green water, dark mud, moss, swamp trees, dark rock.
    {{ 58, 112,  92}, { 34,  76,  62}, {102,  90,  60}, { 76,  66,  46}, {104, 124,  58},
     { 74,  96,  44}, { 42,  80,  48}, { 64,  48,  32}, { 96,  96,  86}, {136, 126,  84},
     {192, 212, 192}, { 92, 114,  62}},
}};

// Player colours, light to dark, as the game shows them: red, blue, green, violet, orange,
// black, white, then yellow at 12..15.
constexpr std::array<std::array<TRgb, 4>, 8> kPlayerRamps = {{
    {{{164,   0,   0}, {124,   0,   0}, { 92,   4,   0}, { 68,   4,   0}}},
    {{{ 12,  72, 204}, {  4,  40, 160}, {  0,  20, 116}, {  0,   4,  76}}},
    {{{ 44, 180, 148}, { 20, 132,  92}, {  4,  84,  44}, {  0,  40,  12}}},
    {{{152,  72, 176}, {116,  44, 132}, { 80,  24,  88}, { 44,   8,  44}}},
    {{{248, 140,  20}, {200,  96,  16}, {152,  60,  16}, {108,  32,  12}}},
    {{{ 40,  40,  60}, { 28,  28,  44}, { 20,  20,  32}, { 12,  12,  20}}},
    {{{224, 224, 224}, {152, 152, 180}, { 84,  84, 128}, { 36,  40,  76}}},
    {{{252, 252,  72}, {228, 204,  40}, {204, 160,  16}, {180, 116,   0}}},
}};
// clang-format on

// The unit colours, the same in every era.
constexpr TRgb kSkin{214, 170, 130};
constexpr TRgb kOrcSkin{98, 150, 60};
constexpr TRgb kMetal{170, 176, 186};
constexpr TRgb kWood{140, 96, 52};
constexpr TRgb kGold{236, 196, 60};
constexpr TRgb kStone{150, 146, 138};
constexpr TRgb kOrcStone{120, 80, 66};
constexpr TRgb kOil{40, 36, 44};
constexpr TRgb kFlowerRed{214, 52, 52};
constexpr TRgb kFlowerYellow{240, 220, 70};
constexpr TRgb kFlowerBlue{110, 120, 230};
constexpr TRgb kFire{250, 150, 40};
constexpr TRgb kBone{226, 220, 196};
constexpr TRgb kMagic{120, 220, 255};

class TPaletteBuilder {
public:
    // Starts as 256 black entries; any index that no ramp writes stays black.
    TPaletteBuilder() : bytes_(256 * 3, 0) {}

    void Set(int index, TRgb c) {
        bytes_[3 * index + 0] = To6Bit(c.r);
        bytes_[3 * index + 1] = To6Bit(c.g);
        bytes_[3 * index + 2] = To6Bit(c.b);
    }

    // n shades from 45 % to 135 % of the mid colour.
    void Ramp(int first, TRgb mid, int n) {
        for (int s = 0; s < n; ++s) {
            // For 8 shades f runs 0.45, about 0.58, and so on up to 1.35; for 4 shades it is 0.45,
            // 0.75, 1.05 and 1.35; a one-shade ramp keeps the mid colour.
            const double f = n == 1 ? 1.0 : 0.45 + 0.9 * s / (n - 1);
            Set(first + s, Scale(mid, f));
        }
    }

    // Moves the bytes out, so the builder holds nothing afterwards.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    // Clamps to 0..255 and divides by 4 into 0..63, so 255 becomes 63 and 130 becomes 32.
    static std::uint8_t To6Bit(int v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0, 255) / 4);
    }
    static TRgb Scale(TRgb c, double f) {
        // Above 1 the colour also moves toward white, so light shades stay saturated but bright.
        if (f <= 1.0)
            return {static_cast<int>(c.r * f), static_cast<int>(c.g * f),
                    static_cast<int>(c.b * f)};
        // Above 1 the excess is a blend toward 255: f = 1.35 moves each channel 35% of the way to
        // white, so 100 becomes 154.
        const double w = f - 1.0;
        return {static_cast<int>(c.r + (255 - c.r) * w), static_cast<int>(c.g + (255 - c.g) * w),
                static_cast<int>(c.b + (255 - c.b) * w)};
    }

    std::vector<std::uint8_t> bytes_;
};

} // namespace

// Adds the shade, clamped to 0..shades-1, to the ramp's first index: Shade(r, 9, 8) gives r + 7
// and any negative shade gives r.
std::uint8_t Shade(int ramp, int shade, int shades) {
    return static_cast<std::uint8_t>(ramp + std::clamp(shade, 0, shades - 1));
}

std::vector<std::uint8_t> MakeEraPalette(int era) {
    // Eras outside 0..3 are clamped, so they get the forest or the swamp colours.
    const TEraColours& c = kEraColours[static_cast<std::size_t>(std::clamp(era, 0, 3))];
    TPaletteBuilder p;
    // Eleven neutral greys from 20 to 240 in steps of 22.
    for (int s = 0; s < 11; ++s)
        p.Set(rampGrey + s, {20 + 22 * s, 20 + 22 * s, 20 + 22 * s});
    // The yellow ramp reuses the eighth player ramp.
    for (int s = 0; s < 4; ++s)
        p.Set(rampYellow + s, kPlayerRamps[7][s]);
    p.Ramp(rampWaterLight, c.waterLight, 8);
    p.Ramp(rampWaterDark, c.waterDark, 8);
    p.Ramp(rampDirtLight, c.dirtLight, 8);
    p.Ramp(rampDirtDark, c.dirtDark, 8);
    p.Ramp(rampGrassLight, c.grassLight, 8);
    p.Ramp(rampGrassDark, c.grassDark, 8);
    p.Ramp(rampTree, c.tree, 8);
    p.Ramp(rampTrunk, c.trunk, 4);
    p.Ramp(rampRock, c.rock, 8);
    p.Ramp(rampHumanWall, {150, 152, 160}, 8);
    p.Ramp(rampOrcWall, {128, 74, 50}, 8);
    p.Ramp(rampFoam, c.foam, 4);
    p.Ramp(rampSand, c.sand, 8);
    p.Ramp(rampSkin, kSkin, 4);
    p.Ramp(rampMetal, kMetal, 4);
    p.Ramp(rampWood, kWood, 4);
    p.Ramp(rampGold, kGold, 4);
    p.Ramp(rampRoof, c.roof, 4);
    p.Ramp(rampStone, kStone, 4);
    p.Ramp(rampOrcStone, kOrcStone, 4);
    p.Ramp(rampOil, kOil, 4);
    p.Ramp(rampFlowerRed, kFlowerRed, 4);
    p.Ramp(rampFlowerYellow, kFlowerYellow, 4);
    p.Ramp(rampFlowerBlue, kFlowerBlue, 4);
    p.Ramp(rampOrcSkin, kOrcSkin, 4);
    // Sixteen dark greys from 8 to 188 in steps of 12, with blue 2 higher.
    for (int s = 0; s < 16; ++s)
        p.Set(rampDarkGrey + s, {8 + 12 * s, 8 + 12 * s, 10 + 12 * s});
    p.Ramp(rampFire, kFire, 4);
    p.Ramp(rampBone, kBone, 4);
    p.Ramp(rampMagic, kMagic, 4);
    // Only the first seven player ramps go at rampPlayers, four entries each; yellow is already
    // set at rampYellow.
    for (int player = 0; player < 7; ++player)
        for (int s = 0; s < 4; ++s)
            p.Set(rampPlayers + 4 * player + s,
                  kPlayerRamps[static_cast<std::size_t>(player)][static_cast<std::size_t>(s)]);
    // Set last, so white holds at kWhite even if a ramp above wrote the same index.
    p.Set(kWhite, {255, 255, 255});
    return p.Take();
}

} // namespace tarnwick::demo
