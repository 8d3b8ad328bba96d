#include "editor/PropertyCommands.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

namespace tarnwick {

namespace {

// The chunks the dialogs edit, to tell whether "&OK" changed anything.
struct TRuleChunks {
    std::array<std::uint8_t, 32> DESC;
    std::array<std::uint8_t, kPlayers> OWNR, SIDE, AIPL;
    std::array<std::uint16_t, kPlayers> SGLD, SLBR, SOIL;
    std::array<std::uint8_t, kUdtaBufferSize> UDTA;
    std::array<std::uint8_t, kUgrdBufferSize> UGRD;
    std::array<std::uint8_t, kAlowSize> ALOW;
    bool UdtaPresent, UgrdPresent, AlowPresent;
    bool operator==(const TRuleChunks&) const = default;
};

TRuleChunks RuleChunksOf(const TMapData& map) {
    return {map.DESC,        map.OWNR,        map.SIDE,       map.AIPL, map.SGLD,
            map.SLBR,        map.SOIL,        map.UDTA,       map.UGRD, map.ALOW,
            map.UdtaPresent, map.UgrdPresent, map.AlowPresent};
}

// A change the user made must not be lost at the next close: it marks the scenario modified.
void MarkIfChanged(TMapEditor& editor, const TRuleChunks& before) {
    if (!(RuleChunksOf(editor.Map()) == before))
        editor.SetModified(true);
}

} // namespace

bool ApplyMapPropertiesCommand(TMapEditor& editor, const TMapProperties& values) {
    const TRuleChunks before = RuleChunksOf(editor.Map());
    const bool eraChanged = ApplyMapProperties(editor.Map(), values);
    if (eraChanged) {
        editor.SetModified(true);
        editor.View().InvalidateMap({});
        editor.View().MiniMapRebuild();
    }
    MarkIfChanged(editor, before);
    return eraChanged;
}

void ApplyPlayerPropertiesCommand(TMapEditor& editor, const TPlayerProperties& values) {
    const TRuleChunks before = RuleChunksOf(editor.Map());
    editor.History().Take("Changing Walls");
    bool converted = false;
    for (int player : values.Apply(editor.Map()))
        converted = editor.Units().ReplaceWalls(player) || converted;
    if (converted) {
        editor.SetModified(true);
        editor.View().MiniMapRebuild();
    } else {
        editor.History().Withdraw();
    }
    editor.Units().AdjustUnitRaces();
    MarkIfChanged(editor, before);
    editor.Status().UpdateStatus();
}

// The dialogs whose values go straight into the document.
template <typename TValues>
void ApplyValuesCommand(TMapEditor& editor, const TValues& values) {
    const TRuleChunks before = RuleChunksOf(editor.Map());
    values.Apply(editor.Map());
    MarkIfChanged(editor, before);
}

void ApplyStartingConditionsCommand(TMapEditor& editor, const TStartingConditions& values) {
    ApplyValuesCommand(editor, values);
}

void ApplyUnitPropertiesCommand(TMapEditor& editor, const TUnitProperties& values) {
    ApplyValuesCommand(editor, values);
}

void ApplyUpgradePropertiesCommand(TMapEditor& editor, const TUpgradeProperties& values) {
    ApplyValuesCommand(editor, values);
}

void ApplyRestrictionPropertiesCommand(TMapEditor& editor, const TRestrictionProperties& values) {
    ApplyValuesCommand(editor, values);
}

} // namespace tarnwick
