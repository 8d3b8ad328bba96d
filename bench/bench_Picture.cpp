// File > Export Image: the whole 128 x 128 map with 600 units at 100 %, drawn and encoded as a
// PNG in memory (the write itself is the disk's).

#include "BenchGameData.h"
#include "editor/MapRenderer.h"
#include "editor/ui/MapPicture.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tarnwick {
namespace {

void BM_ExportWholeMap128With600Units(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapData map(BenchDataDir("tarnwick-bench-picture"), dialogs);
    TRandom::Seed(5);
    map.SetDefaults();
    map.NewMap(128, 0);
    for (int k = 0; k < 40; ++k)
        map.PlaceTile(static_cast<std::uint16_t>((k * 37) % 128),
                      static_cast<std::uint16_t>((k * 53) % 128), k % 2 ? 0x10 : 0x70, 0);
    for (int i = 0; i < 600; ++i)
        map.Units.push_back(
            {static_cast<std::uint16_t>((i * 7) % 120), static_cast<std::uint16_t>((i * 11) % 120),
             static_cast<std::uint8_t>(i % 103), static_cast<std::uint8_t>(i % 8), 0});
    map.PrepareUnitPictures();
    TMapRenderer renderer;
    const bool encode = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QImage image = PaintMapPicture(renderer, map, TPictureOptions{});
        if (encode) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG", static_cast<int>(state.range(1)));
            benchmark::DoNotOptimize(png.data());
            bytes = static_cast<std::size_t>(png.size());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["PNG bytes"] = static_cast<double>(bytes);
}
// The drawing alone; with the PNG encoding at Qt's default compression (what File > Export Image
// writes) and, for comparison, at quality 80 (faster, larger files).
BENCHMARK(BM_ExportWholeMap128With600Units)
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({1, 80})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv); // fonts for the unit marks
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
