// tarnwick-pud merge: the three-way merge of scenarios, for git's merge driver. The merge itself
// needs no game data; the merged scenario is then opened as the editor opens it, so that the
// seams between the two sides' changes and the units on changed ground are checked by the
// editor's own rules, and saved as the editor saves it (with a rebuilt region map).

#include "Merge.h"

#include "Diff.h"
#include "editor/PlacementRules.h"
#include "scenario/ScenarioMerge.h"
#include "terrain/TerrainJoins.h"
#include "ToolDocument.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

struct TMergeFiles {
    std::string War2Path, Base, Ours, Theirs, Out;
};

std::optional<TMergeFiles> Options(const std::vector<std::string>& args) {
    TMergeFiles files;
    std::size_t at = 1;
    if (args.size() == 7 && args[1] == "--war2path") {
        files.War2Path = args[2];
        at = 3;
    } else if (args.size() != 5) {
        return std::nullopt;
    }
    files.Base = args[at];
    files.Ours = args[at + 1];
    files.Theirs = args[at + 2];
    files.Out = args[at + 3];
    return files;
}

// Where a cell only one side changed touches a cell only the other side changed, the two must
// join as the brush joins terrain; fitting them would change what a side changed.
void CheckSeams(const tarnwick::TMapData& map, const std::vector<std::uint8_t>& changedBy,
                std::vector<std::string>& conflicts) {
    const int size = map.Width();
    if (changedBy.size() != static_cast<std::size_t>(size) * size)
        return;
    const auto by = [&](int x, int y) { return changedBy[static_cast<std::size_t>(y * size + x)]; };
    for (const tarnwick::TUnjoined& cell : tarnwick::UnjoinedTerrain(map)) {
        const int nx = cell.Side == tarnwick::TNeighbourSide::Right  ? cell.X + 1
                       : cell.Side == tarnwick::TNeighbourSide::Left ? cell.X - 1
                                                                     : cell.X;
        const int ny = cell.Side == tarnwick::TNeighbourSide::Below   ? cell.Y + 1
                       : cell.Side == tarnwick::TNeighbourSide::Above ? cell.Y - 1
                                                                      : cell.Y;
        if (nx < 0 || ny < 0 || nx >= size || ny >= size)
            continue;
        const int a = by(cell.X, cell.Y), b = by(nx, ny);
        if (a != 0 && b != 0 && (a | b) == 3)
            conflicts.push_back(tarnwick::UnjoinedText(cell) +
                                ", where the two sides' changes meet");
    }
}

// A unit on ground either side changed that the merged terrain no longer lets stand.
void CheckUnits(const tarnwick::TMapData& map, const std::vector<std::uint8_t>& changedBy,
                std::vector<std::string>& conflicts) {
    const int size = map.Width();
    if (changedBy.size() != static_cast<std::size_t>(size) * size)
        return;
    for (const tarnwick::TPudUnit& unit : map.Units) {
        const auto [w, h] = map.UnitTileSize(unit.type);
        bool onChanged = false;
        for (int y = unit.y; y < unit.y + std::max(h, 1) && y < size; ++y)
            for (int x = unit.x; x < unit.x + std::max(w, 1) && x < size; ++x)
                onChanged = onChanged || changedBy[static_cast<std::size_t>(y * size + x)] != 0;
        if (onChanged && !tarnwick::IsValidUnitPosition(map, {}, unit.type, unit.x, unit.y, &unit,
                                                        unit.Player()))
            conflicts.push_back("unit " + tarnwick::UnitText(FactNames(), unit) +
                                ": the merged terrain does not let it stand there");
    }
}

} // namespace

int Merge(const std::vector<std::string>& args) {
    std::optional<TMergeFiles> files = Options(args);
    if (!files) {
        std::cerr << "tarnwick-pud: merge takes --war2path DIR, then BASE, OURS, THEIRS and OUT\n";
        return 2;
    }
    if (files->War2Path.empty())
        files->War2Path = tarnwick::tool::SettingsGameDirectory();
    if (files->War2Path.empty()) {
        std::cerr << "tarnwick-pud: no game directory: give --war2path DIR\n";
        return 2;
    }
    const auto base = ReadStoredScenario(files->Base), ours = ReadStoredScenario(files->Ours),
               theirs = ReadStoredScenario(files->Theirs);
    if (!base || !ours || !theirs)
        return 2;
    tarnwick::TScenarioMerge merge = tarnwick::MergeScenarios(*base, *ours, *theirs, FactNames());
    bool written = false;
    tarnwick::tool::WithDocument(files->War2Path, [&](tarnwick::TScenarioDocument& document) {
        tarnwick::TMapData& map = document.Map();
        if (!map.LoadFromPudBytes(files->Ours, tarnwick::PudBytesOf(merge.Merged)))
            return 1;
        document.Reset();
        CheckSeams(map, merge.ChangedBy, merge.Conflicts);
        CheckUnits(map, merge.ChangedBy, merge.Conflicts);
        written = document.Save(files->Out);
        return 0;
    });
    if (!written)
        return 2;
    for (const std::string& conflict : merge.Conflicts)
        std::cerr << "tarnwick-pud: conflict: " << conflict << '\n';
    return merge.Conflicts.empty() ? 0 : 1;
}
