/*
 * Places tool windows the first time they are shown and only shows and raises them on later
 * showings. A window is placed either centred over an owner widget or beside a widget it should
 * hide as little of as it can. A dynamic property on each window records that it has been placed,
 * so a window the user has moved keeps its place. KeptOnScreen and BesidePlace both clamp a
 * rectangle into a screen's available area; BesidePlace tries four sides and keeps the one whose
 * clamped position overlaps the widget least.
 */
#include "editor/ui/ToolWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tarnwick {

namespace {
// Set to true on a window once it has been placed; while it is absent or false, the next showing
// counts as the first.
constexpr const char* kPlacedProperty = "tarnwickPlaced";
// The screen area the widget is on.
QRect Area(const QWidget* widget) {
    const QRect frame(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Falls back to the primary screen when no screen holds the widget's centre, and to the
    // widget's own frame when there is no screen at all.
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : frame;
}

} // namespace

QPoint KeptOnScreen(const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return frame.topLeft();
    const QRect area = screen->availableGeometry();
    // The inner min keeps the right edge inside the area, and the outer max keeps the left edge
    // inside it and wins when the frame is wider than the area. Example: area 0..1919, width 400
    // and left 1800 gives min(1800, 1520) = 1520.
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
    // -1 means no candidate has been scored yet; the strict < keeps the earlier candidate on a
    // tie.
    long least = -1;
    for (const QPoint& at : candidates) {
        const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width()));
        const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height()));
        const QRect covered = QRect(QPoint(x, y), size).intersected(keepClear);
        // The overlap in pixels, multiplied in long; an empty intersection counts as zero.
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
    // Read before the property is set, so only the very first call places the window.
    const bool first = !window->property(kPlacedProperty).toBool();
    if (first) {
        window->setProperty(kPlacedProperty, true);
        // The size it asks for, up to the whole screen (adjustSize would stop at two thirds).
        window->resize(
            window->size().expandedTo(window->sizeHint()).boundedTo(Area(keepClear).size()));
    }
    if (!window->isVisible())
        window->show();
    if (first) { // shown, so that its frame counts
        const QRect clear(keepClear->mapToGlobal(QPoint(0, 0)), keepClear->size());
        // frameGeometry is read after show so that the window decorations count in the overlap
        // test.
        window->move(BesidePlace(clear, window->frameGeometry().size(), Area(keepClear)));
    }
    window->raise();
}

void ShowToolWindow(QWidget* window, const QWidget* owner) {
    const bool first = !window->property(kPlacedProperty).toBool();
    if (first) {
        window->setProperty(kPlacedProperty, true);
        // WA_Resized is set once the window has been resized explicitly, so a size given earlier
        // is kept rather than replaced by the hint.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize(); // the size it will show with
        QRect frame(QPoint(0, 0), window->size());
        // The owner's geometry gives the centre; for a top-level owner such as the main window,
        // that is in screen coordinates.
        frame.moveCenter(owner->geometry().center());
        // The client size is used as the frame here, before show, so decorations are not part of
        // the clamp.
        window->move(KeptOnScreen(frame));
    }
    if (!window->isVisible())
        window->show();
    window->raise();
}

} // namespace tarnwick
