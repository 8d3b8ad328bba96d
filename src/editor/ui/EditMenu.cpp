// The Edit menu: undo, the unit commands and the unit clipboard, the terrain selection and
// the terrain clipboard, decorating, heroes, find and replace.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "editor/ui/MapView.h"
#include "editor/ui/ToolWindows.h"
#include "editor/ViewZoom.h"
#include "scenario/MapData.h"
#include "search/ui/TarnwickSearch.h"
#include "terrain/ui/DecorateTerrain.h"

#include <QAction>
#include <QScrollBar>

#include <algorithm>

namespace tarnwick {

// CanUndo and CanRedo are asked of the editor's history, but the step itself runs on the document.
void TMapEdForm::Undo1Click() {
    if (editor_ && editor_->History().CanUndo())
        document_->Undo();
}

void TMapEdForm::Redo1Click() {
    if (editor_ && editor_->History().CanRedo())
        document_->Redo();
}

void TMapEdForm::SelectAllUnits1Click() {
    if (editor_)
        editor_->Units().SelectAll();
}

void TMapEdForm::CutSelectedUnits1Click() {
    if (editor_)
        editor_->Clipboard().Cut();
}

void TMapEdForm::CopySelectedUnits1Click() {
    if (editor_)
        editor_->Clipboard().Copy();
}

void TMapEdForm::PasteSelectedUnits1Click() {
    // Pasting only chooses the paste tool; units are placed later through that tool, and with an
    // empty clipboard nothing happens.
    if (editor_ && !editor_->Clipboard().Empty())
        editor_->Tools().ChoosePasteUnitsTool();
}

void TMapEdForm::DeleteSelectedUnits1Click() {
    if (editor_)
        editor_->Units().DeleteSelectedAndCounterparts();
}

void TMapEdForm::SelectTerrain1Click() {
    if (editor_)
        editor_->Tools().ChooseSelectTerrainTool();
}

void TMapEdForm::ChangeHeroes1Click() {
    if (editor_)
        editor_->Units().ChangeHeroes();
}

void TMapEdForm::FindandReplace1Click() {
    // The menus are refreshed once the window is shown, so that their state follows it.
    ShowToolWindow(search_, this);
    UpdateMenus();
}

void TMapEdForm::DecorateTerrain1Click() {
    ShowToolWindow(decorate_, this);
    UpdateMenus();
}

// The first cell whose terrain does not join is selected and brought into the middle of the view.
void TMapEdForm::FindUnjoinedTerrain1Click() {
    if (!editor_)
        return;
    // Holds no value when every cell joins, and then the view does not move.
    const auto cell = editor_->Terrain().SelectFirstUnjoined();
    if (!cell)
        return;
    const int zoom = view_->ZoomShift();
    // Gives the scroll offset that puts the cell's middle at the middle of the view, converted to
    // view pixels at the current zoom.
    const auto centre = [&](int tile, int viewSize) {
        return MapToView(tile * kTileSize + kTileSize / 2, zoom) - viewSize / 2;
    };
    // Clamping to the scroll ranges lets cells near a map edge scroll only as far as the bars
    // allow.
    ScrollViewTo(std::clamp(centre(cell->first, view_->width()), 0, horizontal_->maximum()),
                 std::clamp(centre(cell->second, view_->height()), 0, vertical_->maximum()));
}

void TMapEdForm::TransformUnitsClick() {
    if (editor_)
        editor_->Clipboard().Transform(
            static_cast<TClipboardTransform>(qobject_cast<QAction*>(sender())->data().toInt()));
}

void TMapEdForm::SelectAllTerrain1Click() {
    if (editor_)
        editor_->Terrain().SelectAll();
}

void TMapEdForm::ClearTerrainSelection1Click() {
    if (editor_)
        editor_->Terrain().ClearSelection();
}

void TMapEdForm::CopyTerrain1Click() {
    if (editor_)
        editor_->Terrain().Copy();
}

void TMapEdForm::PasteTerrain1Click() {
    if (editor_)
        editor_->Tools().ChoosePasteTerrainTool();
}

void TMapEdForm::TransformTerrainClick() {
    if (editor_)
        editor_->Terrain().Transform(
            static_cast<TClipboardTransform>(qobject_cast<QAction*>(sender())->data().toInt()));
}

void TMapEdForm::FillTerrain1Click() {
    if (editor_)
        editor_->Terrain().Fill();
}

// Find and Replace runs its actions on the editor.
void TMapEdForm::ConnectSearchWindow() {
    // The callbacks capture this and test editor_ on every call, since no map may be open when
    // they run.
    search_ = new TTarnwickSearchForm(this);
    search_->TypeItems = [this] {
        // With no map open, the type list is empty.
        return map_ ? UnitTypeItems(*map_) : std::vector<std::pair<std::string, int>>{};
    };
    search_->UnitActionRequested = [this](TUnitAction action, const TUnitCriteria& search,
                                          const TUnitReplacement& replace) {
        if (editor_)
            RunUnitAction(*editor_, action, search, replace);
    };
    search_->TerrainReplaceRequested = [this](const TTerrainCriteria& search,
                                              const TTerrainReplacement& replace) {
        if (editor_)
            RunTerrainReplace(*editor_, search, replace);
    };
    search_->UnitFindRequested = [this](const TUnitCriteria& search, bool forward) {
        std::optional<TFoundUnit> found;
        if (editor_)
            found = FindUnitCommand(*editor_, search, forward);
        // The index is only used when a unit was found, which needs editor_ and so an open map.
        if (found)
            ShowUnit(map_->Units[found->Index]);
        // The result goes back to the form whether or not a unit was found.
        return found;
    };
    search_->GridToggled = [this](bool on) {
        // The menu action is set to match first, then the menu's own handler runs, so both show
        // the same grid state.
        Action("MovementGrid1")->setChecked(on);
        MovementGrid1Click();
    };
}

} // namespace tarnwick
