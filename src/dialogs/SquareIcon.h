#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace tarnwick {

// A picture fitted into a square of `side` pixels, centred on `ground`: made smaller keeping
// its shape when it does not fit, never larger. Disabled, it keeps its colours (a greyed text
// beside it says enough).
QIcon SquareIcon(const QImage& picture, int side, const QColor& ground);

} // namespace tarnwick
