/*
 * Draws the whole map small in a tool window and turns left-button drags in it into scroll
 * positions for the main view. The main window feeds it the map, the view rectangle and changed
 * cells. Rebuild and UpdateCells refresh the TMiniMap picture, fit the window to the map and
 * repaint. Painting draws the picture with the view rectangle through PaintMiniMap, enlarged by
 * Magnification. Mouse positions are divided by the same factor before ScrollForPixel, so drawing
 * and dragging agree.
 */
#include "dialogs/MapEdMiniMap.h"

#include "editor/ui/MapPainter.h"
#include "editor/ui/ToolWindows.h"
#include "scenario/MapData.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tarnwick {

TMapEdMiniMapForm::TMapEdMiniMapForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    // A tool window of the main window: above it, below its dialogs, and never the keeper of
    // the keyboard.
    setWindowTitle("Mini Map");
    // The paint event draws over the window itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    popup_ = new QMenu(this);
    sizes_ = new QActionGroup(this);
    // The three sizes in menu order: action k stands for scale k + 1. SetScale relies on this when
    // it checks actions().at(scale - 1).
    const char* captions[] = {"&1 Standard Size", "&2 Double Size", "&3 Triple Size"};
    for (int scale = 1; scale <= 3; ++scale) {
        QAction* action = popup_->addAction(captions[scale - 1]);
        action->setCheckable(true);
        action->setChecked(scale == 1);
        sizes_->addAction(action);
        // With a scale handler set, the choice goes to it and the form itself does not change;
        // otherwise SetScale applies it directly.
        connect(action, &QAction::triggered, this, [this, scale] {
            if (scaleChosen_)
                scaleChosen_(scale);
            else
                SetScale(scale);
        });
    }
    // A starting size until FitSize fits the window to a map.
    setFixedSize(128, 128);
}

void TMapEdMiniMapForm::SetScale(int scale) {
    miniMap_.SetScale(scale);
    // Reads the scale back from miniMap_ rather than from the argument, so the menu shows the
    // scale in force. That scale must lie in 1..3, one per menu action.
    sizes_->actions().at(miniMap_.Scale() - 1)->setChecked(true);
}

// Only stores the rectangle; nothing is redrawn until Repaint or another update.
void TMapEdMiniMapForm::SetViewRect(int scrollX, int scrollY, int viewWidth, int viewHeight) {
    scrollX_ = scrollX;
    scrollY_ = scrollY;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
}

// Window side = map cells × scale × magnification; e.g. a 64-cell map at scale 2 and magnification
// 1 gives 128 × 128. Without a loaded map, or when the size already matches, the window is neither
// resized nor moved.
void TMapEdMiniMapForm::FitSize() {
    if (map_ == nullptr || !map_->HasMap())
        return;
    const int pixel = Magnification();
    const QSize size(map_->Width() * miniMap_.Scale() * pixel,
                     map_->Height() * miniMap_.Scale() * pixel);
    if (this->size() == size)
        return;
    setFixedSize(size);
    // A larger size near the screen's edge would run off it.
    const QPoint kept = KeptOnScreen(
        frameGeometry().isValid() ? QRect(pos(), frameGeometry().size()) : QRect(pos(), size));
    if (kept != pos())
        move(kept);
}

// The whole picture is redrawn from the map, then the window is refitted, since the map's size may
// have changed.
void TMapEdMiniMapForm::Rebuild() {
    if (map_ == nullptr)
        return;
    miniMap_.Rebuild(*map_);
    FitSize();
    update();
}

// Only the given cells are redrawn in the picture; FitSize still runs so that a size change is
// caught.
void TMapEdMiniMapForm::UpdateCells(const TTileRect& cells) {
    if (map_ == nullptr)
        return;
    miniMap_.UpdateCells(*map_, cells);
    FitSize();
    update();
}

void TMapEdMiniMapForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black until a map is set and Rebuild has built the picture.
    if (map_ == nullptr || !miniMap_.HasPicture()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Made on each paint so the view frame follows the latest SetViewRect.
    const QImage picture =
        PaintMiniMap(miniMap_, *map_, scrollX_, scrollY_, viewWidth_, viewHeight_);
    const int pixel = Magnification();
    // Fast scaling keeps each picture pixel a sharp block; at magnification 1 the picture is drawn
    // as it is.
    painter.drawImage(0, 0,
                      pixel == 1 ? picture
                                 : picture.scaled(picture.size() * pixel, Qt::IgnoreAspectRatio,
                                                  Qt::FastTransformation));
}

int TMapEdMiniMapForm::Magnification() const {
    return map_ != nullptr ? MiniMapMagnification(map_->Width(), miniMap_.Scale()) : 1;
}

void TMapEdMiniMapForm::DragTo(const QPoint& position) {
    if (map_ == nullptr || !map_->HasMap() || !scrollTo_)
        return;
    const int pixel = Magnification();
    // The inverse of paintEvent: at magnification 2, a click at (50, 30) asks for picture pixel
    // (25, 15), which ScrollForPixel turns into a scroll position for the given view size.
    const auto [x, y] = miniMap_.ScrollForPixel(*map_, position.x() / pixel, position.y() / pixel,
                                                viewWidth_, viewHeight_);
    scrollTo_(x, y);
}

void TMapEdMiniMapForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Dragging starts on the press itself, so a single click also moves the view.
    dragging_ = true;
    DragTo(event->position().toPoint());
}

void TMapEdMiniMapForm::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        DragTo(event->position().toPoint());
}

void TMapEdMiniMapForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    // The keys belong to the map: the digit keys choose players there.
    if (QWidget* owner = parentWidget()) {
        // Runs on every release, so after a click or a drag the main window holds the keyboard
        // again.
        owner->activateWindow();
        owner->setFocus();
    }
}

void TMapEdMiniMapForm::contextMenuEvent(QContextMenuEvent* event) {
    popup_->popup(event->globalPos());
}

void TMapEdMiniMapForm::closeEvent(QCloseEvent* event) {
    // Tells the main window before the base class handles the close.
    if (closed_)
        closed_();
    QWidget::closeEvent(event);
}

} // namespace tarnwick
