#pragma once

#include "editor/MiniMap.h"

#include <QWidget>

#include <functional>

class QActionGroup;
class QMenu;

namespace tarnwick {

class TMapData;

// The minimap window: the whole map small, the units as rectangles, the main view framed in
// white; dragging in it moves the main view.
class TMapEdMiniMapForm : public QWidget {
    Q_OBJECT
public:
    explicit TMapEdMiniMapForm(QWidget* parent = nullptr);

    // What the main window tells the minimap.
    void SetMap(const TMapData* map) { map_ = map; }
    void SetViewRect(int scrollX, int scrollY, int viewWidth, int viewHeight);
    void SetScrollHandler(std::function<void(int, int)> handler) { scrollTo_ = std::move(handler); }
    void SetScaleHandler(std::function<void(int)> handler) { scaleChosen_ = std::move(handler); }
    void SetClosedHandler(std::function<void()> handler) { closed_ = std::move(handler); }

    void Rebuild();
    void UpdateCells(const TTileRect& cells);
    void Repaint() { update(); }
    void SetScale(int scale);
    int Scale() const { return miniMap_.Scale(); }
    // Window pixels per picture pixel (small maps are shown larger).
    int Magnification() const;
    const TMiniMap& Picture() const { return miniMap_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitSize();
    void DragTo(const QPoint& position);

    const TMapData* map_ = nullptr;
    TMiniMap miniMap_;
    int scrollX_ = 0, scrollY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
    bool dragging_ = false;
    QMenu* popup_;
    QActionGroup* sizes_;
    std::function<void(int, int)> scrollTo_;
    std::function<void(int)> scaleChosen_;
    std::function<void()> closed_;
};

} // namespace tarnwick
