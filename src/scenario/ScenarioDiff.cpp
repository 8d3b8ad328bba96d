/*
 * DiffScenarios compares two stored scenarios in a fixed order. First it records size and era
 * changes in Map. When the sizes match, it marks changed cells per layer and joins them into areas
 * with ChangedAreas. It then pairs the units with PairUnits and words each unpaired or changed
 * unit, and last it compares the rule chunks by presence and then fact by fact through RuleFacts.
 * AddRules reads Map to learn whether an era line was already written, so Map must be filled
 * before it runs. DiffText and DiffJson only render the finished TScenarioDiff.
 */
#include "scenario/ScenarioDiff.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

namespace tarnwick {

namespace {

// ValueWord's cut-off: a type below this number that has no value text reads "active"; any other
// type reads "value N".
constexpr int kMobileTypes = 58;
constexpr std::size_t kAreasShown = 20; // the text lists so many areas, then counts the rest

// The cells of the layer, zeros for a file without it.
template <typename TValue>
std::vector<char> ChangedCells(const std::vector<TValue>& from, const std::vector<TValue>& to,
                               std::size_t cells) {
    // A shorter or missing vector counts as zeros. So if only one file has a layer, each of its
    // non-zero cells counts as changed.
    std::vector<char> changed(cells, 0);
    for (std::size_t i = 0; i < cells; ++i) {
        const TValue a = i < from.size() ? from[i] : TValue{0};
        const TValue b = i < to.size() ? to[i] : TValue{0};
        changed[i] = a != b ? 1 : 0;
    }
    return changed;
}

// A layer with no changed cells adds no entry, so Layers lists only layers that differ.
void AddLayer(TScenarioDiff& diff, const char* layer, const std::vector<char>& changed, int size) {
    const auto cells = static_cast<int>(std::count(changed.begin(), changed.end(), 1));
    if (cells > 0)
        diff.Layers.push_back({layer, cells, ChangedAreas(changed, size)});
}

using TPlaceKey = std::tuple<int, int, int>;            // x, y, type
using TRecordKey = std::tuple<int, int, int, int, int>; // x, y, type, owner, value
using TKindKey = std::tuple<int, int, int>;             // type, owner, value

// The whole stored record, including the owner byte as stored, so equal keys mean identical units.
TRecordKey Record(const TPudUnit& u) {
    return {u.x, u.y, u.type, u.owner, u.value};
}

// Pairs the left-over units of both sides that share a key, where each side has exactly one.
template <typename TKey>
void PairUnique(const std::vector<TPudUnit>& from, const std::vector<TPudUnit>& to,
                std::vector<std::size_t>& left, std::vector<std::size_t>& right,
                std::vector<std::pair<std::size_t, std::size_t>>& pairs, auto&& key) {
    // Only units still unmatched are grouped. A key with more than one unit on either side stays
    // unpaired, and those units are left for the next pass or stay as removed or added.
    std::map<TKey, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> groups;
    for (const std::size_t i : left)
        groups[key(from[i])].first.push_back(i);
    for (const std::size_t j : right)
        groups[key(to[j])].second.push_back(j);
    std::vector<char> leftPaired(from.size(), 0), rightPaired(to.size(), 0);
    for (const auto& [k, sides] : groups)
        if (sides.first.size() == 1 && sides.second.size() == 1) {
            pairs.emplace_back(sides.first[0], sides.second[0]);
            leftPaired[sides.first[0]] = rightPaired[sides.second[0]] = 1;
        }
    // Paired indices are dropped from both lists, so they cannot be paired again and do not appear
    // as removed or added.
    std::erase_if(left, [&](std::size_t i) { return leftPaired[i] != 0; });
    std::erase_if(right, [&](std::size_t j) { return rightPaired[j] != 0; });
    // The std::map walk yields pairs in key order; sorting puts them in order of the `from` index.
    std::sort(pairs.begin(), pairs.end());
}

std::string Place(const TPudUnit& unit) {
    return "(" + std::to_string(unit.x) + "," + std::to_string(unit.y) + ")";
}

// For example, a type of 60 or above with value 25000 and no value text gives "value 25000".
std::string ValueWord(const TPudUnit& unit) {
    std::string text = UnitValueText(unit.type, unit.value);
    if (!text.empty())
        return text;
    return unit.type < kMobileTypes ? "active" : "value " + std::to_string(unit.value);
}

void AddUnits(TScenarioDiff& diff, const TPudLayers& from, const TPudLayers& to,
              const TNameTable& names) {
    const TUnitPairs pairs = PairUnits(from.Units, to.Units);
    for (const std::size_t i : pairs.Removed)
        diff.Units.push_back({"removed", UnitText(names, from.Units[i])});
    for (const std::size_t j : pairs.Added)
        diff.Units.push_back({"added", UnitText(names, to.Units[j])});
    for (const auto& [i, j] : pairs.Changed) {
        const TPudUnit &a = from.Units[i], &b = to.Units[j];
        std::string text = UnitTypeName(names, a.type) + " at " + Place(a);
        if (a.Player() != b.Player())
            text += ", " + OwnerName(a.Player()) + " -> " + OwnerName(b.Player());
        if (a.value != b.value) {
            const std::string before = ValueWord(a);
            std::string after = ValueWord(b);
            // "gold 10000 -> 25000"
            const std::size_t word = before.find(' ');
            if (word != std::string::npos && after.compare(0, word + 1, before, 0, word + 1) == 0)
                after.erase(0, word + 1);
            text += ", ";
            text += before;
            text += " -> ";
            text += after;
        }
        diff.Units.push_back({"changed", text});
    }
    // Moved pairs share type, owner and value by their key, so the owner is printed once, from the
    // old unit.
    for (const auto& [i, j] : pairs.Moved) {
        const TPudUnit &a = from.Units[i], &b = to.Units[j];
        diff.Units.push_back({"moved", UnitTypeName(names, a.type) + ", " + OwnerName(a.Player()) +
                                           ", " + Place(a) + " -> " + Place(b)});
    }
}

std::string ChunkWhat(const std::string& chunk) {
    if (chunk == "UDTA")
        return "unit data";
    if (chunk == "UGRD")
        return "upgrade data";
    if (chunk == "ALOW")
        return "restrictions";
    return "chunk " + chunk.substr(0, chunk.find_last_not_of(' ') + 1); // "ERA ": "ERA"
}

// A chunk present in only one file gets a presence line and no fact comparison. Only chunks
// present in both files go into `both`.
void AddRules(TScenarioDiff& diff, const TPudLayers& from, const TPudLayers& to,
              const TNameTable& names) {
    std::vector<std::string> both;
    for (const char* chunk : kRuleChunkNames) {
        const bool a = from.Rules.contains(chunk), b = to.Rules.contains(chunk);
        if (a && b)
            both.emplace_back(chunk);
        else if (a || b)
            diff.Rules.push_back(
                {ChunkWhat(chunk), a ? "present" : "absent", b ? "present" : "absent"});
    }
    // The era line says what the era chunks hold.
    const bool eraSaid = std::any_of(diff.Map.begin(), diff.Map.end(),
                                     [](const TRuleChange& c) { return c.Key == "era"; });
    // A fact is compared only when its chunk is in both files. Era chunk facts are skipped when
    // Map already has an era line, so the era is not reported twice.
    const auto compared = [&](const TRuleFact& fact) {
        if (eraSaid && (fact.Chunk == "ERA " || fact.Chunk == "ERAX"))
            return false;
        return std::find(both.begin(), both.end(), fact.Chunk) != both.end();
    };
    const std::vector<TRuleFact> a = RuleFacts(from, names), b = RuleFacts(to, names);
    // emplace keeps the first fact for a key, so a repeated key on the new side uses its first
    // value.
    std::map<std::string, const TRuleFact*> later;
    for (const TRuleFact& fact : b)
        later.emplace(fact.Key, &fact);
    std::map<std::string, bool> seen;
    // Old facts whose key the new side lacks are shown as going to "(none)".
    for (const TRuleFact& fact : a) {
        if (!compared(fact))
            continue;
        seen[fact.Key] = true;
        const auto found = later.find(fact.Key);
        const std::string value = found != later.end() ? found->second->Value : "(none)";
        if (value != fact.Value)
            diff.Rules.push_back({fact.Key, fact.Value, value});
    }
    // seen stops a key that was already compared from the old side being listed a second time.
    for (const TRuleFact& fact : b)
        if (compared(fact) && !seen.contains(fact.Key))
            diff.Rules.push_back({fact.Key, "(none)", fact.Value});
}

std::string AreaText(const TCellArea& area) {
    return "(" + std::to_string(area.Left) + "," + std::to_string(area.Top) + ")-(" +
           std::to_string(area.Right) + "," + std::to_string(area.Bottom) + ")";
}

// Keys ending in ": other bytes" stand for leftover bytes; RuleLine prints them as "<key> differ"
// without values.
bool IsRest(const std::string& key) {
    constexpr std::string_view kRest = ": other bytes";
    return key.size() >= kRest.size() &&
           key.compare(key.size() - kRest.size(), kRest.size(), kRest) == 0;
}

std::string RuleLine(const TRuleChange& change) {
    if (IsRest(change.Key))
        return change.Key + " differ";
    return change.Key + " " + change.From + " -> " + change.To;
}

std::string Json(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            json += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else
            json += c;
    }
    return json + "\"";
}

std::string JsonChanges(const std::vector<TRuleChange>& changes) {
    std::string json = "[";
    for (std::size_t i = 0; i < changes.size(); ++i)
        json += (i == 0 ? "" : ",") + std::string("{\"key\":") + Json(changes[i].Key) +
                ",\"from\":" + Json(changes[i].From) + ",\"to\":" + Json(changes[i].To) + "}";
    return json + "]";
}

} // namespace

// Flood-fills each group of touching changed cells with an explicit stack. Cells are marked done
// when pushed, so each cell is visited once. With size 4, changed cells 5 (1,1) and 10 (2,2) touch
// diagonally and give one area (1,1)-(2,2).
std::vector<TCellArea> ChangedAreas(const std::vector<char>& changed, int size) {
    std::vector<TCellArea> areas;
    std::vector<char> done(changed.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(changed.size()); ++start) {
        if (changed[static_cast<std::size_t>(start)] == 0 || done[static_cast<std::size_t>(start)])
            continue;
        // The start cell has the lowest index in its group, so the area's Top is already its row.
        // Left can still shrink as the fill reaches cells lower down.
        TCellArea area{start % size, start / size, start % size, start / size};
        stack.assign(1, start);
        done[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int x = cell % size, y = cell / size;
            area = {std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x),
                    std::max(area.Bottom, y)};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size)
                        continue;
                    const auto next = static_cast<std::size_t>(ny * size + nx);
                    if (changed[next] != 0 && !done[next]) {
                        done[next] = 1;
                        stack.push_back(static_cast<int>(next));
                    }
                }
        }
        areas.push_back(area);
    }
    // The areas are found in order of their top rows, but a later area can reach further left. The
    // sort puts areas that share a Top into left-to-right order.
    std::sort(areas.begin(), areas.end(), [](const TCellArea& a, const TCellArea& b) {
        return std::tie(a.Top, a.Left) < std::tie(b.Top, b.Left);
    });
    return areas;
}

// Exact matches come first, then the remaining units are paired by place and type (Changed), then
// by type, owner and value (Moved).
TUnitPairs PairUnits(const std::vector<TPudUnit>& from, const std::vector<TPudUnit>& to) {
    TUnitPairs pairs;
    std::map<TRecordKey, std::vector<std::size_t>> waiting; // of `to`, by record
    // The indices are filled in reverse so that back() is the lowest one. The nth copy of a record
    // in `from` then pairs with its nth copy in `to`: copies at 0 and 1 against copies at 3 and 5
    // give (0,3) and (1,5).
    for (std::size_t j = to.size(); j-- > 0;)
        waiting[Record(to[j])].push_back(j);
    std::vector<char> taken(to.size(), 0);
    for (std::size_t i = 0; i < from.size(); ++i) {
        auto found = waiting.find(Record(from[i]));
        // An emptied list means every copy in `to` is already taken, so this extra copy is
        // removed.
        if (found == waiting.end() || found->second.empty()) {
            pairs.Removed.push_back(i);
            continue;
        }
        pairs.Same.emplace_back(i, found->second.back());
        taken[found->second.back()] = 1;
        found->second.pop_back();
    }
    for (std::size_t j = 0; j < to.size(); ++j)
        if (taken[j] == 0)
            pairs.Added.push_back(j);
    PairUnique<TPlaceKey>(from, to, pairs.Removed, pairs.Added, pairs.Changed,
                          [](const TPudUnit& u) {
                              return TPlaceKey{u.x, u.y, u.type};
                          });
    PairUnique<TKindKey>(from, to, pairs.Removed, pairs.Added, pairs.Moved, [](const TPudUnit& u) {
        return TKindKey{u.type, u.owner, u.value};
    });
    return pairs;
}

TScenarioDiff DiffScenarios(const TPudLayers& from, const TPudLayers& to, const TNameTable& names) {
    TScenarioDiff diff;
    // For example, 32 gives "32 x 32".
    const auto size = [](int n) { return std::to_string(n) + " x " + std::to_string(n); };
    if (from.Size != to.Size)
        diff.Map.push_back({"size", size(from.Size), size(to.Size)});
    if (from.Era != to.Era)
        diff.Map.push_back({"era", EraName(from.Era), EraName(to.Era)});
    // Cells are compared only at equal sizes; otherwise the size line stands alone.
    if (from.Size == to.Size) {
        const auto cells = static_cast<std::size_t>(from.Size) * from.Size;
        AddLayer(diff, "tiles", ChangedCells(from.Tiles, to.Tiles, cells), from.Size);
        AddLayer(diff, "movement", ChangedCells(from.Movement, to.Movement, cells), from.Size);
        AddLayer(diff, "oil", ChangedCells(from.Oil, to.Oil, cells), from.Size);
    }
    AddUnits(diff, from, to, names);
    AddRules(diff, from, to, names);
    return diff;
}

// Sections come out as Map, Layers, Units, then Rules. Each entry is one line ending in a newline,
// and an empty diff gives an empty string.
std::string DiffText(const TScenarioDiff& diff) {
    std::string text;
    for (const TRuleChange& change : diff.Map)
        text += change.Key + ": " + change.From + " -> " + change.To + "\n";
    for (const TLayerChange& layer : diff.Layers) {
        const std::size_t areas = layer.Areas.size();
        text += layer.Layer + ": " + std::to_string(layer.Cells) +
                (layer.Cells == 1 ? " cell in " : " cells in ") + std::to_string(areas) +
                (areas == 1 ? " area: " : " areas: ");
        // For example, 23 areas print the first 20 followed by ", and 3 more".
        for (std::size_t k = 0; k < std::min(areas, kAreasShown); ++k)
            text += (k == 0 ? "" : ", ") + AreaText(layer.Areas[k]);
        if (areas > kAreasShown)
            text += ", and " + std::to_string(areas - kAreasShown) + " more";
        text += "\n";
    }
    for (const TUnitChange& unit : diff.Units)
        text += unit.Kind + ": " + unit.Text + "\n";
    for (const TRuleChange& change : diff.Rules)
        text += RuleLine(change) + "\n";
    return text;
}

// Unlike DiffText, every area is listed, each as [Left,Top,Right,Bottom].
std::string DiffJson(const TScenarioDiff& diff) {
    std::string json = "{\"map\":" + JsonChanges(diff.Map) + ",\"layers\":[";
    for (std::size_t i = 0; i < diff.Layers.size(); ++i) {
        const TLayerChange& layer = diff.Layers[i];
        json += (i == 0 ? "" : ",") + std::string("{\"layer\":") + Json(layer.Layer) +
                ",\"cells\":" + std::to_string(layer.Cells) + ",\"areas\":[";
        for (std::size_t k = 0; k < layer.Areas.size(); ++k) {
            const TCellArea& a = layer.Areas[k];
            json += (k == 0 ? "[" : ",[") + std::to_string(a.Left) + "," + std::to_string(a.Top) +
                    "," + std::to_string(a.Right) + "," + std::to_string(a.Bottom) + "]";
        }
        json += "]}";
    }
    json += "],\"units\":[";
    for (std::size_t i = 0; i < diff.Units.size(); ++i)
        json += (i == 0 ? "" : ",") + std::string("{\"change\":") + Json(diff.Units[i].Kind) +
                ",\"text\":" + Json(diff.Units[i].Text) + "}";
    return json + "],\"rules\":" + JsonChanges(diff.Rules) + "}";
}

} // namespace tarnwick
