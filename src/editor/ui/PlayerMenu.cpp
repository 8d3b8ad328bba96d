// The Player menu: choosing the current player (one path with the digit keys) and the scenario's
// property dialogs.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/MapAnalysis.h"
#include "dialogs/MapSize.h"
#include "editor/MapAnalysis.h"
#include "editor/MapSizeCommand.h"
#include "editor/PropertyCommands.h"
#include "editor/ui/MapView.h"
#include "editor/ui/ToolWindows.h"
#include "editor/UnitRoles.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/ui/RestrictionPropertiesForm.h"
#include "scenario/ui/ScenarioPropertiesForms.h"
#include "scenario/ui/UnitPropertiesForm.h"

#include <QAction>

namespace tarnwick {

void TMapEdForm::PlayerMenuItemClick() {
    if (editor_)
        ChoosePlayer(qobject_cast<QAction*>(sender())->data().toInt());
}

// The Player menu and the digit keys.
void TMapEdForm::ChoosePlayer(int player) {
    editor_->Units().ChoosePlayer(player);
    UpdateMenus(); // the race menus follow the new player before the unit tool is judged
    // The unit tool follows the player's race when its item exists and is usable.
    if (editor_->Tools().Tool() == etPlaceUnit) {
        const QAction* item =
            Action(QString("unit%1").arg(editor_->Tools().CurrentUnitType()) + "1");
        if (item == nullptr || !UnitItemRefusal(item).isEmpty())
            editor_->Tools().ChooseSelectTool();
    }
    UpdateMenus();
}

void TMapEdForm::MapAnalysis1Click() {
    if (!editor_)
        return;
    if (analysis_ == nullptr) {
        analysis_ = new TMapAnalysisForm(this);
        analysis_->HeatChosen = [this](std::optional<int> player) { ShowLandHeat(player); };
        connect(analysis_, &QDialog::finished, this, [this] { ShowLandHeat(std::nullopt); });
    }
    analysis_->Show(AnalyzeFairness(*map_));
    ShowLandHeat(std::nullopt);
    ShowBesideWindow(analysis_, view_);
}

void TMapEdForm::ShowLandHeat(std::optional<int> player) {
    heat_.clear();
    heatWidth_ = 0;
    for (const TPudUnit& unit : map_->Units)
        if (player && IsStartLocation(unit.type) && unit.Player() == *player - 1) {
            heat_ = LandDistances(*map_, unit.x, unit.y);
            heatWidth_ = map_->Width();
            break;
        }
    view_->update();
}

void TMapEdForm::MapProperties1Click() {
    if (!editor_)
        return;
    TMapPropertiesForm form(this);
    form.Show(TMapProperties::Read(*map_));
    if (form.exec() != QDialog::Accepted)
        return;
    ApplyMapPropertiesCommand(*editor_, form.Values()); // a failing era is reported there
}

void TMapEdForm::MapSize1Click() {
    if (!editor_)
        return;
    TMapSizeForm form(this, map_->Width(), [this](const TResizePlan& plan) {
        return LeftOutText(*map_, UnitsLeftOut(*map_, plan), IsStartLocation);
    });
    if (form.exec() != QDialog::Accepted)
        return;
    MapSizeCommand(*editor_, form.Plan());
}

// The new tileset in use: tile images, era captions and glyphs, minimap, view.
void TMapEdForm::AfterEraChange() {
    RefreshEraCaptions();
    RedrawWholeMap();
}

// Every picture of the map drawn anew: the view's and the minimap's.
void TMapEdForm::RedrawWholeMap() {
    view_->Renderer().Invalidate();
    MiniMapRebuild();
    UpdateMiniMapView();
    view_->update();
}

void TMapEdForm::PlayerProperties1Click() {
    if (!editor_)
        return;
    TPlayerPropertiesForm form(this, *map_);
    form.Show(TPlayerProperties::Read(*map_));
    if (form.exec() != QDialog::Accepted)
        return;
    ApplyPlayerPropertiesCommand(*editor_, form.Values());
}

void TMapEdForm::StartingConditions1Click() {
    if (!editor_)
        return;
    TStartingConditionsForm form(this, dialogs_);
    form.Show(TStartingConditions::Read(*map_));
    if (form.exec() != QDialog::Accepted)
        return;
    ApplyStartingConditionsCommand(*editor_, form.Values());
}

void TMapEdForm::UnitProperties1Click() {
    if (!editor_)
        return;
    TUnitPropertiesForm form(this, dialogs_, *map_);
    if (form.exec() == QDialog::Accepted)
        ApplyUnitPropertiesCommand(*editor_, form.Values());
}

void TMapEdForm::UpgradeProperties1Click() {
    if (!editor_)
        return;
    TUpgradePropertiesForm form(this, dialogs_, *map_);
    if (form.exec() == QDialog::Accepted)
        ApplyUpgradePropertiesCommand(*editor_, form.Values());
}

void TMapEdForm::RestrictionProperties1Click() {
    if (!editor_)
        return;
    TRestrictionPropertiesForm form(this, *map_);
    if (form.exec() == QDialog::Accepted)
        ApplyRestrictionPropertiesCommand(*editor_, form.Values());
}

} // namespace tarnwick
