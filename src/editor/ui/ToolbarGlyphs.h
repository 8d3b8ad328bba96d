#pragma once

#include <QImage>

namespace tarnwick {

// The toolbar's glyph strip of an era ("BUTTONS0" ... "BUTTONS3"): 400 x 15 pixels, the glyph
// of the button with tag t in the 15 x 15 cell at x = 16 t.
QImage ButtonStrip(int era);

} // namespace tarnwick
