#include "editor/StatusTexts.h"

#include "editor/MapEditor.h"
#include "editor/TextFormat.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

namespace tarnwick {

namespace {
constexpr int kNeutral = 15;
constexpr int kGoldMine = 92, kOilPatch = 93;
} // namespace

void TStatusTexts::UpdateStatus() {
    const TMapData& map = editor_.Map();
    selectedCount_ = 0;
    selectedOwners_ = 0;
    for (const TPudUnit& unit : map.Units) {
        if (!unit.Selected())
            continue;
        ++selectedCount_;
        selectedOwners_ = static_cast<std::uint16_t>(selectedOwners_ | (1u << unit.Player()));
    }
    editor_.View().StatusChanged(StatusText());
    editor_.View().MenusChanged();
}

std::string TStatusTexts::StatusText() const {
    const TMapData& map = editor_.Map();
    int count = 0;
    std::uint16_t owners = 0;
    const TPudUnit* last = nullptr;
    for (const TPudUnit& unit : map.Units) {
        if (!unit.Selected())
            continue;
        ++count;
        owners = static_cast<std::uint16_t>(owners | (1u << unit.Player()));
        last = &unit;
    }
    std::string text;
    if (owners & 0xFF) {
        text = "Player: ";
        for (int owner = 0; owner < 8; ++owner)
            if (owners & (1u << owner))
                text += std::to_string(owner + 1) + ",";
        text.pop_back();
    }
    if (count == 1) {
        if (owners != (1u << kNeutral))
            text += "; ";
        const int type = last->type;
        if (type == 103)
            text += "Human Wall (as unit)";
        else if (type == 104)
            text += "Orc Wall (as unit)";
        else if (type < 105)
            text += map.UnitText(type + 1);
        if (type == 86 || type == 87 || type == kOilPatch)
            text += "(Oil Amount: " + std::to_string(last->value * 2500) + ")";
        else if (type == kGoldMine)
            text += "(Gold Amount: " + std::to_string(last->value * 2500) + ")";
        else if (type < kMobileUnitTypes)
            text += last->value != 0 ? "(Passive)" : "(Active)";
    } else if (count > 1) {
        text += "   [" + std::to_string(count) + " Units selected]";
    }
    return text;
}

std::string TStatusTexts::MapStatsText() const {
    const TMapData& map = editor_.Map();
    std::array<int, 16> units{}, selected{};
    int marked = 0;
    for (const TPudUnit& unit : map.Units) {
        ++units[static_cast<std::size_t>(unit.Player())];
        if (unit.Selected()) {
            ++selected[static_cast<std::size_t>(unit.Player())];
            ++marked;
        }
    }
    std::string text = "NumUnits: " + std::to_string(map.Units.size()) + "\n";
    for (int owner = 0; owner < 16; ++owner)
        if (units[static_cast<std::size_t>(owner)] > 0)
            text += Format("  Player %2d: %d", owner + 1, units[static_cast<std::size_t>(owner)]) +
                    "\n";
    text += "\n";
    text += Format("NumSelected: %d (counted: %d)", selectedCount_, marked) + "\n";
    for (int owner = 0; owner < 16; ++owner)
        if (selected[static_cast<std::size_t>(owner)] > 0)
            text +=
                Format("  Player %2d: %d", owner + 1, selected[static_cast<std::size_t>(owner)]) +
                "\n";
    text += "\n";
    text += editor_.Clipboard().Empty()
                ? std::string("Copied Units: none")
                : "Copied Units: " + std::to_string(editor_.Clipboard().Units.size());
    return text;
}

std::array<bool, 16> TStatusTexts::PlayerChecks() const {
    std::array<bool, 16> checks{};
    if (selectedCount_ == 0) {
        checks[static_cast<std::size_t>(editor_.Units().CurrentPlayer())] = true;
        return checks;
    }
    for (int owner = 0; owner < 16; ++owner)
        checks[static_cast<std::size_t>(owner)] =
            (selectedOwners_ & (1u << owner)) != 0 && (owner <= 7 || owner == kNeutral);
    return checks;
}

} // namespace tarnwick
