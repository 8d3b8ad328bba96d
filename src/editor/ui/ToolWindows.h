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

} // namespace tarnwick
