/*
 * Paints the map panel from the renderer and passes mouse and wheel events to callbacks, in pixels
 * counted from the map's origin. Scrolling changes an offset and lets Qt shift the shown pixels,
 * so painting covers only the invalid region. A map smaller than the widget is centred with black
 * around it, and the Overlay callback draws last, clipped to the map.
 */
#include "editor/ui/MapView.h"

#include "editor/ui/MapPainter.h"
#include "editor/ViewZoom.h"
#include "gamedata/TerrainData.h"
#include "scenario/MapData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>

namespace tarnwick {

TMapView::TMapView(QWidget* parent) : QWidget(parent) {
    // Nothing is erased before painting, so paintEvent must cover every invalid pixel itself,
    // which is why the area off the map is filled black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void TMapView::ScrollTo(int x, int y) {
    // QWidget::scroll moves the shown pixels by the difference and repaints only the uncovered
    // strips; from offset 100 to 132, dx is -32 and the content shifts 32 pixels left.
    const int dx = offsetX_ - x, dy = offsetY_ - y;
    if (dx == 0 && dy == 0)
        return;
    offsetX_ = x;
    offsetY_ = y;
    scroll(dx, dy);
}

QPoint TMapView::Origin() const {
    if (map_ == nullptr || !map_->HasMap())
        return {};
    const int width = MapToView(map_->Width() * kTileSize, zoomShift_);
    const int height = MapToView(map_->Height() * kTileSize, zoomShift_);
    // Half the spare space, clamped at 0, so a map larger than the view starts at the corner.
    return {std::max(0, (this->width() - width) / 2), std::max(0, (this->height() - height) / 2)};
}

void TMapView::SetZoomShift(int shift) {
    zoomShift_ = shift;
    update();
}

void TMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (map_ == nullptr || !map_->HasMap()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Only what is invalid is drawn; units reaching into it are drawn again with it. Around a
    // map smaller than the view lies black.
    const QPoint origin = Origin();
    const QRect mapRect(origin.x() - offsetX_, origin.y() - offsetY_,
                        MapToView(map_->Width() * kTileSize, zoomShift_),
                        MapToView(map_->Height() * kTileSize, zoomShift_));
    for (const QRect& rect : event->region()) {
        if (!mapRect.contains(rect))
            painter.fillRect(rect, Qt::black);
        const QRect inside = rect.intersected(mapRect);
        if (inside.isEmpty())
            continue;
        // Converts from widget coordinates to map pixels at this zoom, which is the area the
        // renderer draws.
        const QRect area = inside.translated(offsetX_ - origin.x(), offsetY_ - origin.y());
        painter.drawImage(inside.topLeft(),
                          PaintMapArea(renderer_, *map_, area, options_, zoomShift_));
    }
    if (Overlay) {
        painter.setClipRect(mapRect);
        // Translating first and then scaling lets the overlay draw in map pixels at 100 %.
        painter.translate(origin.x() - offsetX_, origin.y() - offsetY_);
        const double scale = ZoomScale(zoomShift_);
        painter.scale(scale, scale);
        Overlay(painter);
    }
}

namespace {
int ButtonIndex(Qt::MouseButton button) {
    return button == Qt::LeftButton ? 0 : (button == Qt::RightButton ? 1 : 2);
}
} // namespace

void TMapView::mousePressEvent(QMouseEvent* event) {
    if (MousePressed)
        MousePressed(ButtonIndex(event->button()), event->position().toPoint().x() - Origin().x(),
                     event->position().toPoint().y() - Origin().y(), event->modifiers());
}

void TMapView::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMoved)
        MouseMoved(event->position().toPoint().x() - Origin().x(),
                   event->position().toPoint().y() - Origin().y(), event->modifiers());
}

void TMapView::wheelEvent(QWheelEvent* event) {
    if (WheelTurned)
        WheelTurned(event->position().toPoint().x() - Origin().x(),
                    event->position().toPoint().y() - Origin().y(), event->angleDelta(),
                    event->modifiers());
    // Accepted even without a callback, so the wheel event never reaches the parent widget.
    event->accept();
}

void TMapView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (MouseLeft)
        MouseLeft();
}

void TMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseReleased)
        MouseReleased(ButtonIndex(event->button()), event->position().toPoint().x() - Origin().x(),
                      event->position().toPoint().y() - Origin().y(), event->modifiers());
}

} // namespace tarnwick
