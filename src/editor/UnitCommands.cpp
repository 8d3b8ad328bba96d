/*
 * Carries out the editor's unit commands on the map's unit list: choosing the current player and
 * giving the selection to it, selecting, deleting, converting heroes, trimming start locations,
 * and matching unit types and walls to each player's race. Selection lives in each unit's owner
 * byte as kOwnerSelectedBit, so the commands read and write owner bits directly. Several commands
 * open a TTransaction named for the action before touching map.Units. ChoosePlayer leads to
 * GiveSelectedUnits, which passes owners on to counterparts through GiveCounterparts and then
 * calls AdjustUnitRaces; TypeForRace relies on race variants being paired by parity.
 */
#include "editor/UnitCommands.h"

#include "editor/MapEditor.h"
#include "editor/SymmetricUnits.h"
#include "editor/UnitRoles.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>
#include <string>

namespace tarnwick {

namespace {

// Heroes and the ordinary units they become.
constexpr std::array<std::pair<int, int>, 10> kHeroCounterparts = {
    {{20, 8}, {21, 11}, {22, 42}, {23, 7}, {24, 10}, {25, 1}, {35, 43}, {44, 6}, {46, 0}, {47, 1}}};

} // namespace

void TUnitCommands::ChoosePlayer(int player) {
    TMapData& map = editor_.Map();
    player_ = player;
    TEditTools& tools = editor_.Tools();
    // With the unit-placing tool active, the type about to be placed becomes the new player's race
    // variant.
    if (tools.Tool() == etPlaceUnit) {
        const int race = map.SIDE[static_cast<std::size_t>(player_)];
        tools.SetUnitType(TypeForRace(tools.CurrentUnitType(), race));
    }
    editor_.View().MenusChanged();
    // Giving is skipped, with only a status update, when neither the status count nor the units
    // show any selection.
    if (editor_.Status().SelectedCount() == 0 &&
        std::none_of(map.Units.begin(), map.Units.end(),
                     [](const TPudUnit& u) { return u.Selected(); })) {
        editor_.Status().UpdateStatus();
        return;
    }
    GiveSelectedUnits(player);
}

// Under a symmetry the counterparts of the selected units just given are given too: each to the
// player as many places after the new owner as it stands parts after its unit (neutral stays
// neutral).
void TUnitCommands::GiveCounterparts(const std::vector<std::uint8_t>& ownersBefore) {
    TMapData& map = editor_.Map();
    std::vector<std::pair<std::size_t, int>> given;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        const TPudUnit& unit = map.Units[i];
        // Only selected units whose owner changed in this command pass their new owner on, and
        // start locations never do. Counterparts that are themselves selected were already given
        // directly.
        if (!unit.Selected() || unit.Player() == ownersBefore[i] || IsStartLocation(unit.type))
            continue;
        for (const TCounterpart& c : UnitCounterparts(map, editor_.Symmetry, i))
            if (!map.Units[c.Index].Selected())
                given.emplace_back(c.Index, ImagePlayer(map, unit.Player(), c.Offset));
    }
    for (const auto& [index, owner] : given) {
        // A negative image player leaves the counterpart as it is. Otherwise only the player bits
        // are replaced, so the selected bit and the other owner bits stay.
        if (owner < 0)
            continue;
        TPudUnit& unit = map.Units[index];
        unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerPlayerBits) | owner);
    }
}

void TUnitCommands::GiveSelectedUnits(int player) {
    TMapData& map = editor_.Map();
    TTransaction step(editor_.Document(), "Changing Unit(s) Owner");
    // Owners are recorded per index before any change; GiveCounterparts compares against them to
    // find the units this command gave.
    std::vector<std::uint8_t> ownersBefore;
    for (const TPudUnit& unit : map.Units)
        ownersBefore.push_back(static_cast<std::uint8_t>(unit.Player()));
    bool asked = false, yes = false;
    std::uint16_t startGiven = 0;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        TPudUnit& unit = map.Units[i];
        if (!unit.Selected())
            continue;
        const bool neutralKind = HasRole(unit.type, roleNeutralKind);
        // The neutral question is asked once, at the first selected neutral-kind unit, and its
        // answer holds for all of them. Without OwnNeutrals, yes stays false, so neutral-kind
        // units can then only be given to the neutral owner.
        if (neutralKind && !asked && OwnNeutrals && player != kNeutralOwner) {
            asked = true;
            const std::string text =
                "One or more neutral units are selected.\rDo you really want Player " +
                std::to_string(player + 1) + " to own these ?\r(press No to leave them neutral)";
            yes = editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtWarning,
                                               TMsgDlgButtons::mbYesNo) == TModalResult::mrYes;
        }
        if (unit.Player() == player)
            continue;
        if (neutralKind && !(yes || player == kNeutralOwner))
            continue;
        // Start locations go only to players 0-7, and at most one per player in a single command
        // (startGiven). The player's existing start location is deleted only on Yes; No leaves
        // this one with its old owner.
        if (IsStartLocation(unit.type)) {
            if (player > 7 || (startGiven & (1u << player)))
                continue;
            bool change = true;
            for (std::size_t k = 0; k < map.Units.size(); ++k) {
                const TPudUnit& other = map.Units[k];
                if (k == i || !IsStartLocation(other.type) || other.Player() != player)
                    continue;
                const std::string text = "There already exists a start location for Player " +
                                         std::to_string(player + 1) + " at (" +
                                         std::to_string(other.x) + "," + std::to_string(other.y) +
                                         "). Delete it and assign the selected one to him ?";
                if (editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtConfirmation,
                                                 TMsgDlgButtons::mbYesNo) == TModalResult::mrYes) {
                    map.Units.erase(map.Units.begin() + static_cast<std::ptrdiff_t>(k));
                    // Erasing a unit before i shifts the current unit down one place, so i steps
                    // back to keep pointing at it.
                    if (k < i)
                        --i;
                } else {
                    change = false;
                }
                break;
            }
            if (!change)
                continue;
            startGiven = static_cast<std::uint16_t>(startGiven | (1u << player));
        }
        // The reference is taken again because the erase above may have moved the unit.
        TPudUnit& changed = map.Units[i];
        changed.owner = static_cast<std::uint8_t>((changed.owner & ~kOwnerPlayerBits) | player);
    }
    // After a deletion the indexes no longer line up with ownersBefore, so no counterparts are
    // given in that case.
    if (ownersBefore.size() == map.Units.size()) // no start location was deleted on the way
        GiveCounterparts(ownersBefore);
    // Every unit is then set to its owner's race variant, including the units just given.
    AdjustUnitRaces();
}

void TUnitCommands::SelectAll() {
    TMapData& map = editor_.Map();
    editor_.Tools().ChooseSelectTool();
    // Without view options the default TViewOptions decides which units are shown. Only shown
    // units are selected, and each one is repainted.
    const TViewOptions shown =
        editor_.ViewOptions != nullptr ? *editor_.ViewOptions : TViewOptions{};
    for (TPudUnit& unit : map.Units) {
        if (UnitShown(map, unit.type, shown)) {
            unit.owner |= kOwnerSelectedBit;
            editor_.InvalidateUnit(unit);
        }
    }
    editor_.Status().UpdateStatus();
}

void TUnitCommands::DeselectAll() {
    TMapData& map = editor_.Map();
    for (TPudUnit& unit : map.Units) {
        if (unit.Selected()) {
            unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
            editor_.InvalidateUnit(unit);
        }
    }
    editor_.Status().UpdateStatus();
}

void TUnitCommands::DeleteSelected() {
    TMapData& map = editor_.Map();
    // Nothing selected returns before a transaction is opened.
    if (std::none_of(map.Units.begin(), map.Units.end(),
                     [](const TPudUnit& u) { return u.Selected(); }))
        return;
    TTransaction step(editor_.Document(), "Deleting Unit(s)");
    std::erase_if(map.Units, [](const TPudUnit& u) { return u.Selected(); });
}

void TUnitCommands::DeleteSelectedAndCounterparts() {
    TMapData& map = editor_.Map();
    if (std::none_of(map.Units.begin(), map.Units.end(),
                     [](const TPudUnit& u) { return u.Selected(); }))
        return;
    // Counterparts are selected first so that the single DeleteSelected removes them along with
    // the selection. Both steps run inside editor_.Record under the same action name.
    editor_.Record("Deleting Unit(s)", [&] {
        SelectCounterparts();
        DeleteSelected();
    });
}

// Under a symmetry the selected units' counterparts are selected too.
void TUnitCommands::SelectCounterparts() {
    TMapData& map = editor_.Map();
    std::vector<std::size_t> counterparts;
    // All indexes are collected before any unit is marked. Otherwise a counterpart selected here
    // would be reached later in the loop and add its own counterparts.
    for (std::size_t i = 0; i < map.Units.size(); ++i)
        if (map.Units[i].Selected())
            for (const TCounterpart& c : UnitCounterparts(map, editor_.Symmetry, i))
                counterparts.push_back(c.Index);
    for (const std::size_t index : counterparts)
        map.Units[index].owner |= kOwnerSelectedBit;
}

// Removes the units `doomed` marks (one flag per unit, decided before any goes, since the
// distance rules look at the others); the selection of the rest stays as it is.
void TUnitCommands::DeleteUnits(const std::vector<char>& doomed) {
    TMapData& map = editor_.Map();
    // doomed needs one flag for each unit; with no flag set the list is left untouched.
    if (std::find(doomed.begin(), doomed.end(), 1) == doomed.end())
        return;
    std::size_t k = 0;
    // The counter k walks doomed in step with the units that erase_if visits.
    std::erase_if(map.Units, [&](const TPudUnit&) { return doomed[k++] != 0; });
}

void TUnitCommands::DeleteIllegalUnitsIn(const TTileRect& rect) {
    TMapData& map = editor_.Map();
    std::vector<char> doomed(map.Units.size(), 0);
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        const TPudUnit& unit = map.Units[i];
        const auto [w, h] = map.UnitTileSize(unit.type);
        // A unit without a size still stands on its own cell.
        const int right = unit.x + std::max(w, 1), bottom = unit.y + std::max(h, 1);
        // The unit's tiles are tested for a half-open overlap with the rectangle. A 2 by 2 unit at
        // (4,4) covers x 4-5 and meets a rectangle with Left 5 and Right 8, since 4 < 8 and 5 < 6.
        const bool meets =
            unit.x < rect.Right && rect.Left < right && unit.y < rect.Bottom && rect.Top < bottom;
        doomed[i] = meets && !editor_.UnitMayStand(unit.type, unit.x, unit.y, &unit, unit.Player());
        if (doomed[i])
            removedByTerrain_.push_back(unit.type);
    }
    if (std::find(doomed.begin(), doomed.end(), 1) == doomed.end())
        return;
    DeleteUnits(doomed);
    // count covers every unit removed since BeginTerrainChange, not only this rectangle's, so
    // repeated calls during one terrain change report the running total.
    const std::size_t count = removedByTerrain_.size();
    editor_.View().Notice(std::to_string(count) +
                          (count == 1 ? " unit removed: " : " units removed: ") +
                          UnitNameList(map, removedByTerrain_));
}

void TUnitCommands::DeleteIllegalUnits() {
    TMapData& map = editor_.Map();
    DeleteIllegalUnitsIn({0, 0, map.Width(), map.Height()});
}

bool TUnitCommands::HeroesExist() const {
    const TMapData& map = editor_.Map();
    // True when any unit's type is the first element of a kHeroCounterparts pair.
    return std::any_of(map.Units.begin(), map.Units.end(), [](const TPudUnit& u) {
        return std::any_of(kHeroCounterparts.begin(), kHeroCounterparts.end(),
                           [&](const auto& h) { return h.first == u.type; });
    });
}

void TUnitCommands::ChangeHeroes() {
    TMapData& map = editor_.Map();
    if (editor_.Dialogs().MessageDlg(
            "Change all Warcraft Expansion Heroes to their normal counterparts?",
            TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
        return;
    TTransaction step(editor_.Document(), "Changing Heroes");
    for (TPudUnit& unit : map.Units) {
        for (const auto& [hero, counterpart] : kHeroCounterparts) {
            if (unit.type != hero)
                continue;
            // The counterpart is moved to the owner's race by parity, as TypeForRace does. Hero 20
            // maps to 8, and for an owner whose SIDE is 1, the even 8 becomes 9; other SIDE values
            // keep the listed type.
            int type = counterpart;
            const int race = map.SIDE[static_cast<std::size_t>(unit.Player())];
            if (race == 0 && type % 2 == 1)
                --type;
            else if (race == 1 && type % 2 == 0)
                ++type;
            unit.type = static_cast<std::uint8_t>(type);
            break;
        }
    }
}

void TUnitCommands::StartLocationCleanUp(bool tell) {
    TMapData& map = editor_.Map();
    std::array<int, 16> count{};
    for (const TPudUnit& unit : map.Units)
        if (IsStartLocation(unit.type))
            ++count[static_cast<std::size_t>(unit.Player())];
    bool wrong = false;
    // Players 0-7 may each have one start location and higher owners none; any excess starts the
    // cleanup.
    for (int owner = 0; owner < 16; ++owner)
        wrong = wrong || (owner <= 7 ? count[static_cast<std::size_t>(owner)] > 1
                                     : count[static_cast<std::size_t>(owner)] > 0);
    if (!wrong)
        return;
    if (tell)
        editor_.Dialogs().MessageDlg(
            "There are too many start locations for one player. All but one will be deleted.",
            TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    std::array<bool, 16> seen{};
    // Each player's first start location in list order stays. Later ones, and every start location
    // of an owner above 7, are erased.
    std::erase_if(map.Units, [&](const TPudUnit& unit) {
        if (!IsStartLocation(unit.type))
            return false;
        const int owner = unit.Player();
        if (owner > 7 || seen[static_cast<std::size_t>(owner)])
            return true;
        seen[static_cast<std::size_t>(owner)] = true;
        return false;
    });
}

void TUnitCommands::AdjustUnitRaces() {
    TMapData& map = editor_.Map();
    for (TPudUnit& unit : map.Units) {
        const int owner = unit.Player();
        // Owners above 7 keep their types, except the neutral owner, whose race is also read from
        // SIDE.
        if (owner > 7 && owner != kNeutralOwner)
            continue;
        const int type = TypeForRace(unit.type, map.SIDE[static_cast<std::size_t>(owner)]);
        if (type != unit.type)
            unit.type = static_cast<std::uint8_t>(type);
    }
}

bool TUnitCommands::ReplaceWalls(int p) {
    TMapData& map = editor_.Map();
    // Only races 0 and 1 have walls to swap; p & 15 keeps the SIDE index below 16.
    const int race = map.SIDE[static_cast<std::size_t>(p & 15)];
    if (race != 0 && race != 1)
        return false;
    const bool toOrc = race == 1;
    auto isHumanWall = [](std::uint16_t t) {
        return (t >> 4) == 9 || (t >> 4) == 11 || (t >> 8) == 8;
    };
    auto isOrcWall = [](std::uint16_t t) {
        return (t >> 4) == 10 || (t >> 4) == 12 || (t >> 8) == 9;
    };
    bool asked = false, replaced = false;
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            // Only cells whose OILM value is 0xF8 + p are considered.
            if (map.getOILM(x, y) != 0xF8 + p)
                continue;
            const std::uint16_t tile = map.getMTXM(x, y);
            if (!(toOrc ? isHumanWall(tile) : isOrcWall(tile)))
                continue;
            // The question comes at the first wall that would change. No returns false before any
            // cell is written, so the map stays as it was.
            if (!asked) {
                asked = true;
                const std::string text = toOrc ? "Replace all of Player " + std::to_string(p + 1) +
                                                     "'s Human Walls with Orc Walls ?"
                                               : "Replace all of Player " + std::to_string(p + 1) +
                                                     "'s Orc Walls with Human Walls ?";
                if (editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtConfirmation,
                                                 TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
                    return false;
            }
            // Tiles below 256 move by 16 and the rest by 256, which carries each test's value over
            // to the other race's test. For example 0x95 gives tile >> 4 of 9, and 0x95 + 16 =
            // 0xA5 gives 10; 0x812 + 256 = 0x912 turns tile >> 8 from 8 to 9.
            const int step = tile < 256 ? 16 : 256;
            map.setMTXM(x, y, static_cast<std::uint16_t>(toOrc ? tile + step : tile - step));
            const std::uint16_t sqm = map.getSQM(x, y);
            // The SQM low byte is rewritten only where all the bits of 0x89 are set; the high byte
            // is kept.
            if ((sqm & 0x89) == 0x89)
                map.setSQM(x, y,
                           static_cast<std::uint16_t>((sqm & 0xFF00) | (toOrc ? 0x8D : 0x89)));
            replaced = true;
        }
    }
    return replaced;
}

std::optional<int> PlayerOfDigitKey(int digit) {
    // Digits 1-8 give players 0-7 and 0 gives kNeutralOwner; 9 and any value outside 0-8 choose
    // nobody.
    if (digit < 0 || digit > 8)
        return std::nullopt;
    return digit == 0 ? kNeutralOwner : digit - 1;
}

// Converts a type to a race's variant: even human, odd orc; race-free types stay.
int TypeForRace(int type, int race) {
    // Race-free types, types outside 0 to kUnitTypes - 1, and races other than 0 or 1 all return
    // the type unchanged. For example type 8 becomes 9 for race 1 and stays 8 for race 0.
    if (HasRole(type, roleRaceFree) || type < 0 || type >= kUnitTypes)
        return type;
    if (race == 0 && type % 2 == 1)
        return type - 1;
    if (race == 1 && type % 2 == 0)
        return type + 1;
    return type;
}

} // namespace tarnwick
