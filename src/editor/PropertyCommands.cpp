/*
 * Carries each property dialog's values into the document through the editor. Map and player
 * properties open a TTransaction themselves so that they can catch an error or rename the step.
 * The other dialogs hand editor.Record a step name and a lambda that applies the values to the
 * map.
 */
#include "editor/PropertyCommands.h"

#include "editor/MapEditor.h"
#include "editor/UnitDialogs.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

namespace tarnwick {

// An era whose tileset cannot be loaded is reported; the description typed stays, as one step.
bool ApplyMapPropertiesCommand(TMapEditor& editor, const TMapProperties& values) {
    TTransaction step(editor.Document(), "Map Properties");
    try {
        return ApplyMapProperties(editor.Map(), values);
    } catch (const std::exception& error) {
        // The error text goes to the user and false comes back, so the caller treats the era as
        // unchanged.
        ShowError(editor.Dialogs(), error.what());
        return false;
    }
}

// A race change converts the player's walls: the step then keeps the walls' name.
void ApplyPlayerPropertiesCommand(TMapEditor& editor, const TPlayerProperties& values) {
    TTransaction step(editor.Document(), "Player Properties");
    bool converted = false;
    // The call stands before the || so that every returned player's walls are replaced; reversed,
    // the first true would skip the rest.
    for (int player : values.Apply(editor.Map()))
        converted = editor.Units().ReplaceWalls(player) || converted;
    if (converted)
        step.Rename("Changing Walls");
    // Still inside the step's scope, so the race adjustment joins the same undo step.
    editor.Units().AdjustUnitRaces();
}

void ApplyStartingConditionsCommand(TMapEditor& editor, const TStartingConditions& values) {
    editor.Record("Starting Conditions", [&] { values.Apply(editor.Map()); });
}

void ApplyUnitPropertiesCommand(TMapEditor& editor, const TUnitProperties& values) {
    editor.Record("Unit Properties", [&] { values.Apply(editor.Map()); });
}

void ApplyUpgradePropertiesCommand(TMapEditor& editor, const TUpgradeProperties& values) {
    editor.Record("Upgrade Properties", [&] { values.Apply(editor.Map()); });
}

void ApplyRestrictionPropertiesCommand(TMapEditor& editor, const TRestrictionProperties& values) {
    editor.Record("Restriction Properties", [&] { values.Apply(editor.Map()); });
}

void ApplyAmountCommand(TMapEditor& editor, bool gold, int position) {
    // For example, gold true names the step "Gold Amount", and false names it "Oil Amount".
    editor.Record(gold ? "Gold Amount" : "Oil Amount",
                  [&] { ApplyAmount(editor.Map(), gold, position); });
}

void ApplyAIChoiceCommand(TMapEditor& editor, bool passive) {
    editor.Record("Active/Passive", [&] { ApplyAIChoice(editor.Map(), passive); });
}

} // namespace tarnwick
