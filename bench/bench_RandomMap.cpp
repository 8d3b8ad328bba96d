// Random maps: making a 128 x 128 map for eight players and a 64 x 64 one for two; and, for each
// style at 128 x 128 with four players over 100 seeds, how many met every rule with the first
// layout (the counters "first" and "spread", the largest nearest-gold spread seen).

#include "BenchGameData.h"
#include "editor/MapAnalysis.h"
#include "editor/RandomMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace tarnwick {
namespace {

TMapData& Map() {
    static TSilentDialogs dialogs;
    static TMapData map(BenchDataDir("tarnwick-bench-random"), dialogs);
    return map;
}

void BM_Generate(benchmark::State& state) {
    TRandomMapOptions options;
    options.Size = static_cast<int>(state.range(0));
    options.Players = static_cast<int>(state.range(1));
    std::uint32_t seed = 1;
    Map(); // the game data read before the clock starts
    for (auto _ : state) {
        options.Seed = seed++;
        if (const auto why = GenerateRandomMap(Map(), options))
            state.SkipWithError(why->c_str());
    }
}
BENCHMARK(BM_Generate)->Args({128, 8})->Args({64, 2})->Unit(benchmark::kMillisecond);

void BM_HundredSeeds128For4(benchmark::State& state) {
    TRandomMapOptions options;
    options.Size = 128;
    options.Players = 4;
    options.Style = static_cast<TMapStyle>(state.range(0));
    for (auto _ : state) {
        int first = 0, spread = 0, failed = 0;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            options.Seed = seed;
            int attempts = 0;
            if (GenerateRandomMap(Map(), options, &attempts)) {
                ++failed;
                continue;
            }
            first += attempts == 1 ? 1 : 0;
            const TMapFairness fairness = AnalyzeFairness(Map());
            const auto [low, high] = std::minmax_element(
                fairness.Players.begin(), fairness.Players.end(), [](const auto& a, const auto& b) {
                    return a.NearestMine->Steps < b.NearestMine->Steps;
                });
            spread = std::max(spread, high->NearestMine->Steps - low->NearestMine->Steps);
        }
        state.counters["first"] = first;
        state.counters["failed"] = failed;
        state.counters["spread"] = spread;
    }
}
BENCHMARK(BM_HundredSeeds128For4)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
