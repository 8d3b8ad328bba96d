/*
 * Builds the words the status bar, the Map Stats report, the Player menu and the tool panel show,
 * from the editor's map, tools, clipboard and terrain selection. Only UpdateStatus stores
 * anything: the selected count and an owner bitmask, which PlayerChecks and MapStatsText read
 * later. StatusText and ToolText work everything out again on each call.
 */
#include "editor/StatusTexts.h"

#include "editor/AreaStats.h"
#include "editor/MapEditor.h"
#include "editor/TextFormat.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "terrain/CustomBrush.h"

#include <algorithm>

namespace tarnwick {

namespace {} // namespace

// Owners are a 16-bit mask with bit n for player n, so selected units of players 0 and 8 give
// 0x0101.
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
    // The view is told only after the counts are stored, so menus that ask PlayerChecks or
    // SelectedCount see the new selection.
    editor_.View().StatusChanged(StatusText());
    editor_.View().MenusChanged();
}

// Counts the selection here instead of using the stored counts. Two selected units of players 0
// and 2 give "Player: 1,3   [2 Units selected]".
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
    // Only players 0 to 7 are listed, numbered from 1. The test means at least one comma was
    // appended, so pop_back removes a comma.
    if (owners & 0xFF) {
        text = "Player: ";
        for (int owner = 0; owner < 8; ++owner)
            if (owners & (1u << owner))
                text += std::to_string(owner + 1) + ",";
        text.pop_back();
    }
    // A lone neutral unit lists no player, so no separator goes before its name.
    if (count == 1) {
        if (owners != (1u << kNeutralOwner))
            text += "; ";
        const int type = last->type;
        if (type == kHumanWallUnit)
            text += "Human Wall (as unit)";
        else if (type == kOrcWallUnit)
            text += "Orc Wall (as unit)";
        else if (type < 105)
            text += map.UnitText(type + 1);
        // Resource units show their value times kAmountStep. Other mobile types show a flag, where
        // any non-zero value reads as Passive.
        if (HasRole(type, roleOilPlatform) || type == kOilPatch)
            text += "(Oil Amount: " + std::to_string(last->value * kAmountStep) + ")";
        else if (type == kGoldMine)
            text += "(Gold Amount: " + std::to_string(last->value * kAmountStep) + ")";
        else if (type < kMobileUnitTypes)
            text += last->value != 0 ? "(Passive)" : "(Active)";
    } else if (count > 1) {
        text += "   [" + std::to_string(count) + " Units selected]";
    }
    // While no unit is selected, a terrain selection replaces the whole text.
    if (const auto& area = editor_.Terrain().Selection(); area && count == 0)
        text = AreaStatusText(AreaStatsOf(map, *area));
    return text;
}

// NumSelected sets the count stored by the last UpdateStatus beside a fresh count, so the two
// differ if the selection changed since then.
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
    if (const auto& area = editor_.Terrain().Selection())
        text += "\n\n" + AreaStatsText(AreaStatsOf(map, *area));
    return text;
}

// With nothing selected, only the current player is checked. Otherwise each owner in 0 to 7 or
// kNeutralOwner is checked: a selection owned by players 1 and 3 checks those two.
std::array<bool, 16> TStatusTexts::PlayerChecks() const {
    std::array<bool, 16> checks{};
    if (selectedCount_ == 0) {
        checks[static_cast<std::size_t>(editor_.Units().CurrentPlayer())] = true;
        return checks;
    }
    for (int owner = 0; owner < 16; ++owner)
        checks[static_cast<std::size_t>(owner)] =
            (selectedOwners_ & (1u << owner)) != 0 && (owner <= 7 || owner == kNeutralOwner);
    return checks;
}

namespace {

// TerrainText's bounds: brushes below kFirstTreeTile come light and dark, and those below
// kFirstWallTile may show a variant.
constexpr std::uint16_t kFirstTreeTile = 0x70, kFirstWallTile = 0x90;
constexpr std::array<const char*, 8> kPlayerColours = {"Red",    "Blue",  "Green", "Violet",
                                                       "Orange", "Black", "White", "Yellow"};

// The terrain brushes by their tile group, with the era's names of dirt and grass.
std::string BrushName(std::uint16_t tile, int era) {
    static constexpr std::array<const char*, 4> kDirt = {"Dirt", "Ice", "Mud", "Mud"};
    static constexpr std::array<const char*, 4> kGrass = {"Grass", "Snow", "Dry Mud", "Dry Mud"};
    const auto e = static_cast<std::size_t>(std::clamp(era, 0, 3));
    // Each group covers sixteen tile numbers, so tile 0x35 is in group 3 and takes its dirt name
    // from the era. The era is clamped, so it always indexes the tables.
    switch (tile >> 4) {
    case 1:
    case 2:
        return "Water";
    case 3:
    case 4:
        return kDirt[e];
    case 5:
    case 6:
        return kGrass[e];
    case 7:
        return "Tree";
    case 8:
        return "Rock";
    case 0xB:
        return "Human Wall";
    case 0xC:
        return "Orc Wall";
    default:
        return "Tile " + std::to_string(tile);
    }
}

std::string TerrainText(const TEditTools& tools, int era) {
    const TBrushSettings& b = tools.Brush();
    if (b.CustomBrush)
        return "Custom brush: tile " + std::to_string(b.Tile);
    std::string text = BrushName(b.Tile, era);
    if (b.Tile < kFirstTreeTile) // water, dirt and grass come light and dark
        text += b.Dark ? " (dark)" : " (light)";
    static constexpr std::array<const char*, 3> kVariants = {"plain", "filler", "random"};
    // Variant indexes kVariants. For era 0, a light grass brush of size 3 with Variant 2 and
    // fillers available reads "Grass (light), random, 3 x 3".
    if (b.Tile < kFirstWallTile && tools.FillerAvailable())
        text += ", " + std::string(kVariants[static_cast<std::size_t>(b.Variant)]);
    text += ", " + std::to_string(b.Size) + " x " + std::to_string(b.Size);
    return text;
}

std::string PlayerText(int player) {
    // Any number outside 0 to 7, negatives too, reads as Neutral. Player 2 reads "Player 3
    // (Green)".
    if (player < 0 || player > 7)
        return "Neutral";
    return "Player " + std::to_string(player + 1) + " (" +
           kPlayerColours[static_cast<std::size_t>(player)] + ")";
}

} // namespace

std::string TStatusTexts::ToolText() const {
    const TEditTools& tools = editor_.Tools();
    const TMapData& map = editor_.Map();
    std::string text;
    switch (tools.Tool()) {
    case etSelectUnits:
        text = "Select Units";
        break;
    case etTerrain:
        text = TerrainText(tools, map.Era());
        break;
    case etPlaceUnit: {
        const int type = tools.CurrentUnitType();
        text = map.UnitText(type + 1);
        // Line breaks in unit names become spaces; a type with no name shows its number.
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.empty())
            text = "Unit #" + std::to_string(type);
        break;
    }
    case etSelectTerrain:
        text = "Select Terrain";
        break;
    case etPasteTerrain:
        text = "Paste Terrain";
        break;
    case etPasteUnits:
        text = "Paste Units";
        break;
    case etMovement:
        text = "Movement: " + MovementTypeName(tools.MovementBrush());
        break;
    }
    text += " - " + PlayerText(editor_.Units().CurrentPlayer());
    if (tools.Tool() == etPlaceUnit && tools.PointerRefusal() != TPlacementRefusal::None) {
        // An image's refusal says where the image is.
        const auto frame = tools.PointerFrame();
        const auto [x, y] = tools.RefusedCell();
        // The refusal belongs to an image when the pointer frame's top-left pixel is not the
        // refused cell times kTileSize. The cell is then named, as in " - refused at 10,4: ".
        // Without a frame, no cell is named.
        const bool image = frame && (frame->Left != x * kTileSize || frame->Top != y * kTileSize);
        text += image ? " - refused at " + std::to_string(x) + "," + std::to_string(y) + ": "
                      : std::string(" - refused: ");
        text += RefusalText(tools.PointerRefusal());
    }
    return text;
}

} // namespace tarnwick
