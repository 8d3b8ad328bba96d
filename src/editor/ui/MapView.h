#pragma once

#include "editor/MapRenderer.h"

#include <QWidget>

#include <functional>

namespace tarnwick {

class TMapData;

// The map panel: draws the part of the map that is invalid, at the main window's scroll offset.
// It never erases its background; every pixel comes from the renderer.
class TMapView : public QWidget {
    Q_OBJECT
public:
    explicit TMapView(QWidget* parent = nullptr);

    void SetMap(const TMapData* map) { map_ = map; }
    void SetOffset(int x, int y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    // The zoom shift (see ViewZoom.h): -2 for 400 % to 3 for 12.5 %. Offsets and the view's
    // pixels are pixels of the map at this zoom.
    int ZoomShift() const { return zoomShift_; }
    void SetZoomShift(int shift);
    TViewOptions& Options() { return options_; }
    TMapRenderer& Renderer() { return renderer_; }
    // Moves the shown pixels and repaints only the uncovered strips.
    void ScrollTo(int x, int y);
    // Where the map's top-left corner is drawn in the view: a map smaller than the view sits in
    // its middle, black around it. View pixels below are counted from this corner.
    QPoint Origin() const;

    // What the editor draws over the map (frames, rubber band, previews) in map pixels at 100 %,
    // and where the mouse goes (view pixels from the origin): button 0 left, 1 right, 2 other. The
    // wheel: its angle and the modifiers, at a view position.
    std::function<void(class QPainter&)> Overlay;
    std::function<void(int button, int x, int y, Qt::KeyboardModifiers)> MousePressed,
        MouseReleased;
    std::function<void(int x, int y, Qt::KeyboardModifiers)> MouseMoved;
    std::function<void()> MouseLeft;
    std::function<void(int x, int y, QPoint angle, Qt::KeyboardModifiers)> WheelTurned;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const TMapData* map_ = nullptr;
    int offsetX_ = 0, offsetY_ = 0;
    int zoomShift_ = 0;
    TViewOptions options_;
    TMapRenderer renderer_;
};

} // namespace tarnwick
