/*
 * Selects units with a rubber band in map pixels. A left press starts a zero-size band at the
 * pointer, drag moves stretch its far corner, and a left release turns the band into a selection;
 * any other release just drops it. FinishSelection normalises the band, then walks every unit
 * once. Shown units whose pictures meet the band are selected, or toggled with Shift, and the
 * others lose their selection unless Shift keeps it. Selection is a bit in each unit's owner byte.
 */
#include "editor/tools/SelectUnitsTool.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {

// Edges that only touch do not overlap, so a zero-width band meets nothing; FinishSelection widens
// it for this reason.
bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

void TSelectUnitsTool::LeftDown(const TToolPointer& pointer) {
    band_ = TRect{pointer.MapX, pointer.MapY, pointer.MapX, pointer.MapY};
}

void TSelectUnitsTool::Move(const TToolPointer& pointer, bool dragging) {
    if (!dragging || !band_)
        return;
    // The old band's area is invalidated before the corner moves so that its frame is erased.
    editor_.View().InvalidateMap(*band_);
    // The far corner may move left of or above the start; the band is only normalised on release.
    band_->Right = pointer.MapX;
    band_->Bottom = pointer.MapY;
    editor_.View().InvalidateMap({});
}

void TSelectUnitsTool::Up(TMouseButton button, const TToolPointer& pointer, bool wasLeft, bool) {
    if (button == TMouseButton::Left && wasLeft)
        FinishSelection(pointer);
    else
        band_.reset(); // a right click opens the unit there (every tool's)
}

bool TSelectUnitsTool::ClearPreview() {
    const bool shown = band_.has_value();
    band_.reset();
    return shown;
}

void TSelectUnitsTool::FinishSelection(const TToolPointer& pointer) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    const int mapX = pointer.MapX, mapY = pointer.MapY;
    // Without a band, the release point is used, so the release still selects what lies under the
    // pointer.
    TRect band = band_.value_or(TRect{mapX, mapY, mapX, mapY});
    band_.reset();
    if (band.Left > band.Right)
        std::swap(band.Left, band.Right);
    if (band.Top > band.Bottom)
        std::swap(band.Top, band.Bottom);
    // A click at (100, 50) becomes {100, 50, 101, 51}, one pixel that overlaps any picture
    // covering that point.
    band.Right = std::max(band.Right, band.Left + 1);
    band.Bottom = std::max(band.Bottom, band.Top + 1);
    // Without view options, the defaults decide which unit types count as shown.
    const TViewOptions shown =
        editor_.ViewOptions != nullptr ? *editor_.ViewOptions : TViewOptions{};
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        TPudUnit& unit = map.Units[i];
        const bool wasSelected = unit.Selected();
        const TRect picture = editor_.UnitPictureRect(unit);
        bool selected = wasSelected;
        if (UnitShown(map, unit.type, shown) && Overlap(picture, band))
            selected = pointer.Shift ? !wasSelected : true;
        else if (!pointer.Shift || !UnitShown(map, unit.type, shown))
            selected = false; // hidden units never stay selected
        // Only units whose state changes are written back and redrawn.
        if (selected != wasSelected) {
            // The flag lives in kOwnerSelectedBit of owner; the bit operations yield an int, so
            // the result is narrowed back to a byte.
            unit.owner = static_cast<std::uint8_t>(selected ? unit.owner | kOwnerSelectedBit
                                                            : unit.owner & ~kOwnerSelectedBit);
            editor_.InvalidateUnit(unit);
        }
    }
    view.InvalidateMap({});
    editor_.Status().UpdateStatus();
    // With Ctrl and more than one unit selected, the selection dialog runs and can change the
    // selection, so the status is refreshed again afterwards.
    if (pointer.Ctrl && editor_.Status().SelectedCount() > 1) {
        view.SelectUnitsRequested();
        editor_.Status().UpdateStatus();
    }
}

} // namespace tarnwick
