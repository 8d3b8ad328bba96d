// What the main window draws over the map: the land distances of the map analysis, the
// placement overlay, the symmetry axes, the frames at the pointer and their images, the rubber
// band, the terrain selection and the paste previews.

#include "editor/ui/MapEdMain.h"

#include "editor/ui/MapPainter.h"
#include "editor/ui/MapView.h"
#include "scenario/MapData.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {

// Near cells green, far ones red (from 60 steps on); cells no walk reaches are left as they are.
void TMapEdForm::DrawLandHeat(QPainter& painter) {
    if (heat_.empty() || heatWidth_ != map_->Width() ||
        heat_.size() != static_cast<std::size_t>(map_->Width()) * map_->Height())
        return;
    constexpr int kFarSteps = 60, kHeatAlpha = 120;
    const int left = std::max(0, ScrollX() / kTileSize), top = std::max(0, ScrollY() / kTileSize);
    const int right = std::min<int>(map_->Width(), (ScrollX() + ViewWidth()) / kTileSize + 1);
    const int bottom = std::min<int>(map_->Height(), (ScrollY() + ViewHeight()) / kTileSize + 1);
    painter.setPen(Qt::NoPen);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int steps = heat_[static_cast<std::size_t>(y) * heatWidth_ + x];
            if (steps < 0)
                continue;
            const int hue = 120 - 120 * std::min(steps, kFarSteps) / kFarSteps;
            painter.fillRect(x * kTileSize, y * kTileSize, kTileSize, kTileSize,
                             QColor::fromHsv(hue, 255, 255, kHeatAlpha));
        }
    if (view_->ZoomShift() > 0)
        return; // the numbers only where they can be read
    painter.setPen(Qt::black);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (const int steps = heat_[static_cast<std::size_t>(y) * heatWidth_ + x]; steps >= 0)
                painter.drawText(QRect(x * kTileSize, y * kTileSize, kTileSize, kTileSize),
                                 Qt::AlignCenter, QString::number(steps));
}

bool TMapEdForm::PlacementOverlayShown() const {
    return editor_ && map_ && map_->HasMap() && Action("PlacementOverlay1")->isChecked() &&
           editor_->Tools().Tool() == etPlaceUnit;
}

// The view is drawn again when the overlay comes, goes or would change: after a new unit,
// player, option or symmetry (a change of the scenario redraws the view anyway).
void TMapEdForm::RepaintStalePlacementOverlay() {
    const bool shown = PlacementOverlayShown();
    const auto stale = [this] {
        TMapEditor& e = *editor_;
        return !placementOverlay_.Current(*map_, e.Document().Version(), e.Placement(), e.Symmetry,
                                          e.Tools().CurrentUnitType(), e.Units().CurrentPlayer());
    };
    if (shown != placementOverlayShown_ || (shown && stale()))
        view_->update();
    placementOverlayShown_ = shown;
}

// One picture pixel per cell, drawn over the whole map: the view scales it to every zoom.
void TMapEdForm::DrawPlacementOverlay(QPainter& painter) {
    if (!PlacementOverlayShown())
        return;
    TMapEditor& e = *editor_;
    const std::vector<std::uint8_t>& grid =
        placementOverlay_.Grid(*map_, e.Document().Version(), e.Placement(), e.Symmetry,
                               e.Tools().CurrentUnitType(), e.Units().CurrentPlayer());
    const int width = map_->Width(), height = map_->Height();
    const QImage tint = PlacementTint(grid, width, height);
    painter.drawImage(QRect(0, 0, width * kTileSize, height * kTileSize), tint);
}

// Thin lines through the map's middle where the symmetry mirrors or turns it.
void TMapEdForm::DrawSymmetryAxes(QPainter& painter) {
    const TSymmetryAxes axes = SymmetryAxes(editor_->Symmetry);
    const int width = map_->Width() * kTileSize, height = map_->Height() * kTileSize;
    painter.setPen(QPen(QColor(0, 255, 255, 160), 0)); // a cosmetic pen: one pixel at every zoom
    if (axes.Vertical)
        painter.drawLine(width / 2, 0, width / 2, height);
    if (axes.Horizontal)
        painter.drawLine(0, height / 2, width, height / 2);
}

void TMapEdForm::DrawOverlay(QPainter& painter) {
    if (!editor_)
        return;
    DrawLandHeat(painter);
    DrawPlacementOverlay(painter);
    TMapEditor& e = *editor_;
    painter.setBrush(Qt::NoBrush);
    DrawSymmetryAxes(painter);
    painter.setPen(QPen(
        e.Tools().Tool() == etPlaceUnit && e.Tools().PointerFrameInvalid() ? Qt::red : Qt::white,
        1));
    if (const auto frame = e.Tools().PointerFrame())
        painter.drawRect(frame->Left, frame->Top, frame->Right - frame->Left - 1,
                         frame->Bottom - frame->Top - 1);
    for (const TRect& frame : e.Tools().ImageFrames())
        painter.drawRect(frame.Left, frame.Top, frame.Right - frame.Left - 1,
                         frame.Bottom - frame.Top - 1);
    if (const auto band = e.Tools().RubberBand()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(
            QRect(QPoint(band->Left, band->Top), QPoint(band->Right, band->Bottom)).normalized());
    }
    if (const auto selection = e.Terrain().Selection()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(selection->Left * 32, selection->Top * 32,
                         (selection->Right - selection->Left) * 32 - 1,
                         (selection->Bottom - selection->Top) * 32 - 1);
    }
    if (const auto outline = e.Tools().PasteOutline()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(outline->Left * 32, outline->Top * 32,
                         (outline->Right - outline->Left) * 32 - 1,
                         (outline->Bottom - outline->Top) * 32 - 1);
    }
    if (const auto origin = e.Tools().PasteOrigin()) {
        const TPlacementOptions options = e.Placement();
        for (const TPudUnit& unit : e.Clipboard().Units) {
            const int x = unit.x + origin->first, y = unit.y + origin->second;
            const auto [bw, bh] = map_->DefaultUnitBoxSize(unit.type);
            const auto [w, h] = map_->DefaultUnitTileSize(unit.type);
            const bool valid =
                IsValidUnitPosition(*map_, options, unit.type, x, y, nullptr, unit.Player());
            painter.setPen(QPen(valid ? Qt::white : Qt::red, 1));
            painter.drawRect(w * 16 + x * 32 - bw / 2, h * 16 + y * 32 - bh / 2, bw, bh);
        }
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(origin->first * 32, origin->second * 32, (e.Clipboard().MaxX + 1) * 32 - 1,
                         (e.Clipboard().MaxY + 1) * 32 - 1);
    }
}

} // namespace tarnwick
