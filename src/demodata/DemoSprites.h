#pragma once

#include "demodata/Canvas.h"

#include <cstdint>
#include <vector>

namespace tarnwick::demo {

// Which unit types have pictures, and whether their pictures differ between eras.
bool UnitHasGraphics(int type);
bool UnitGraphicsPerEra(int type);

// Facings stored for a type: five for mobile units (north, north-east, east, south-east,
// south), one for everything else.
int StoredFacings(int type);

// The standing pictures of a unit type in an era, one canvas per stored facing, all of the
// same cell size. Player-coloured pixels use palette indices 208..211.
std::vector<TCanvas> DrawUnitFrames(int type, int era);

// One row of a frame as control bytes: runs of literal pixels, fills of one colour and skips
// over transparent pixels, covering exactly `width` pixels.
std::vector<std::uint8_t> EncodeSpriteRow(const std::uint8_t* pixels, int width);

// A graphics entry: cell size, a header per frame (offsets and size of the frame's opaque
// bounds, offset of its data) and the row-encoded frames.
std::vector<std::uint8_t> EncodeSpriteEntry(const std::vector<TCanvas>& frames);

} // namespace tarnwick::demo
