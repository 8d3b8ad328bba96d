#include "editor/MapEditor.h"

#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {} // namespace

TMapEditor::TMapEditor(TMapData& map, TUserDialogs& dialogs, TEditorView& view)
    : map_(map), dialogs_(dialogs), view_(view) {}

void TMapEditor::Changed() {
    history_.NoteChange();
    map_.PrepareUnitPictures(); // every unit stays drawable, whatever added or changed it
    RefreshModifiedMark();
}

void TMapEditor::RefreshModifiedMark() {
    if (shownModified_ == Modified())
        return;
    shownModified_ = Modified();
    view_.CaptionChanged();
}

void TMapEditor::ResetForNewScenario() {
    history_.Forget();
    units_.DeselectAll();
    terrain_.SetSelection(std::nullopt);
    tools_.Reset();
    units_.Reset();
    tools_.ChooseSelectTool();
    status_.UpdateStatus();
}

bool TMapEditor::UnitMayStand(int type, int x, int y, const TPudUnit* self, int owner) const {
    return IsValidUnitPosition(map_, placement_, type, x, y, self, owner);
}

TRect TMapEditor::UnitPictureRect(const TPudUnit& unit) const {
    if (const TUnitGfx* gfx = map_.UnitGfx(unit.type)) {
        const TUnitPlacement p = PlaceUnitPicture(map_, unit, *gfx);
        return {p.Left, p.Top, p.Left + p.Width, p.Top + p.Height};
    }
    const auto [w, h] = map_.DefaultUnitTileSize(unit.type);
    return {unit.x * kTileSize, unit.y * kTileSize, (unit.x + w) * kTileSize,
            (unit.y + h) * kTileSize};
}

void TMapEditor::InvalidateUnit(const TPudUnit& unit) {
    TRect r = UnitPictureRect(unit);
    const auto [w, h] = map_.DefaultUnitTileSize(unit.type);
    const auto [bw, bh] = map_.DefaultUnitBoxSize(unit.type);
    // The selection frame may reach beyond the picture.
    const int cx = unit.x * kTileSize + w * 16, cy = unit.y * kTileSize + h * 16;
    r.Left = std::min(r.Left, cx - bw / 2 - 1);
    r.Top = std::min(r.Top, cy - bh / 2 - 1);
    r.Right = std::max(r.Right, cx + bw / 2 + 2);
    r.Bottom = std::max(r.Bottom, cy + bh / 2 + 2);
    view_.InvalidateMap(r);
}

void TMapEditor::InvalidateTiles(const TTileRect& rect) {
    view_.InvalidateMap({rect.Left * kTileSize, rect.Top * kTileSize, rect.Right * kTileSize + 1,
                         rect.Bottom * kTileSize + 1});
}

} // namespace tarnwick
