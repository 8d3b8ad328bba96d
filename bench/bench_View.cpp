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

// The units in the top-left 40 x 32 cells, which the 1280 x 1024 view shows.
struct TViewMap : TBusyMap {
    TViewMap() : TBusyMap("tarnwick-bench-view", 40) {}
};

void BM_RepaintView1280x1024(benchmark::State& state) {
    TViewMap busy;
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
    TViewMap busy;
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
    TViewMap busy;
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
    TViewMap busy;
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
