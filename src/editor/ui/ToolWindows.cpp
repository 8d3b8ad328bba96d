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

QPoint BesidePlace(const QRect& keepClear, const QSize& size, const QRect& area) {
    const QPoint candidates[] = {
        {keepClear.right() + 1, keepClear.top()},
        {keepClear.left() - size.width(), keepClear.top()},
        {keepClear.left(), keepClear.bottom() + 1},
        {keepClear.left(), keepClear.top() - size.height()},
    };
    QPoint best;
    long least = -1;
    for (const QPoint& at : candidates) {
        const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width()));
        const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height()));
        const QRect covered = QRect(QPoint(x, y), size).intersected(keepClear);
        const long hidden =
            covered.isEmpty() ? 0L : static_cast<long>(covered.width()) * covered.height();
        if (least < 0 || hidden < least) {
            least = hidden;
            best = {x, y};
        }
    }
    return best;
}

void ShowBesideWindow(QWidget* window, const QWidget* keepClear) {
    if (!window->property(kPlacedProperty).toBool()) {
        window->setProperty(kPlacedProperty, true);
        const QRect clear(keepClear->mapToGlobal(QPoint(0, 0)), keepClear->size());
        const QScreen* screen = QGuiApplication::screenAt(clear.center());
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : clear;
        // The size it asks for, up to the whole screen (adjustSize would stop at two thirds).
        window->resize(window->size().expandedTo(window->sizeHint()).boundedTo(area.size()));
        window->move(BesidePlace(clear, window->frameGeometry().size(), area));
    }
    if (!window->isVisible())
        window->show();
    window->raise();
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
