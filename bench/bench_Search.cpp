// Find and replace: a terrain type replacement over a whole 128 x 128 map with coasts, and the
// unit actions over 600 units; the fairness analysis of a map with 8 players.

#include "BenchGameData.h"
#include "editor/MapAnalysis.h"
#include "editor/MapEditor.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"
#include "search/TerrainSearch.h"
#include "search/UnitSearch.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tarnwick {
namespace {

std::string DataDir() {
    return BenchDataDir("tarnwick-bench-search");
}

// Says yes to the question of a type replacement.
class TYesDialogs : public TSilentDialogs {
public:
    TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons buttons) override {
        return buttons == TMsgDlgButtons::mbOK ? TModalResult::mrOk : TModalResult::mrYes;
    }
};

// A 128 x 128 grass map with a lake every 16 cells, so that boundary tiles are many.
void PaintLakes(TMapEditor& editor) {
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Size = 5;
    for (int y = 8; y < 128; y += 16)
        for (int x = 8; x < 128; x += 16) {
            editor.Tools().MouseDown(TMouseButton::Left, 32 * x + 16, 32 * y + 16, false, false);
            editor.Tools().MouseUp(TMouseButton::Left, 32 * x + 16, 32 * y + 16, false, false);
        }
}

// Light grass into light dirt over the whole map, the coasts tried too.
void BM_TerrainReplaceWholeMap128(benchmark::State& state) {
    TYesDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    TQuietView view;
    TMapEditor editor(document, view);
    document.Reset();
    PaintLakes(editor);
    const std::vector<std::uint16_t> tiles = map.MtxmLayer(), movement = map.SqmLayer();
    TTerrainCriteria search;
    search.Group = 5; // light grass
    TTerrainReplacement replace;
    replace.Group = 3; // light dirt
    int replaced = 0;
    for (auto _ : state) {
        replaced = RunTerrainReplace(editor, search, replace);
        state.PauseTiming();
        for (std::uint16_t y = 0; y < 128; ++y)
            for (std::uint16_t x = 0; x < 128; ++x) {
                map.setMTXM(x, y, tiles[y * 128u + x]);
                map.setSQM(x, y, movement[y * 128u + x]);
            }
        state.ResumeTiming();
    }
    state.counters["cells"] = replaced;
}
BENCHMARK(BM_TerrainReplaceWholeMap128)->Unit(benchmark::kMillisecond);

// 600 units on a 128 x 128 map; Select finds a third of them, Replace changes their owner and
// checks every new unit's position.
void BM_UnitActionAmong600Units(benchmark::State& state) {
    TYesDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60) + 1),
                             static_cast<std::uint16_t>(2 * (i / 60) + 4),
                             static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(i % 8),
                             0});
    TQuietView view;
    TMapEditor editor(document, view);
    document.Reset();
    const auto action = static_cast<TUnitAction>(state.range(0));
    TUnitCriteria search;
    search.Type = 0;
    TUnitReplacement replace;
    int owner = 0;
    for (auto _ : state) {
        replace.Owner = owner++ % 8;
        benchmark::DoNotOptimize(RunUnitAction(editor, action, search, replace).Found);
    }
}
// 0 Replace, 2 Select.
BENCHMARK(BM_UnitActionAmong600Units)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Player > Map Analysis and tarnwick-pud analyze: a 128 x 128 map with water, trees, 600 units,
// 8 start locations and 16 gold mines.
void BM_AnalyzeFairness128With8Players(benchmark::State& state) {
    TBusyMap busy("tarnwick-bench-search", 120);
    for (int p = 0; p < 8; ++p) {
        const auto x = static_cast<std::uint16_t>(8 + (p % 4) * 36),
                   y = static_cast<std::uint16_t>(20 + (p / 4) * 80);
        busy.map.Units.push_back({x, y, 94, static_cast<std::uint8_t>(p), 0});
        busy.map.Units.push_back({static_cast<std::uint16_t>(x + 6), y, 92, 15, 20});
        busy.map.Units.push_back({x, static_cast<std::uint16_t>(y + 12), 92, 15, 10});
    }
    std::size_t players = 0;
    for (auto _ : state)
        players = AnalyzeFairness(busy.map).Players.size();
    if (players != 8)
        state.SkipWithError("not every player was analysed");
}
BENCHMARK(BM_AnalyzeFairness128With8Players)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
