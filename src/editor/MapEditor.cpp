/*
 * Keeps the editor's view in step with the scenario document. The constructor subscribes
 * DocumentChanged to the document and the destructor unsubscribes it. Each announced change
 * becomes view calls: either one whole-map redraw, or redraws per changed rectangle and unit. A
 * replaced scenario first clears selection and tool state. The remaining methods are geometry
 * services the collaborators share: the placement check, the picture rectangle and the redraw
 * rectangles.
 */
#include "editor/MapEditor.h"

#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

TMapEditor::TMapEditor(TScenarioDocument& document, TEditorView& view)
    : document_(document), view_(view) {
    // The lambda captures this, so the subscription must end in the destructor before the editor
    // goes away.
    subscription_ = document_.Subscribe([this](const TChange& change) { DocumentChanged(change); });
}

TMapEditor::~TMapEditor() {
    document_.Unsubscribe(subscription_);
}

void TMapEditor::DocumentChanged(const TChange& change) {
    // Reset runs first, so the redraws and the status update below already see the cleared
    // selection and tools.
    if (change.Replaced)
        ResetForNewScenario();
    if (change.Size) {
        terrain_.SetSelection(std::nullopt); // it may lie outside the map now
        view_.MapSizeChanged();
    }
    if (change.Era)
        view_.EraChanged();
    // A replaced map, a new size or a new era may change every cell, so everything is drawn again.
    // So is a change with more than kManyChanges rectangles or units (65 or more), where one full
    // invalidation replaces many small ones.
    if (change.Replaced || change.Size || change.Era || change.Cells.size() > kManyChanges ||
        change.Units.size() > kManyChanges) {
        view_.InvalidateMap({});
        view_.MiniMapRebuild();
    } else {
        for (const TTileRect& rect : change.Cells) {
            InvalidateTiles(rect);
            view_.MiniMapUpdateCells(rect);
        }
        for (const TPudUnit& unit : change.Units)
            InvalidateUnit(unit);
        if (change.UnitsChanged)
            view_.MiniMapRepaint();
    }
    // Runs after the map redraws for every kind of change, including one that redraws nothing.
    if (change.Name || change.Mark)
        view_.CaptionChanged();
    status_.UpdateStatus(); // and the menus
}

void TMapEditor::ResetForNewScenario() {
    units_.DeselectAll();
    terrain_.SetSelection(std::nullopt);
    tools_.Reset();
    units_.Reset();
    tools_.ChooseSelectTool();
}

bool TMapEditor::UnitMayStand(int type, int x, int y, const TPudUnit* self, int owner) const {
    return IsValidUnitPosition(Map(), placement_, type, x, y, self, owner);
}

// With graphics, this is the frame's pixel rectangle from PlaceUnitPicture; without, it is the
// unit's default footprint in pixels. For example, a 2x2 unit at (3,4) gives 3*kTileSize,
// 4*kTileSize to 5*kTileSize, 6*kTileSize, with right and bottom exclusive.
TRect TMapEditor::UnitPictureRect(const TPudUnit& unit) const {
    const TMapData& map = Map();
    if (const TUnitGfx* gfx = map.UnitGfx(unit.type)) {
        const TUnitPlacement p = PlaceUnitPicture(map, unit, *gfx);
        return {p.Left, p.Top, p.Left + p.Width, p.Top + p.Height};
    }
    const auto [w, h] = map.DefaultUnitTileSize(unit.type);
    return {unit.x * kTileSize, unit.y * kTileSize, (unit.x + w) * kTileSize,
            (unit.y + h) * kTileSize};
}

void TMapEditor::InvalidateUnit(const TPudUnit& unit) {
    const TMapData& map = Map();
    TRect r = UnitPictureRect(unit);
    const auto [w, h] = map.DefaultUnitTileSize(unit.type);
    const auto [bw, bh] = map.DefaultUnitBoxSize(unit.type);
    // The selection frame may reach beyond the picture.
    const int cx = unit.x * kTileSize + w * 16, cy = unit.y * kTileSize + h * 16;
    // Adds a pixel before and two after the half-box edges. For example, bw 31 gives a box from
    // cx-15 to cx+16, and this widens the rectangle to cx-16..cx+17.
    r.Left = std::min(r.Left, cx - bw / 2 - 1);
    r.Top = std::min(r.Top, cy - bh / 2 - 1);
    r.Right = std::max(r.Right, cx + bw / 2 + 2);
    r.Bottom = std::max(r.Bottom, cy + bh / 2 + 2);
    view_.InvalidateMap(r);
}

void TMapEditor::InvalidateTiles(const TTileRect& rect) {
    // One pixel past the right and bottom tile edges is included in the redraw.
    view_.InvalidateMap({rect.Left * kTileSize, rect.Top * kTileSize, rect.Right * kTileSize + 1,
                         rect.Bottom * kTileSize + 1});
}

} // namespace tarnwick
