#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::demo {

// Where each colour ramp lies in the demo palettes. Ramps run from dark (index 0) to light.
// The terrain ramps take each era's own colours; the unit ramps are the same in every era.
enum TRamp : int {
    rampGrey = 1,        // 1..11, 11 shades
    rampYellow = 12,     // 12..15, the last player's colours (light to dark)
    rampWaterLight = 16, // 8 shades each from here on
    rampWaterDark = 24,
    rampDirtLight = 32,
    rampDirtDark = 40,
    rampGrassLight = 48,
    rampGrassDark = 56,
    rampTree = 64,
    rampTrunk = 72, // 4 shades
    rampRock = 76,
    rampHumanWall = 84,
    rampOrcWall = 92,
    rampFoam = 100, // 4 shades
    rampSand = 104,
    rampSkin = 112, // 4 shades
    rampMetal = 116,
    rampWood = 120,
    rampGold = 124,
    rampRoof = 128, // 4 shades, era-dependent
    rampStone = 132,
    rampOrcStone = 136,
    rampOil = 140,
    rampFlowerRed = 144, // 4 single decoration colours each
    rampFlowerYellow = 148,
    rampFlowerBlue = 152,
    rampOrcSkin = 156,
    rampDarkGrey = 160, // 16 shades, 160..175
    rampFire = 176,     // 4 shades
    rampBone = 180,     // 4 shades
    rampMagic = 184,    // 4 shades
    rampPlayers = 208,  // 208..235: players 1 to 7, 4 shades each, light to dark
};

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 255;

// Player-coloured pixels of sprites use 208 (light) to 211 (dark).
inline constexpr std::uint8_t PlayerShade(int shade) {
    return static_cast<std::uint8_t>(208 + shade);
}

// The index of shade s of a ramp of n shades, clamped into the ramp.
std::uint8_t Shade(int ramp, int shade, int shades = 8);

// The era's palette: 256 red, green, blue triples, each 0..63.
std::vector<std::uint8_t> MakeEraPalette(int era);

} // namespace tarnwick::demo
