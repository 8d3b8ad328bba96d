// The map view side of the main window: the mouse and keys reaching the editing core, the
// auto-scroll timer, the zoom, and everything the core asks of the screen (TEditorView),
// including the right-click value dialogs. What is drawn over the map is in MapOverlay.cpp.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/AIProperties.h"
#include "dialogs/GoldOilAmount.h"
#include "dialogs/MapEdMiniMap.h"
#include "dialogs/SelectUnit.h"
#include "editor/PropertyCommands.h"
#include "editor/ui/MapView.h"
#include "editor/UnitDialogs.h"
#include "editor/ViewZoom.h"
#include "scenario/MapData.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace tarnwick {

namespace {
constexpr int kNoticeMilliseconds = 8000; // long enough to read a list of units
}

// The digit keys 1 to 8 choose Player 1 to 8 and 0 Neutral; false for other keys.
bool TMapEdForm::PlayerKey(int key) {
    if (!editor_ || key < Qt::Key_0 || key > Qt::Key_8)
        return false;
    if (const auto player = PlayerOfDigitKey(key - Qt::Key_0))
        ChoosePlayer(*player);
    return true;
}

void TMapEdForm::keyPressEvent(QKeyEvent* event) {
    if (!editor_) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier && PlayerKey(key))
        return;
    int step = 32;
    if (event->modifiers() & Qt::ShiftModifier)
        step = 320;
    if (event->modifiers() & Qt::ControlModifier)
        step = 4096;
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    ScrollViewTo(std::clamp(view_->OffsetX() + dx, 0, horizontal_->maximum()),
                 std::clamp(view_->OffsetY() + dy, 0, vertical_->maximum()));
}

void TMapEdForm::IdleTimer() {
    if (editor_ && editor_->Tools().AutoScrollPending())
        editor_->Tools().IdleStep();
    if (!editor_ || !editor_->Tools().AutoScrollPending())
        idle_->stop();
}

// The editing core sees map pixels at 100 %; the view's pixels are scaled by the zoom.
int TMapEdForm::ScrollX() const {
    return ViewToMap(view_->OffsetX(), view_->ZoomShift());
}

int TMapEdForm::ScrollY() const {
    return ViewToMap(view_->OffsetY(), view_->ZoomShift());
}

int TMapEdForm::ViewWidth() const {
    return ViewToMap(view_->width(), view_->ZoomShift());
}

int TMapEdForm::ViewHeight() const {
    return ViewToMap(view_->height(), view_->ZoomShift());
}

bool TMapEdForm::ScrollBy(int dx, int dy) {
    const int x = view_->OffsetX(), y = view_->OffsetY(), zoom = view_->ZoomShift();
    // At least one view pixel, so that auto-scrolling moves at every zoom.
    const auto step = [zoom](int d) {
        return d == 0 ? 0 : (d > 0 ? 1 : -1) * std::max(1, MapToView(std::abs(d), zoom));
    };
    ScrollViewTo(std::clamp(x + step(dx), 0, horizontal_->maximum()),
                 std::clamp(y + step(dy), 0, vertical_->maximum()));
    const bool moved = x != view_->OffsetX() || y != view_->OffsetY();
    if (moved && !idle_->isActive())
        idle_->start();
    return moved;
}

void TMapEdForm::InvalidateMap(const TRect& pixels) {
    if (pixels.Empty()) {
        view_->update();
        return;
    }
    const int zoom = view_->ZoomShift(), round = zoom > 0 ? (1 << zoom) - 1 : 0;
    const int left = MapToView(pixels.Left, zoom), top = MapToView(pixels.Top, zoom);
    const int right = MapToView(pixels.Right + round, zoom),
              bottom = MapToView(pixels.Bottom + round, zoom);
    const QPoint origin = view_->Origin();
    view_->update(QRect(origin.x() + left - view_->OffsetX(), origin.y() + top - view_->OffsetY(),
                        right - left, bottom - top));
}

void TMapEdForm::MiniMapUpdateCells(const TTileRect& cells) {
    if (initialised_)
        miniMap_->UpdateCells(cells);
}

void TMapEdForm::MiniMapRebuild() {
    if (initialised_)
        miniMap_->Rebuild();
}

void TMapEdForm::MiniMapRepaint() {
    if (initialised_)
        miniMap_->Repaint();
}

void TMapEdForm::CaptionChanged() {
    UpdateCaption();
}

void TMapEdForm::StatusChanged(const std::string& selectionText) {
    statusPanels_[0]->setText(QString::fromStdString(selectionText));
}

void TMapEdForm::PointerTileChanged(const std::string& text) {
    statusPanels_[1]->setText(QString::fromStdString(text));
}

void TMapEdForm::MenusChanged() {
    UpdateMenus();
    RepaintStalePlacementOverlay();
}

void TMapEdForm::EraChanged() {
    AfterEraChange();
}

void TMapEdForm::Notice(const std::string& text) {
    statusBar()->showMessage(QString::fromStdString(text), kNoticeMilliseconds);
}

void TMapEdForm::MapSizeChanged() {
    UpdateScrollBars();
    RedrawWholeMap();
}

void TMapEdForm::UnitDialogRequested(std::size_t unitIndex) {
    const TPudUnit unit = map_->Units[unitIndex];
    if (unit.type < kMobileUnitTypes) {
        aiProperties_->SetPassive(AIDialogStartsPassive(unit));
        if (aiProperties_->exec() == QDialog::Accepted)
            ApplyAIChoiceCommand(*editor_, aiProperties_->Passive());
        return;
    }
    const bool gold = AmountDialogIsGold(unit.type);
    amount_->Setup(gold, unit.value);
    if (amount_->exec() == QDialog::Accepted)
        ApplyAmountCommand(*editor_, gold, amount_->Value());
}

void TMapEdForm::SelectUnitsRequested() {
    const std::vector<TSelectUnitLine> lines = SelectUnitLines(*map_);
    std::vector<std::string> texts;
    for (const TSelectUnitLine& line : lines)
        texts.push_back(line.Text);
    selectUnits_->Fill(texts);
    if (selectUnits_->exec() != QDialog::Accepted)
        return;
    ApplyUnitSelection(*map_, lines, selectUnits_->Kept());
    view_->update();
}

// The mouse on the map view goes to the editing core as plain values.
void TMapEdForm::ConnectMapView() {
    idle_ = new QTimer(this);
    idle_->setInterval(80); // auto-scroll steps while a button is held near an edge
    connect(idle_, &QTimer::timeout, this, &TMapEdForm::IdleTimer);
    view_->Overlay = [this](QPainter& painter) { DrawOverlay(painter); };
    const auto map = [this](int pixels) { return ViewToMap(pixels, view_->ZoomShift()); };
    view_->MousePressed = [this, map](int button, int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseDown(
                button == 0 ? TMouseButton::Left
                            : (button == 1 ? TMouseButton::Right : TMouseButton::Middle),
                map(x), map(y), m & Qt::ShiftModifier, m & Qt::ControlModifier);
        UpdateToolText();
    };
    view_->MouseMoved = [this, map](int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseMove(map(x), map(y), m & Qt::ShiftModifier,
                                       m & Qt::ControlModifier);
        UpdateToolText();
    };
    view_->MouseReleased = [this, map](int button, int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseUp(
                button == 0 ? TMouseButton::Left
                            : (button == 1 ? TMouseButton::Right : TMouseButton::Middle),
                map(x), map(y), m & Qt::ShiftModifier, m & Qt::ControlModifier);
        UpdateToolText();
    };
    view_->MouseLeft = [this] {
        if (editor_)
            editor_->Tools().MouseLeave();
        UpdateToolText();
    };
    view_->WheelTurned = [this](int x, int y, QPoint angle, Qt::KeyboardModifiers m) {
        ViewWheel(x, y, angle, m);
    };
}

// The wheel scrolls (Shift: sideways); with Ctrl it zooms around the pointer.
void TMapEdForm::ViewWheel(int x, int y, QPoint angle, Qt::KeyboardModifiers modifiers) {
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    if (modifiers & Qt::ControlModifier) {
        ZoomTo(view_->ZoomShift() + (delta > 0 ? -1 : 1), QPoint(x, y));
        return;
    }
    const int pixels = -delta * kWheelPixels / 120;
    const bool sideways = (modifiers & Qt::ShiftModifier) || angle.y() == 0;
    ScrollViewTo(std::clamp(view_->OffsetX() + (sideways ? pixels : 0), 0, horizontal_->maximum()),
                 std::clamp(view_->OffsetY() + (sideways ? 0 : pixels), 0, vertical_->maximum()));
}

// A new zoom with the map point under `pointer` (view pixels) staying where it is.
void TMapEdForm::ZoomTo(int shift, QPoint pointer) {
    shift = ClampZoom(shift);
    const int old = view_->ZoomShift();
    if (shift == old)
        return;
    const int x = ZoomedOffset(view_->OffsetX(), pointer.x(), old, shift);
    const int y = ZoomedOffset(view_->OffsetY(), pointer.y(), old, shift);
    if (editor_)
        editor_->Tools().ClearFeedback();
    view_->SetZoomShift(shift);
    zoomPanel_->setText(QString::fromStdString(ZoomText(shift)));
    view_->SetOffset(-1, -1); // nothing of the old picture is kept
    UpdateScrollBars();
    ScrollViewTo(std::clamp(x, 0, horizontal_->maximum()), std::clamp(y, 0, vertical_->maximum()));
    view_->update();
    if (initialised_)
        UpdateMiniMapView();
    UpdateMenus();
}

// The menu and keys zoom around the pointer when it is over the view, else around its centre.
QPoint TMapEdForm::ZoomCentre() const {
    const QPoint pointer = view_->mapFromGlobal(QCursor::pos());
    return (view_->rect().contains(pointer) ? pointer : view_->rect().center()) - view_->Origin();
}

void TMapEdForm::ZoomIn1Click() {
    ZoomTo(view_->ZoomShift() - 1, ZoomCentre());
}

void TMapEdForm::ZoomOut1Click() {
    ZoomTo(view_->ZoomShift() + 1, ZoomCentre());
}

void TMapEdForm::ActualSize1Click() {
    ZoomTo(0, ZoomCentre());
}

// The third status panel: tool, brush or unit, player, and a refused placement's reason.
void TMapEdForm::UpdateToolText() {
    const QString text = editor_ ? QString::fromStdString(editor_->Status().ToolText()) : QString();
    if (statusPanels_[2]->text() != text)
        statusPanels_[2]->setText(text);
}

} // namespace tarnwick
