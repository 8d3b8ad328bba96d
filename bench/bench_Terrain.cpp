// The terrain engine and the placement rules: a new map's fill, a 5 x 5 stroke of water into
// grass, the region map of a map with many regions, and one placement check among 600 units.

#include "demodata/DemoData.h"
#include "editor/PlacementRules.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "SilentDialogs.h"
#include "terrain/BrushStroke.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace tarnwick {
namespace {

std::string DataDir() {
    static const std::filesystem::path game = [] {
        const auto dir = std::filesystem::temp_directory_path() / "tarnwick-bench-terrain";
        demo::WriteDemoGameData(dir, demo::MakeDemoArchives());
        return dir;
    }();
    return (game / "DATA").string();
}

void BM_NewMapFill128(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(DataDir(), dialogs);
    map.SetDefaults();
    for (auto _ : state)
        map.NewMap(128, 0);
}
BENCHMARK(BM_NewMapFill128)->Unit(benchmark::kMillisecond);

void BM_WaterStroke5x5IntoGrass(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(DataDir(), dialogs);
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
    TMapData map(DataDir(), dialogs);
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
    TMapData map(DataDir(), dialogs);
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

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
