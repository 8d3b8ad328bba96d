#pragma once

// What the property dialogs' "&OK" does to the scenario through the editor: the values go into
// the document as one undo step named after the dialog (none when nothing changed), the units
// and walls follow a race change. The rules of the values themselves are in
// scenario/ScenarioProperties.

#include "scenario/RestrictionProperties.h"
#include "scenario/ScenarioProperties.h"
#include "scenario/UnitProperties.h"

namespace tarnwick {

class TMapEditor;

// Era and description; true when the era changed (the window then takes the new tileset into
// use). Throws, with the document as it was, when the new era's data cannot be read.
bool ApplyMapPropertiesCommand(TMapEditor& editor, const TMapProperties& values);

// Race, controller and A.I.: walls of a player whose race changed are converted (the step is
// then named "Changing Walls"), and units follow their owner's race.
void ApplyPlayerPropertiesCommand(TMapEditor& editor, const TPlayerProperties& values);

void ApplyStartingConditionsCommand(TMapEditor& editor, const TStartingConditions& values);

// Unit, upgrade and restriction data: the working copy into the document, and its chunk saved
// (the restrictions only without "Use Default Data").
void ApplyUnitPropertiesCommand(TMapEditor& editor, const TUnitProperties& values);
void ApplyUpgradePropertiesCommand(TMapEditor& editor, const TUpgradeProperties& values);
void ApplyRestrictionPropertiesCommand(TMapEditor& editor, const TRestrictionProperties& values);

// The right-click value dialogs: the gold or oil amount, and active/passive for the selection.
void ApplyAmountCommand(TMapEditor& editor, bool gold, int position);
void ApplyAIChoiceCommand(TMapEditor& editor, bool passive);

} // namespace tarnwick
