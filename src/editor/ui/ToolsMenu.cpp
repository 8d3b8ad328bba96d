// The Tools menu: the select tool, the map brush (light/dark, variants, sizes, terrains), the
// custom brush and movement windows, and the unit items with the special-unit rules.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "editor/TestMap.h"
#include "editor/ui/MapView.h"
#include "editor/ui/ToolWindows.h"
#include "platform/Errors.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "terrain/ui/CustomTileForm.h"
#include "terrain/ui/DecorateTerrain.h"

#include <QAction>

namespace tarnwick {

namespace {

// Shown as it stands by SpecialUnitWarning1Click; each \r breaks a line in the message.
constexpr const char* kSpecialUnitsWarning =
    "For most of the units in this menu to work several modifications to WarCraft2's data and/or "
    "exe files have to be "
    "made.\rEspecially the Wall and Rubble units should only be used if you *exactly* know what "
    "you are doing.Theses will "
    "usually not show up in the game in the same way as they do in the editor.\r\rFinally: These "
    "options are for very "
    "experienced users only; please DON'T ask me how to use them, try getting the necessary skills "
    "at discussion and/or "
    "news groups.";

} // namespace

void TMapEdForm::Select1Click() {
    // Without an editor_ the tool is unchanged, but the menus are still updated.
    if (editor_)
        editor_->Tools().ChooseSelectTool();
    UpdateMenus();
}

void TMapEdForm::SymmetryItemClick() {
    // The action's data holds the TSymmetry value as an int; a sender that is not a QAction does
    // nothing.
    if (auto* item = qobject_cast<QAction*>(sender()))
        ApplySymmetry(static_cast<TSymmetry>(item->data().toInt()));
}

void TMapEdForm::ApplySymmetry(TSymmetry symmetry) {
    // The menu check and the stored setting change even when there is no editor_, so the setting
    // is kept either way.
    Action(QString("Symmetry_") + SymmetryKey(symmetry))->setChecked(true);
    settings_.Symmetry = SymmetryKey(symmetry);
    if (!editor_)
        return;
    editor_->Symmetry = symmetry;
    editor_->Tools().ClearFeedback(); // the images' frames follow at the next move
    view_->update();
}

void TMapEdForm::CheckedMenuItemClick() {
    if (!editor_)
        return;
    // The choice is dispatched on the sending action's object name; a name not listed changes
    // nothing but still updates the menus.
    const QString name = sender()->objectName();
    TBrushSettings& brush = editor_->Tools().Brush();
    if (name == "Light1")
        brush.Dark = false;
    else if (name == "Dark1")
        brush.Dark = true;
    else if (name == "Plain1")
        brush.Variant = TBrushVariant::Plain;
    else if (name == "Filler1")
        brush.Variant = TBrushVariant::Filler;
    else if (name == "Random1")
        brush.Variant = TBrushVariant::Random;
    else if (name == "Size11")
        brush.Size = 1;
    else if (name == "Size31")
        brush.Size = 3;
    else if (name == "Size51")
        brush.Size = 5;
    UpdateMenus();
}

void TMapEdForm::TerrainMenuItemClick() {
    if (!editor_)
        return;
    editor_->Tools().ChooseTerrain(
        static_cast<std::uint16_t>(qobject_cast<QAction*>(sender())->data().toInt()));
    UpdateMenus();
}

bool TMapEdForm::SpecialUnitUsable(int type) {
    // Types below 103 are usable outright except 34, 36, 37, 48 and 54; those types, and every
    // type from 103 on, must pass the checks below.
    if (type < 103 && type != 34 && type != 36 && type != 37 && type != 48 && type != 54)
        return true;
    try {
        // Each failed check throws, so the single catch shows its message and refuses the unit.
        const auto [bw, bh] = map_->UnitBoxSize(type);
        if (bw == 0 || bh == 0)
            throw ETarnwickError("Unit Box Size invalid");
        const auto [w, h] = map_->UnitTileSize(type);
        if (w == 0 || h == 0)
            throw ETarnwickError("Unit Tile Size invalid");
        // Graphics are loaded from the main data file only when they are not yet settled; the
        // GfxLoaded test that follows covers both cases.
        if (!map_->GfxSettled(type))
            map_->LoadGfxFromMaindat(map_->MaindatFile(), type);
        if (!map_->GfxLoaded(type))
            throw ETarnwickError("Unit has no graphics");
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
    return true;
}

void TMapEdForm::UnitMenuItemClick() {
    if (!editor_)
        return;
    const int type = qobject_cast<QAction*>(sender())->data().toInt();
    // A refused unit leaves the current tool as it was.
    if (SpecialUnitUsable(type))
        editor_->Tools().ChooseUnit(type);
    UpdateMenus();
}

void TMapEdForm::SpecialUnitWarning1Click() {
    dialogs_.MessageDlg(kSpecialUnitsWarning, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

void TMapEdForm::Custom1Click() {
    // The map is handed over on every opening, so the window always works on the current map_.
    customTile_->SetMap(map_);
    ShowToolWindow(customTile_, this);
    UpdateMenus();
}

void TMapEdForm::Movement1Click() {
    if (!editor_)
        return;
    editor_->Tools().ChooseMovementTool();
    // The window is given the tool's current brush value before it appears.
    movement_->ShowBrush(editor_->Tools().MovementBrush());
    ShowToolWindow(movement_, this);
    UpdateMenus();
}

void TMapEdForm::MovementCellShown(int x, int y, std::uint16_t sqm) {
    // Forwards the cell's position and value to the movement window for display.
    movement_->ShowCell(x, y, sqm);
}

void TMapEdForm::MovementPickedUp(std::uint16_t value) {
    movement_->ShowBrush(value);
}

// The custom brush, decorate and movement windows tell the editor what the user chose.
void TMapEdForm::ConnectToolWindows() {
    // The windows are created once with this form as parent; the callbacks check editor_ when they
    // fire, not when they are set.
    customTile_ = new TCustomTileForm(this, dialogs_);
    customTile_->TilePicked = [this](std::uint16_t tile) {
        if (editor_)
            editor_->Tools().ChooseCustomTile(tile);
        UpdateMenus();
    };
    // Dropping the custom brush returns to the select tool only when the terrain tool is the one
    // using it.
    customTile_->BrushDropped = [this] {
        if (editor_ && editor_->Tools().Tool() == etTerrain && editor_->Tools().Brush().CustomBrush)
            editor_->Tools().ChooseSelectTool();
        UpdateMenus();
    };
    decorate_ = new TDecorateTerrainForm(this);
    decorate_->DecorateRequested = [this](const TDecorateOptions& options, bool onlySelection) {
        if (editor_)
            editor_->Terrain().Decorate(options, onlySelection);
        UpdateMenus();
    };
    // The search window is wired up here by ConnectSearchWindow, between the other windows.
    ConnectSearchWindow();
    movement_ = new TMovementPropertiesForm(this);
    movement_->BrushChanged = [this](std::uint16_t value) {
        if (editor_)
            editor_->Tools().SetMovementBrush(value);
    };
    movement_->GridToggled = [this](bool on) {
        // The window's grid toggle checks the menu item and then runs its handler, so the menu and
        // the window stay in step.
        Action("MovementGrid1")->setChecked(on);
        MovementGrid1Click();
    };
    movement_->Closed = [this] {
        // Closing the window leaves the movement tool if it is the current tool.
        if (editor_ && editor_->Tools().Tool() == etMovement)
            editor_->Tools().ChooseSelectTool();
        UpdateMenus();
    };
}

// The scenario as Save writes it, into the test folder, and the game started on it; without a
// command the window that sets one opens.
void TMapEdForm::TestMap1Click() {
    if (!editor_)
        return;
    // With no command set, the options window opens instead and nothing is run.
    if (settings_.TestMap.Command.empty()) {
        TestMapOptions1Click();
        return;
    }
    TestMapCommand(*editor_, settings_.TestMap, gameDirectory_);
}

} // namespace tarnwick
