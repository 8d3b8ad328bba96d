/*
 * Copies the map, player and starting-resource settings out of TMapData into editable value
 * objects and writes them back. Each group's Read copies the fields it edits, and Apply or
 * ApplyMapProperties stores the edited copy and reports what the caller must follow up: whether
 * the era changed, or which players' races changed. TPlayerProperties also keeps a Level that
 * limits the A.I. list and never falls below what the chosen A.I.s require.
 */
#include "scenario/ScenarioProperties.h"

#include "scenario/MapData.h"
#include "scenario/UnitProperties.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarnwick {

namespace {

// The controller byte for each TControllerItem, in the order of kControllerItems.
constexpr std::array<std::uint8_t, 5> kControllerValues = {5, 4, 6, 7, 2};

bool StandardAI(int ai) {
    return ai == 0 || ai == 1 || ai == 25 || ai == 26;
}

} // namespace

const std::array<const char*, kPropertyPlayers> kPlayerRowLabels = {
    "1 (Red):",    "2 (Blue):",  "3 (Green):", "4 (Violet):",
    "5 (Orange):", "6 (Black):", "7 (White):", "8 (Yellow):"};

const std::array<const char*, 5> kControllerItems = {"Human", "Computer", "Rescue(Passive)",
                                                     "Rescue(Active)", "(neutral)"};

// ---- Map Properties ----

TMapProperties TMapProperties::Read(const TMapData& map) {
    TMapProperties values;
    values.Era = map.Era();
    const auto end = std::find(map.DESC.begin(), map.DESC.end(), std::uint8_t{0});
    values.Description.assign(map.DESC.begin(), end);
    return values;
}

bool ApplyMapProperties(TMapData& map, const TMapProperties& values) {
    // The description first: a failing era change must not cost what the user typed.
    map.DESC.fill(0);
    // The description is cut to kDescriptionChars, and the rest of DESC stays zero.
    const std::size_t length = std::min<std::size_t>(values.Description.size(), kDescriptionChars);
    std::memcpy(map.DESC.data(), values.Description.data(), length);
    // An era outside 0 to 3 is clamped, so 5 becomes 3; the map changes, and true is returned,
    // only when the era really differs.
    const int era = std::clamp(values.Era, 0, 3);
    const bool changed = era != map.Era();
    if (changed) {
        map.ChangeEra(era);
        map.SetEraChunks(era);
    }
    return changed;
}

// ---- Player Properties ----

TControllerItem ControllerItemOf(std::uint8_t value) {
    // The search starts at 1 because item 0 is also the fallback, so any byte not in the table
    // reads as Human.
    for (std::size_t item = 1; item < kControllerValues.size(); ++item)
        if (kControllerValues[item] == value)
            return static_cast<TControllerItem>(item);
    return ciHuman; // 5 and every value not listed
}

std::uint8_t ControllerValueOf(TControllerItem item) {
    return kControllerValues[static_cast<std::size_t>(item)];
}

TPlayerProperties TPlayerProperties::Read(const TMapData& map) {
    TPlayerProperties values;
    std::copy_n(map.SIDE.begin(), kPropertyPlayers, values.Race.begin());
    std::copy_n(map.OWNR.begin(), kPropertyPlayers, values.Controller.begin());
    std::copy_n(map.AIPL.begin(), kPropertyPlayers, values.AI.begin());
    values.Level = values.RequiredLevel();
    return values;
}

int TPlayerProperties::RequiredLevel() const {
    // Returns 2 when any A.I. is at or above kFirstExpansionAI, 1 when any other A.I. fails
    // StandardAI, and 0 otherwise.
    if (std::any_of(AI.begin(), AI.end(), [](int ai) { return ai >= kFirstExpansionAI; }))
        return 2;
    if (std::any_of(AI.begin(), AI.end(), [](int ai) { return !StandardAI(ai); }))
        return 1;
    return 0;
}

std::vector<std::pair<std::string, int>> TPlayerProperties::AIList(const TMapData& map) const {
    std::vector<std::pair<std::string, int>> items;
    // Level 2 lists every A.I. up to kLastAI, while lower levels stop before kFirstExpansionAI.
    const int last = Level >= 2 ? kLastAI : kFirstExpansionAI - 1;
    for (int ai = 0; ai <= last; ++ai) {
        // When Zer2uZo is set, A.I.s from kFirstExpansionAI on are numbered from "Expansion 1"
        // instead of taking the table's text.
        std::string name = ai >= kFirstExpansionAI && Zer2uZo
                               ? "Expansion " + std::to_string(ai - kFirstExpansionAI + 1)
                               : map.UnitText(kAINameBase + ai);
        // Above level 0 one leading underscore is stripped, and a name that still starts with one
        // is hidden. So "_X" is hidden at level 0 and shown as "X" from level 1, while "__X" is
        // always hidden.
        if (Level > 0 && !name.empty() && name[0] == '_')
            name.erase(0, 1);
        if (!name.empty() && name[0] == '_')
            continue;
        items.emplace_back(std::move(name), ai);
    }
    return items;
}

void TPlayerProperties::ChooseAI(int player, int ai) {
    // An out-of-range player or A.I. is ignored. Choosing an A.I. can raise Level but never lowers
    // it.
    if (player < 0 || player >= kPropertyPlayers || ai < 0 || ai > kLastAI)
        return;
    AI[static_cast<std::size_t>(player)] = static_cast<std::uint8_t>(ai);
    Level = std::max(Level, RequiredLevel());
}

void TPlayerProperties::ChooseLevel(int level) {
    // The level can be lowered only as far as the chosen A.I.s allow, so asking for 0 gives 1
    // while an A.I. that fails StandardAI is chosen.
    Level = std::clamp(level, RequiredLevel(), 2);
}

std::vector<int> TPlayerProperties::Apply(TMapData& map) const {
    std::vector<int> raceChanged;
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        if (map.SIDE[p] != Race[p])
            raceChanged.push_back(static_cast<int>(p));
        map.SIDE[p] = Race[p];
        map.OWNR[p] = Controller[p];
        map.AIPL[p] = AI[p];
    }
    return raceChanged;
}

// ---- Starting Conditions ----

TStartingConditions TStartingConditions::Read(const TMapData& map) {
    // Values holds gold, lumber and oil for each player, with player p at indices 3p to 3p + 2.
    TStartingConditions values;
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        values.Values[3 * p] = map.SGLD[p];
        values.Values[3 * p + 1] = map.SLBR[p];
        values.Values[3 * p + 2] = map.SOIL[p];
    }
    return values;
}

void TStartingConditions::Apply(TMapData& map) const {
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        map.SGLD[p] = Values[3 * p];
        map.SLBR[p] = Values[3 * p + 1];
        map.SOIL[p] = Values[3 * p + 2];
    }
}

// Copies player 1's three amounts to every other player.
void TStartingConditions::Duplicate() {
    for (std::size_t p = 1; p < kPropertyPlayers; ++p)
        std::copy_n(Values.begin(), 3, Values.begin() + static_cast<std::ptrdiff_t>(3 * p));
}

std::optional<std::uint16_t> ParseResource(const std::string& text) {
    const std::optional<long long> value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    // Numbers outside the 16-bit range are clamped, so 70000 becomes 65535 and -5 becomes 0; text
    // that ParseInteger rejects gives nullopt.
    return static_cast<std::uint16_t>(std::clamp<long long>(*value, 0, 65535));
}

} // namespace tarnwick
