#include "editor/ui/MapView.h"

#include "editor/ui/MapPainter.h"
#include "editor/ViewZoom.h"
#include "scenario/MapData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

namespace tarnwick {

TMapView::TMapView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void TMapView::ScrollTo(int x, int y) {
    const int dx = offsetX_ - x, dy = offsetY_ - y;
    if (dx == 0 && dy == 0)
        return;
    offsetX_ = x;
    offsetY_ = y;
    scroll(dx, dy);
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
    // Only what is invalid is drawn; units reaching into it are drawn again with it.
    for (const QRect& rect : event->region()) {
        const QRect area(rect.x() + offsetX_, rect.y() + offsetY_, rect.width(), rect.height());
        painter.drawImage(rect.topLeft(),
                          PaintMapArea(renderer_, *map_, area, options_, zoomShift_));
    }
    if (Overlay) {
        painter.translate(-offsetX_, -offsetY_);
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
        MousePressed(ButtonIndex(event->button()), event->position().toPoint().x(),
                     event->position().toPoint().y(), event->modifiers());
}

void TMapView::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMoved)
        MouseMoved(event->position().toPoint().x(), event->position().toPoint().y(),
                   event->modifiers());
}

void TMapView::wheelEvent(QWheelEvent* event) {
    if (WheelTurned)
        WheelTurned(event->position().toPoint().x(), event->position().toPoint().y(),
                    event->angleDelta(), event->modifiers());
    event->accept();
}

void TMapView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (MouseLeft)
        MouseLeft();
}

void TMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseReleased)
        MouseReleased(ButtonIndex(event->button()), event->position().toPoint().x(),
                      event->position().toPoint().y(), event->modifiers());
}

} // namespace tarnwick
