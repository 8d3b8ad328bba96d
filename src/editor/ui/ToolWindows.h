#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tarnwick {

// Where a window frame of this geometry must go to lie on the screen that holds most of it
// (its top-left corner wins when the frame is larger than the screen).
QPoint KeptOnScreen(const QRect& frame);

// Shows a tool window of the main window: centred over `owner` on its first showing, where the
// user left it afterwards, always on the screen; then raises it.
void ShowToolWindow(QWidget* window, const QWidget* owner);

// Where a window of `size` goes so that it hides as little as it can of `keepClear` within the
// screen `area`: right of it, left, below or above, moved onto the screen; of those the one that
// covers the least (the first of them on a tie).
QPoint BesidePlace(const QRect& keepClear, const QSize& size, const QRect& area);

// The same as ShowToolWindow, but placed on its first showing beside `keepClear` (a widget whose
// picture the window's own content refers to, such as the map view under an overlay).
void ShowBesideWindow(QWidget* window, const QWidget* keepClear);

} // namespace tarnwick
