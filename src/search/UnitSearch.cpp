/*
 * Selects, deletes or changes the scenario's units that meet a search, and steps through the
 * matching units one at a time. Matches decides a hit from type, owner and the value word, which
 * holds an amount for resource types and an active/passive state for the rest. Replace and
 * ReplacedValue rewrite a hit, then ask the editor whether it may still stand there. ActOnUnits
 * runs one pass in a single transaction, marking hits through the owner's selected bit for Select
 * and Delete, and RunUnitAction reports its counts.
 */
#include "search/UnitSearch.h"

#include "editor/MapEditor.h"
#include "editor/TextFormat.h"
#include "editor/UnitRoles.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace tarnwick {

// Values are player numbers 0..7, kNeutralOwner, or kIgnore for no owner condition.
const std::array<std::pair<const char*, int>, 10> kOwnerItems = {{
    {kIgnoreItem, kIgnore},
    {"Player 1 (Red)", 0},
    {"Player 2 (Blue)", 1},
    {"Player 3 (Green)", 2},
    {"Player 4 (Violet)", 3},
    {"Player 5 (Orange)", 4},
    {"Player 6 (Black)", 5},
    {"Player 7 (White)", 6},
    {"Player 8 (Yellow)", 7},
    {"Neutral", kNeutralOwner},
}};

namespace {

constexpr int kLastListedType = 102;
constexpr int kLastLandUnit = 57; // types above are buildings and other fixed objects
// Cleared from the owner byte of any unit replaced into a type above kLastLandUnit.
constexpr std::uint8_t kFacingBits = 0x70;

// A name prefix and the suffix that replaces it in the type lists.
constexpr std::array<std::pair<const char*, const char*>, 2> kRacePrefixes = {
    {{"Human ", " (human)"}, {"Orc ", " (orc)"}}};

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Moves a race prefix, matched regardless of case, to the end: "Human Farm" becomes "Farm
// (human)", so both races' versions sort next to each other.
std::string ListName(std::string name) {
    for (const auto& [prefix, suffix] : kRacePrefixes)
        if (StartsWithNoCase(name, prefix))
            return name.substr(std::string(prefix).size()) + suffix;
    return name;
}

// Steps 3 and 4: the unit meets the type, owner and value conditions.
bool Matches(const TPudUnit& unit, const TUnitCriteria& search) {
    if (search.Type >= 0 && unit.type != search.Type)
        return false;
    if (search.Owner >= 0 && unit.Player() != search.Owner)
        return false;
    // A resource unit fails whenever Active or Passive is ticked. Its value is compared only when
    // the searched type is itself a resource and the bar is not 0, and then the raw bar position
    // must equal the value word.
    if (IsResourceType(unit.type)) {
        const bool amountShown = IsResourceType(search.Type);
        return !search.Active && !search.Passive &&
               !(amountShown && search.Amount != 0 && search.Amount != unit.value);
    }
    // For example, a unit with value 0 meets Active but not Passive. With neither box ticked, any
    // value passes.
    return !(search.Passive && unit.value != 1) && !(search.Active && unit.value != 0);
}

// The value word of a replaced unit.
std::uint16_t ReplacedValue(const TPudUnit& unit, std::optional<int> oldType,
                            const TUnitReplacement& replace) {
    const int type = unit.type;
    // Replace has already written the new type, so type is the new one and oldType is the previous
    // one when the type changed.
    if (IsResourceType(type)) {
        if (IsResourceType(replace.Type) && replace.Amount != 0)
            return static_cast<std::uint16_t>(replace.Amount);
        if (oldType && !IsResourceType(*oldType))
            return type == kGoldMine ? 6 : 2;
        return unit.value;
    }
    // Types above kLastLandUnit get 1 before Active or Passive is looked at.
    if (type > kLastLandUnit)
        return 1;
    if (replace.Active)
        return 0;
    if (replace.Passive)
        return 1;
    // A unit changed from a type above kLastLandUnit gets 1 instead of carrying that value over.
    if (oldType && *oldType > kLastLandUnit)
        return 1;
    return unit.value;
}

// Step 7: changes the unit; false when the new unit stands where it may not.
bool Replace(TMapEditor& editor, TPudUnit& unit, const TUnitReplacement& replace) {
    std::optional<int> oldType;
    if (replace.Type >= 0) {
        oldType = unit.type;
        unit.type = static_cast<std::uint8_t>(replace.Type);
    }
    // Only the player bits change, so the selected bit and the other owner bits stay.
    if (replace.Owner >= 0)
        unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerPlayerBits) | replace.Owner);
    if (unit.type > kLastLandUnit)
        unit.owner &= static_cast<std::uint8_t>(~kFacingBits);
    unit.value = ReplacedValue(unit, oldType, replace);
    // Type, owner and value are already written when this check runs, so the caller keeps a copy
    // if it has to undo them.
    return editor.UnitMayStand(unit.type, unit.x, unit.y, &unit, unit.Player());
}

} // namespace

bool IsResourceType(int type) {
    return HasRole(type, roleOilPlatform) || type == kGoldMine || type == kOilPatch;
}

std::vector<std::pair<std::string, int>> UnitTypeItems(const TMapData& map) {
    std::vector<std::pair<std::string, int>> items;
    for (int type = 0; type <= kLastListedType; ++type) {
        if (IsStartLocation(type))
            continue;
        // UnitText is indexed from 1, hence type + 1, and a type with an empty name gets no item.
        const std::string name = map.UnitText(type + 1);
        if (!name.empty())
            items.emplace_back(ListName(name), type);
    }
    // The stable sort keeps names that are equal regardless of case in type order. The ignore item
    // is inserted afterwards so that it always stays first.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
    items.insert(items.begin(), {kIgnoreItem, kIgnore});
    return items;
}

namespace {

// Selecting, deleting or replacing the units that meet the search, as one step (selecting alone
// is no change, so it leaves none).
TUnitSearchResult ActOnUnits(TMapEditor& editor, TUnitAction action, const TUnitCriteria& search,
                             const TUnitReplacement& replace) {
    TMapData& map = editor.Map();
    TUnitSearchResult result;
    // Select and Delete both work through the selected bit: the pass marks the hits, and Delete
    // then removes whatever is selected.
    const bool marking = action != TUnitAction::Replace;
    TTransaction step(editor.Document(), "Search/Replace");
    for (TPudUnit& unit : map.Units) {
        // Under confinement, unselected units are skipped before their bit is cleared, so they
        // stay unselected and only selected hits remain selected.
        if (search.Confine && !unit.Selected())
            continue;
        if (marking)
            unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
        if (!Matches(unit, search))
            continue;
        ++result.Found;
        if (marking) {
            unit.owner |= kOwnerSelectedBit;
            continue;
        }
        // The copy lets a refused replacement be undone. The unit counts as invalid either way,
        // and with KeepValid off it stays at the refused position.
        const TPudUnit kept = unit;
        if (!Replace(editor, unit, replace)) {
            ++result.Invalid;
            if (replace.KeepValid)
                unit = kept;
        }
    }
    if (action == TUnitAction::Delete)
        editor.Units().DeleteSelected();
    if (action == TUnitAction::Replace && result.Found > 0)
        editor.Units().StartLocationCleanUp(true); // new owners may hold two start locations
    return result;
}

} // namespace

TUnitSearchResult RunUnitAction(TMapEditor& editor, TUnitAction action, const TUnitCriteria& search,
                                const TUnitReplacement& replace) {
    TUnitSearchResult result = ActOnUnits(editor, action, search, replace);
    editor.Dialogs().MessageDlg(UnitActionReport(action, result, replace.KeepValid),
                                TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return result;
}

std::string UnitActionReport(TUnitAction action, const TUnitSearchResult& result, bool keepValid) {
    switch (action) {
    case TUnitAction::Select:
        return Format("%d units selected.", result.Found);
    case TUnitAction::Delete:
        return Format("%d units deleted.", result.Found);
    case TUnitAction::Replace:
        break;
    }
    if (result.Invalid == 0)
        return Format("%d units replaced.", result.Found);
    // With Found 10 and Invalid 3, KeepValid means 7 were replaced and 3 left as they were.
    // Without it, all 10 were replaced and 3 stand at refused positions.
    if (keepValid)
        return Format("%d units found. Only %d where replaced because the position would have "
                      "been invalid for the other %d.",
                      result.Found, result.Found - result.Invalid, result.Invalid);
    return Format("%d units replaced. %d of the replacements are now at invalid positions.",
                  result.Found, result.Invalid);
}

std::optional<TFoundUnit> FindUnitCommand(TMapEditor& editor, const TUnitCriteria& search,
                                          bool forward) {
    TMapData& map = editor.Map();
    std::vector<std::size_t> matches;
    std::optional<std::size_t> current; // the selected unit's place among the matches
    int selected = 0;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        // Every selected unit counts, hit or not, so stepping from the current unit happens only
        // when exactly one unit is selected.
        selected += map.Units[i].Selected();
        if (!Matches(map.Units[i], search))
            continue;
        // With several selected hits the last one is recorded, but it is then not used.
        if (map.Units[i].Selected())
            current = matches.size();
        matches.push_back(i);
    }
    if (matches.empty())
        return std::nullopt;
    const std::size_t count = matches.size();
    std::size_t at = forward ? 0 : count - 1;
    if (current && selected == 1)
        at = forward ? (*current + 1) % count : (*current + count - 1) % count;
    // The early return on no hits comes before this, so the selection is left as it was.
    editor.Units().DeselectAll();
    TPudUnit& found = map.Units[matches[at]];
    found.owner |= kOwnerSelectedBit;
    editor.InvalidateUnit(found);
    editor.Status().UpdateStatus();
    // Number is 1-based, so place 0 is reported as 1 of count.
    return TFoundUnit{matches[at], static_cast<int>(at) + 1, static_cast<int>(count)};
}

} // namespace tarnwick
