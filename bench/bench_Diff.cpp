// Maps in version control: the diff of two 128 x 128 scenarios with 600 units each, and their
// three-way merge, by the core alone and with the merged scenario saved as the tool saves it.

#include "BenchGameData.h"
#include "scenario/PudLayers.h"
#include "scenario/ScenarioMerge.h"

#include <benchmark/benchmark.h>

namespace tarnwick {
namespace {

// The busy map and two sides changed from it: each paints cells, moves units and changes a rule
// in its own half.
struct TVersions {
    TBusyMap busy{"tarnwick-bench-diff", 128};
    std::vector<std::uint8_t> base, ours, theirs;
    TNameTable names = [this](int entry) { return busy.map.UnitText(entry); };
    TVersions() {
        TMapData& map = busy.map;
        base = map.PudBytes();
        ours = Side(0, 3);
        map.LoadFromPudBytes("base", base);
        theirs = Side(64, 4);
    }
    std::vector<std::uint8_t> Side(int left, int player) {
        TMapData& map = busy.map;
        for (int k = 0; k < 300; ++k)
            map.setMTXM(static_cast<std::uint16_t>(left + k % 60),
                        static_cast<std::uint16_t>(k / 3),
                        static_cast<std::uint16_t>(0x50 | k % 4));
        for (TPudUnit& unit : map.Units)
            if (unit.x >= left && unit.x < left + 60 && unit.y % 5 == 0)
                ++unit.y;
        map.SGLD[static_cast<std::size_t>(player)] = 9000;
        return map.PudBytes();
    }
};

TVersions& Versions() {
    static TVersions versions;
    return versions;
}

void BM_Diff128With600Units(benchmark::State& state) {
    TVersions& v = Versions();
    for (auto _ : state) {
        const TScenarioDiff diff =
            DiffScenarios(ReadPudLayers(v.base), ReadPudLayers(v.ours), v.names);
        benchmark::DoNotOptimize(DiffText(diff));
    }
}
BENCHMARK(BM_Diff128With600Units)->Unit(benchmark::kMillisecond);

void BM_Merge128With600Units(benchmark::State& state) {
    TVersions& v = Versions();
    for (auto _ : state) {
        const TScenarioMerge merge = MergeScenarios(ReadPudLayers(v.base), ReadPudLayers(v.ours),
                                                    ReadPudLayers(v.theirs), v.names);
        if (!merge.Conflicts.empty())
            state.SkipWithError(merge.Conflicts.front().c_str());
        benchmark::DoNotOptimize(PudBytesOf(merge.Merged));
    }
}
BENCHMARK(BM_Merge128With600Units)->Unit(benchmark::kMillisecond);

// As tarnwick-pud merge: the merged scenario opened and its bytes saved with the region map.
void BM_MergeAndSave128With600Units(benchmark::State& state) {
    TVersions& v = Versions();
    for (auto _ : state) {
        const TScenarioMerge merge = MergeScenarios(ReadPudLayers(v.base), ReadPudLayers(v.ours),
                                                    ReadPudLayers(v.theirs), v.names);
        v.busy.map.LoadFromPudBytes("merged", PudBytesOf(merge.Merged));
        v.busy.map.RebuildRegions();
        benchmark::DoNotOptimize(v.busy.map.PudBytes());
    }
}
BENCHMARK(BM_MergeAndSave128With600Units)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
