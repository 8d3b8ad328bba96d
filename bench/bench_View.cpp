// The editor's pictures: repainting a 1280 x 1024 part of a 128 x 128 map with 600 units, and
// rebuilding the minimap at triple size.

#include "BenchGameData.h"
#include "demodata/DemoData.h"
#include "editor/MapRenderer.h"
#include "editor/MiniMap.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace tarnwick {
namespace {

std::string DataDir() {
    return BenchDataDir("tarnwick-bench-view");
}

// A 128 x 128 map with water, trees and 600 units of every kind that has pictures.
struct TBusyMap {
    TSilentDialogs dialogs;
    TMapData map{DataDir(), dialogs};
    TBusyMap() {
        TRandom::Seed(5);
        map.SetDefaults();
        map.NewMap(128, 0);
        for (int k = 0; k < 40; ++k)
            map.PlaceTile(static_cast<std::uint16_t>((k * 37) % 128),
                          static_cast<std::uint16_t>((k * 53) % 128), k % 2 ? 0x10 : 0x70, 0);
        for (int i = 0; i < 600; ++i)
            map.Units.push_back({static_cast<std::uint16_t>((i * 7) % 40),
                                 static_cast<std::uint16_t>((i * 11) % 32),
                                 static_cast<std::uint8_t>(i % 103),
                                 static_cast<std::uint8_t>((i % 8) | ((i % 8) << 4)), 0});
        map.PrepareUnitPictures();
    }
};

void BM_RepaintView1280x1024(benchmark::State& state) {
    TBusyMap busy;
    TMapRenderer renderer;
    TRgbImage image;
    std::vector<TUnitMark> marks;
    renderer.Render(busy.map, 0, 0, 1280, 1024, TViewOptions{}, image, &marks); // sprites cached
    for (auto _ : state) {
        renderer.Render(busy.map, 0, 0, 1280, 1024, TViewOptions{}, image, &marks);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK(BM_RepaintView1280x1024)->Unit(benchmark::kMillisecond);

// The whole 128 x 128 map with its 600 units at 50 %, 25 % and 12.5 % (2048, 1024 and 512
// pixels square), as a zoomed-out view repaints it.
void BM_RepaintWholeMapZoomed(benchmark::State& state) {
    TBusyMap busy;
    TMapRenderer renderer;
    TRgbImage image;
    std::vector<TUnitMark> marks;
    const int shift = static_cast<int>(state.range(0)), size = (128 * 32) >> shift;
    renderer.RenderScaled(busy.map, 0, 0, size, size, shift, TViewOptions{}, image, &marks);
    for (auto _ : state) {
        renderer.RenderScaled(busy.map, 0, 0, size, size, shift, TViewOptions{}, image, &marks);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK(BM_RepaintWholeMapZoomed)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_MiniMapRebuildAndCompose(benchmark::State& state) {
    TBusyMap busy;
    TMiniMap miniMap;
    miniMap.SetScale(static_cast<int>(state.range(0)));
    TRgbImage image;
    for (auto _ : state) {
        miniMap.Rebuild(busy.map);
        miniMap.Compose(busy.map, 0, 0, 1280, 1024, image);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK(BM_MiniMapRebuildAndCompose)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// Map Properties' era change as the window performs it: tileset and tile image, unit pictures,
// minimap, and the first repaint of the view.
void BM_EraChange128With600Units(benchmark::State& state) {
    TBusyMap busy;
    TMiniMap miniMap;
    TMapRenderer renderer;
    TRgbImage image;
    int era = 0;
    for (auto _ : state) {
        era = era == 0 ? 1 : 0;
        busy.map.ChangeEra(era);
        miniMap.Rebuild(busy.map);
        miniMap.Compose(busy.map, 0, 0, 1280, 1024, image);
        renderer.Render(busy.map, 0, 0, 1280, 1024, TViewOptions{}, image);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}
BENCHMARK(BM_EraChange128With600Units)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
