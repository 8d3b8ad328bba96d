// The terrain engine and the placement rules: a new map's fill, a 5 x 5 stroke of water into
// grass, the region map of a map with many regions, and one placement check among 600 units.

#include "BenchGameData.h"
#include "demodata/DemoData.h"
#include "editor/MapEditor.h"
#include "editor/PlacementOverlay.h"
#include "editor/PlacementRules.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"
#include "terrain/BrushStroke.h"
#include "terrain/ResizeMap.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <filesystem>

namespace tarnwick {
namespace {

std::string DataDir() {
    return BenchDataDir("tarnwick-bench-terrain");
}

// A new 128 x 128 map: light grass placed in the middle spreads over every cell.
void BM_NewMapFill128(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    for (auto _ : state)
        map.NewMap(128, 0);
}
BENCHMARK(BM_NewMapFill128)->Unit(benchmark::kMillisecond);

// A 128 x 128 map with 600 units made 64 x 64 (the old top-left quarter kept) and then 128 x
// 128 again at its centre with water around it, as Player > Map Size does: one pass is both.
void BM_Resize128To64AndBackWith600Units(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back(
            {static_cast<std::uint16_t>((i * 7) % 60), static_cast<std::uint16_t>((i * 11) % 60),
             static_cast<std::uint8_t>(i % 103), static_cast<std::uint8_t>(i % 8), 0});
    for (auto _ : state) {
        ResizeMap(map, {64, 0, 0, TResizeFill::Grass});
        ResizeMap(map, {128, 32, 32, TResizeFill::Water});
        if (map.Units.size() != 600) {
            state.SkipWithError("units were lost");
            break;
        }
        state.PauseTiming(); // back where they were, untimed
        ResizeMap(map, {128, -32, -32, TResizeFill::Grass});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Resize128To64AndBackWith600Units)->Unit(benchmark::kMillisecond);

void BM_WaterStroke5x5IntoGrass(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    TBrushStroke stroke;
    TBrushSettings settings;
    settings.Tile = 0x10;
    settings.Size = 5;
    int spot = 0;
    for (auto _ : state) {
        // Strokes 10 cells apart always land on untouched grass; the map is renewed when full.
        if (spot == 144) {
            state.PauseTiming();
            map.NewMap(128, 0);
            spot = 0;
            state.ResumeTiming();
        }
        stroke.Paint(map, 4 + 10 * (spot % 12), 4 + 10 * (spot / 12), settings);
        stroke.EndStroke();
        ++spot;
    }
}
BENCHMARK(BM_WaterStroke5x5IntoGrass)->Unit(benchmark::kMicrosecond);

void BM_RebuildRegionsManyRegions(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    // Single water cells on a grid with coast between: thousands of water regions, land in
    // strips, coast cells that look for land.
    for (std::uint16_t y = 0; y < 128; ++y)
        for (std::uint16_t x = 0; x < 128; ++x)
            map.setSQM(x, y, (x % 3 == 0 && y % 3 == 0) ? 0x40 : ((x + y) % 5 == 0 ? 0x82 : 0x01));
    for (auto _ : state)
        map.RebuildRegions();
    state.counters["regions"] = map.getREGM(126, 126);
}
BENCHMARK(BM_RebuildRegionsManyRegions)->Unit(benchmark::kMillisecond);

void BM_IsValidUnitPositionAmong600Units(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60)),
                             static_cast<std::uint16_t>(2 * (i / 60)),
                             static_cast<std::uint8_t>(i % 58), 0, 0});
    const TPlacementOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(IsValidUnitPosition(map, options, 0, 100, 100, nullptr, 0));
}
BENCHMARK(BM_IsValidUnitPositionAmong600Units)->Unit(benchmark::kMicrosecond);

// One mouse-move step of a 5 x 5 water brush dragged across a 128 x 128 map with 600 units:
// the stroke, the re-check of the units it touches and the invalidation; the argument is the
// symmetry (0 none, 3 four ways: the stroke at four places, written to each other's images).
// With `overlay`, View > Placement Overlay is on for a Town Hall (4 x 4): each step's notice and
// the overlay computed afresh for the whole map are timed too.
void DragWaterBrush(benchmark::State& state, bool overlay) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60) + 1),
                             static_cast<std::uint16_t>(2 * (i / 60) + 100),
                             static_cast<std::uint8_t>(i % 58 == 4 || i % 58 == 5 ? 0 : i % 58), 0,
                             0});
    TQuietView view;
    TMapEditor editor(document, view);
    document.Reset();
    editor.Symmetry = static_cast<TSymmetry>(state.range(0));
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Size = 5;
    editor.Tools().MouseDown(TMouseButton::Left, 16, 16, false, false);
    TPlacementOverlay placement;
    constexpr int kTownHall = 74;
    int step = 0;
    for (auto _ : state) {
        // A new tile every step, row after row, 6 tiles apart so that every step paints.
        const int tile = step++ % (20 * 16);
        editor.Tools().MouseMove(16 + 32 * (2 + 6 * (tile % 20)), 16 + 32 * (2 + 6 * (tile / 20)),
                                 false, false);
        if (overlay) {
            document.Announce();
            benchmark::DoNotOptimize(placement.Grid(map, document.Version(), editor.Placement(),
                                                    editor.Symmetry, kTownHall, 0));
        }
        if (tile == 20 * 16 - 1) {
            state.PauseTiming();
            map.NewMap(128, 0);
            state.ResumeTiming();
        }
    }
}

void BM_MouseMoveStep5x5With600Units(benchmark::State& state) {
    DragWaterBrush(state, false);
}
BENCHMARK(BM_MouseMoveStep5x5With600Units)
    ->Arg(static_cast<int>(TSymmetry::None))
    ->Arg(static_cast<int>(TSymmetry::FourWay))
    ->Unit(benchmark::kMicrosecond);

// Undo and redo of one 5 x 5 water stroke on a 128 x 128 map with 600 units.
void BM_UndoRedo5x5Stroke(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60) + 1),
                             static_cast<std::uint16_t>(2 * (i / 60) + 100), 0, 0, 0});
    TQuietView view;
    TMapEditor editor(document, view);
    document.Reset();
    editor.Tools().ChooseTerrain(0x10);
    editor.Tools().Brush().Size = 5;
    editor.Tools().MouseDown(TMouseButton::Left, 32 * 20 + 16, 32 * 20 + 16, false, false);
    editor.Tools().MouseUp(TMouseButton::Left, 32 * 20 + 16, 32 * 20 + 16, false, false);
    const bool undo = state.range(0) == 0;
    for (auto _ : state) {
        if (undo) {
            document.Undo();
            state.PauseTiming();
            document.Redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            document.Undo();
            state.ResumeTiming();
            document.Redo();
        }
    }
}
// 0 undo, 1 redo.
BENCHMARK(BM_UndoRedo5x5Stroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The memory of 100 steps: 5 x 5 water strokes at 100 places of a 128 x 128 map.
void BM_HistoryOf100Strokes(benchmark::State& state) {
    TSilentDialogs dialogs;
    TScenarioDocument document(std::make_unique<TMapData>(DataDir(), dialogs), dialogs);
    TMapData& map = document.Map();
    map.SetDefaults();
    TQuietView view;
    TMapEditor editor(document, view);
    document.Reset();
    for (auto _ : state) {
        state.PauseTiming();
        map.NewMap(128, 0);
        document.Reset();
        editor.Tools().ChooseTerrain(0x10);
        editor.Tools().Brush().Size = 5;
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            const int x = 32 * (4 + 12 * (i % 10)) + 16, y = 32 * (4 + 12 * (i / 10)) + 16;
            editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
            editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
        }
    }
    state.counters["steps"] = static_cast<double>(editor.History().UndoSteps());
    state.counters["bytes"] = static_cast<double>(editor.History().Bytes());
}
BENCHMARK(BM_HistoryOf100Strokes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlacementOverlayAfterStep5x5With600Units(benchmark::State& state) {
    DragWaterBrush(state, true);
}
BENCHMARK(BM_PlacementOverlayAfterStep5x5With600Units)
    ->Arg(static_cast<int>(TSymmetry::None))
    ->Arg(static_cast<int>(TSymmetry::FourWay))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
