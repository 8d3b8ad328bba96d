/*
 * Supports the unit dialogs. Each dialog reads its starting value from the clicked unit and
 * applies the choice to every selected unit of the fitting kind. The select-units list turns the
 * selected units into text lines that keep their index in map.Units, so that unchecked lines can
 * be deselected.
 */
#include "editor/UnitDialogs.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick {

namespace {

bool IsOilKindForAmount(int type) {
    return type == kOilPatch || HasRole(type, roleOilPlatform);
}

} // namespace

bool AIDialogStartsPassive(const TPudUnit& clicked) {
    // A value of 1 means passive, matching what ApplyAIChoice writes.
    return clicked.value == 1;
}

void ApplyAIChoice(TMapData& map, bool passive) {
    // Only selected units with a type below kMobileUnitTypes take the AI choice.
    for (TPudUnit& unit : map.Units)
        if (unit.Selected() && unit.type < kMobileUnitTypes)
            unit.value = passive ? 1 : 0;
}

bool AmountDialogIsGold(int type) {
    return type == kGoldMine;
}

int AmountDialogStartPosition(const TPudUnit& clicked) {
    // The dialog starts between 1 and 255, whatever the stored value.
    return std::clamp<int>(clicked.value, 1, 255);
}

void ApplyAmount(TMapData& map, bool gold, int steps) {
    // Gold amounts go only to selected gold mines, other amounts to selected oil patches and oil
    // platforms; steps is clamped to 1..65535.
    for (TPudUnit& unit : map.Units)
        if (unit.Selected() && (gold ? unit.type == kGoldMine : IsOilKindForAmount(unit.type)))
            unit.value = static_cast<std::uint16_t>(std::clamp(steps, 1, 65535));
}

std::vector<TSelectUnitLine> SelectUnitLines(const TMapData& map) {
    std::vector<TSelectUnitLine> lines;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        const TPudUnit& unit = map.Units[i];
        if (!unit.Selected())
            continue;
        char owner[24];
        // Players 0-7 show as Pl.1 to Pl.8; other owners get blanks.
        if (unit.Player() <= 7)
            std::snprintf(owner, sizeof owner, "-Pl.%d-", unit.Player() + 1);
        else
            std::snprintf(owner, sizeof owner, "      ");
        char place[32];
        std::snprintf(place, sizeof place, "(%3d,%3d) ", unit.x, unit.y);
        lines.push_back({std::string(place) + owner + " " + map.UnitText(unit.type + 1), i});
    }
    return lines;
}

void ApplyUnitSelection(TMapData& map, const std::vector<TSelectUnitLine>& lines,
                        const std::vector<bool>& kept) {
    // Lines and flags pair by position, and a line whose index lies past the unit list is skipped,
    // so the lines must come from the current unit order.
    for (std::size_t k = 0; k < lines.size() && k < kept.size(); ++k)
        if (!kept[k] && lines[k].Unit < map.Units.size())
            map.Units[lines[k].Unit].owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
}

} // namespace tarnwick
