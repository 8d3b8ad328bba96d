#pragma once

#include "editor/MapRenderer.h"

#include <QWidget>

namespace tarnwick {

class TMapData;

// The map panel: draws the part of the map that is invalid, at the main window's scroll offset.
// It never erases its background; every pixel comes from the renderer.
class TMapView : public QWidget {
    Q_OBJECT
public:
    explicit TMapView(QWidget* parent = nullptr);

    void SetMap(TMapData* map) { map_ = map; }
    void SetOffset(int x, int y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    TViewOptions& Options() { return options_; }
    TMapRenderer& Renderer() { return renderer_; }
    // Moves the shown pixels and repaints only the uncovered strips.
    void ScrollTo(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMapData* map_ = nullptr;
    int offsetX_ = 0, offsetY_ = 0;
    TViewOptions options_;
    TMapRenderer renderer_;
};

} // namespace tarnwick
