#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;
struct TPudUnit;

// "Artificial Intelligence Properties": whether the dialog opens on "&Passive" for the clicked
// unit, and the choice applied to every selected unit of types 0-57.
bool AIDialogStartsPassive(const TPudUnit& clicked);
void ApplyAIChoice(TMapData& map, bool passive);

// The amount dialogs: gold for a gold mine, oil for patches and platforms.
bool AmountDialogIsGold(int type);
int AmountDialogStartPosition(const TPudUnit& clicked); // the value limited to 1..255
// Gives the selected mines (or oil units) `steps` x 2500, within what the value word holds.
void ApplyAmount(TMapData& map, bool gold, int steps);

// "Select Units": one line per selected unit with the index of the unit it stands for.
struct TSelectUnitLine {
    std::string Text;
    std::size_t Unit;
};
std::vector<TSelectUnitLine> SelectUnitLines(const TMapData& map);
// Units whose line is not kept lose their selection.
void ApplyUnitSelection(TMapData& map, const std::vector<TSelectUnitLine>& lines,
                        const std::vector<bool>& kept);

} // namespace tarnwick
