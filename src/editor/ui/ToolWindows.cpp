#include "editor/ui/ToolWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tarnwick {

namespace {
constexpr const char* kPlacedProperty = "tarnwickPlaced";
} // namespace

QPoint KeptOnScreen(const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return frame.topLeft();
    const QRect area = screen->availableGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void ShowToolWindow(QWidget* window, const QWidget* owner) {
    const bool first = !window->property(kPlacedProperty).toBool();
    if (first) {
        window->setProperty(kPlacedProperty, true);
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize(); // the size it will show with
        QRect frame(QPoint(0, 0), window->size());
        frame.moveCenter(owner->geometry().center());
        window->move(KeptOnScreen(frame));
    }
    if (!window->isVisible())
        window->show();
    window->raise();
}

} // namespace tarnwick
