#pragma once

#include "demodata/Canvas.h"

namespace tarnwick::demo {

// Draws the one picture of a building type (or another unit without facings) in an era into
// the canvas, which has the type's cell size.
void DrawBuilding(TCanvas& canvas, int type, int era);

} // namespace tarnwick::demo
