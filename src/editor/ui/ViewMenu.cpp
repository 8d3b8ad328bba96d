// The View menu: toolbar, status bar, the minimap and its sizes, the unit palette, the unit
// filter, the movement grid, the placement overlay, refresh.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/MapEdMiniMap.h"
#include "editor/ui/MapView.h"
#include "editor/ui/UnitPalette.h"
#include "scenario/MapData.h"
#include "search/ui/TarnwickSearch.h"
#include "terrain/ui/CustomTileForm.h"

#include <QAction>
#include <QStatusBar>

namespace tarnwick {

void TMapEdForm::Toolbar1Click() {
    toolbarPanel_->setVisible(Action("Toolbar1")->isChecked());
}

void TMapEdForm::StatusBar1Click() {
    statusBar()->setVisible(Action("StatusBar1")->isChecked());
}

void TMapEdForm::MiniMap1Click() {
    miniMap_->setVisible(Action("MiniMap1")->isChecked());
}

void TMapEdForm::UnitPalette1Click() {
    palette_->setVisible(Action("UnitPalette1")->isChecked());
    UpdateUnitPalette();
}

// scale counts from 1 and picks the size action at scale - 1, so scale 2 checks the second one.
// Before initialised_ the minimap only takes the scale and is not rebuilt.
void TMapEdForm::ChooseMiniMapSize(int scale) {
    miniMapSizes_[static_cast<std::size_t>(scale - 1)]->setChecked(true);
    miniMap_->SetScale(scale);
    if (initialised_)
        miniMap_->Rebuild();
}

// Checks all three filter actions, then applies them together through UnitFilter1Click.
void TMapEdForm::UnitsAll1Click() {
    for (const char* name : {"FlyingUnits1", "NonFlyingUnits1", "Buildings1"})
        Action(name)->setChecked(true);
    UnitFilter1Click();
}

void TMapEdForm::UnitsNone1Click() {
    for (const char* name : {"FlyingUnits1", "NonFlyingUnits1", "Buildings1"})
        Action(name)->setChecked(false);
    UnitFilter1Click();
}

// Copies the three filter checks into the view options, then clears the selected bit from every
// unit the options now hide, so the status line and the repaint show the reduced selection.
void TMapEdForm::UnitFilter1Click() {
    TViewOptions& options = view_->Options();
    options.ShowFlying = Action("FlyingUnits1")->isChecked();
    options.ShowNonFlying = Action("NonFlyingUnits1")->isChecked();
    options.ShowBuildings = Action("Buildings1")->isChecked();
    // Hidden units do not stay selected.
    if (map_)
        for (TPudUnit& unit : map_->Units)
            if (!UnitShown(*map_, unit.type, options))
                unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
    if (editor_)
        editor_->Status().UpdateStatus();
    view_->update();
}

// The grid flag lives in the view options, and the movement and search panels are given the same
// value so all three agree.
void TMapEdForm::MovementGrid1Click() {
    view_->Options().MovementGrid = Action("MovementGrid1")->isChecked();
    movement_->SetGrid(view_->Options().MovementGrid);
    search_->SetMovementGrid(view_->Options().MovementGrid);
    view_->update();
}

void TMapEdForm::PlacementOverlay1Click() {
    RepaintStalePlacementOverlay();
}

// Repaints the map and, once the form is initialised, rebuilds the minimap.
void TMapEdForm::Refresh1Click() {
    view_->update();
    if (initialised_)
        miniMap_->Rebuild();
}

void TMapEdForm::MiniMapSizeClick() {
    // Each size action carries its scale as its data, so the action whose data is 3 calls
    // ChooseMiniMapSize(3).
    ChooseMiniMapSize(qobject_cast<QAction*>(sender())->data().toInt());
}

} // namespace tarnwick
