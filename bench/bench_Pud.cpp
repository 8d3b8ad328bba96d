// Scenario files and game data: loading and saving a 128 x 128 scenario with 600 units, the
// image of all tiles of an era, and the pictures of all unit types.

#include "BenchGameData.h"
#include "demodata/DemoData.h"
#include "editor/Recovery.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

// Demo game data and scratch files in a directory of their own, in memory where the system has
// a RAM disk, so that the figures measure the editor and not the disk.
struct TBenchFiles {
    std::filesystem::path root;
    TBenchFiles() {
        const std::filesystem::path shm = "/dev/shm";
        root = BenchUserPath("tarnwick-bench", std::filesystem::is_directory(shm)
                                                   ? shm
                                                   : std::filesystem::temp_directory_path());
        std::filesystem::create_directories(root);
        demo::WriteDemoGameData(root / "game", demo::MakeDemoArchives());
    }
    ~TBenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string DataDir() const { return (root / "game" / "DATA").string(); }
    std::string File(const char* name) const { return (root / name).string(); }
};

TBenchFiles& Files() {
    static TBenchFiles files;
    return files;
}

// A 128 x 128 Forest scenario with 600 units of many types, saved once.
std::unique_ptr<TMapData> FullScenario(TSilentDialogs& dialogs) {
    TRandom::Seed(1);
    auto map = std::make_unique<TMapData>(Files().DataDir(), dialogs);
    map->SetDefaults();
    map->NewMap(128, 0);
    for (int i = 0; i < 600; ++i)
        map->Units.push_back({static_cast<std::uint16_t>(i % 120),
                              static_cast<std::uint16_t>(i / 5), static_cast<std::uint8_t>(i % 104),
                              static_cast<std::uint8_t>(i % 8), 0});
    map->SaveToPud(Files().File("full.pud"));
    return map;
}

void BM_LoadPud128With600Units(benchmark::State& state) {
    TSilentDialogs dialogs;
    auto map = FullScenario(dialogs);
    map->LoadFromPud(Files().File("full.pud")); // pictures of every type loaded
    for (auto _ : state) {
        map->SetDefaults();
        if (!map->LoadFromPud(Files().File("full.pud")))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadPud128With600Units)->Unit(benchmark::kMicrosecond);

void SaveRepeatedly(benchmark::State& state, const std::string& path) {
    TSilentDialogs dialogs;
    auto map = FullScenario(dialogs);
    for (auto _ : state)
        if (!map->SaveToPud(path))
            state.SkipWithError("save failed");
}

void BM_SavePud128With600Units(benchmark::State& state) {
    SaveRepeatedly(state, Files().File("saved.pud"));
}
BENCHMARK(BM_SavePud128With600Units)->Unit(benchmark::kMicrosecond);

// The same on the disk of the temporary directory, where the flush to disk costs what it costs.
void BM_SavePud128With600UnitsToDisk(benchmark::State& state) {
    const auto path = BenchUserPath("tarnwick-bench-saved.pud");
    SaveRepeatedly(state, path.string());
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavePud128With600UnitsToDisk)->Unit(benchmark::kMicrosecond);

// A recovery copy of the same scenario in the temporary directory: 0, what the editor's thread
// spends (the bytes; the pause a painting step may meet); 1, the whole copy with its sidecar,
// flushed to disk (done on a thread of its own).
void BM_RecoveryCopy128With600Units(benchmark::State& state) {
    TSilentDialogs dialogs;
    auto map = FullScenario(dialogs);
    const auto directory = BenchUserPath("tarnwick-bench-recovery");
    TRecoveryWriter writer(directory, 1);
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = map->PudBytes();
        if (state.range(0) == 1)
            writer.WriteNow(bytes, "/maps/full.pud");
        benchmark::DoNotOptimize(bytes.data());
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_RecoveryCopy128With600Units)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_MakeAllTilesBitmap(benchmark::State& state) {
    TSilentDialogs dialogs;
    TTerrainData terrain;
    terrain.LoadFromMaindat(Files().root / "game" / "DATA" / "MAINDAT.WAR",
                            static_cast<int>(state.range(0)), dialogs);
    for (auto _ : state) {
        terrain.MakeAllTilesBitmap();
        benchmark::DoNotOptimize(terrain.TilesBmp());
    }
}
BENCHMARK(BM_MakeAllTilesBitmap)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadGraphicsOfAllTypes(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(Files().DataDir(), dialogs);
    map.SetDefaults();
    map.NewMap(32, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        map.ReleaseAllGfx();
        for (int t = 0; t < kUnitTypes; ++t)
            map.LoadGfxFromMaindat(map.MaindatFile(), t);
    }
}
BENCHMARK(BM_LoadGraphicsOfAllTypes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The pictures of every type of an era as opening a scenario loads them: one batch, the archive
// opened once.
void BM_PrepareAllUnitPicturesOfAnEra(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(Files().DataDir(), dialogs);
    map.SetDefaults();
    map.NewMap(32, static_cast<int>(state.range(0)));
    for (int t = 0; t < kUnitTypes; ++t)
        map.Units.push_back({static_cast<std::uint16_t>(t % 32), static_cast<std::uint16_t>(t / 32),
                             static_cast<std::uint8_t>(t), 0, 0});
    for (auto _ : state) {
        map.ReleaseAllGfx();
        map.PrepareUnitPictures();
    }
}
BENCHMARK(BM_PrepareAllUnitPicturesOfAnEra)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadPud128With600UnitsFromMemory(benchmark::State& state) {
    TSilentDialogs dialogs;
    auto map = FullScenario(dialogs);
    std::ifstream in(Files().File("full.pud"), std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    map->LoadFromPud(Files().File("full.pud"));
    for (auto _ : state) {
        map->SetDefaults();
        if (!map->LoadFromPudBytes("full.pud", bytes))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadPud128With600UnitsFromMemory)->Unit(benchmark::kMicrosecond);

// A hundred small scenarios loaded one after another from files, as a batch tool does.
void BM_Load100SmallScenarios(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(Files().DataDir(), dialogs);
    map.SetDefaults();
    std::vector<std::string> files;
    for (int k = 0; k < 100; ++k) {
        map.NewMap(32, k % 4);
        map.Units = {{2, 2, 94, 0, 0}, {5, 5, static_cast<std::uint8_t>(k % 58), 0, 0}};
        files.push_back(Files().File(("small" + std::to_string(k) + ".pud").c_str()));
        map.SaveToPud(files.back());
    }
    for (auto _ : state)
        for (const std::string& file : files)
            if (!map.LoadFromPud(file))
                state.SkipWithError("load failed");
}
BENCHMARK(BM_Load100SmallScenarios)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
