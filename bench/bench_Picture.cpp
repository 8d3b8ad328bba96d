// File > Export Image: the whole 128 x 128 map with 600 units at 100 %, drawn and encoded as a
// PNG in memory (the write itself is the disk's); the view's repaint at the closer zooms.

#include "BenchGameData.h"
#include "editor/MapRenderer.h"
#include "editor/ui/MapPainter.h"
#include "editor/ui/MapPicture.h"
#include "platform/PngFile.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tarnwick {
namespace {

void BM_ExportWholeMap128With600Units(benchmark::State& state) {
    TBusyMap busy("tarnwick-bench-picture", 120); // units all over the map
    const TMapData& map = busy.map;
    TMapRenderer renderer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QImage image = PaintMapPicture(renderer, map, TPictureOptions{});
        if (state.range(0) == 1) {
            const auto png =
                EncodePng(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
                          image.height(), static_cast<std::size_t>(image.bytesPerLine()) / 4);
            bytes = png.size();
        } else if (state.range(0) == 2) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            bytes = static_cast<std::size_t>(png.size());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["PNG bytes"] = static_cast<double>(bytes);
}
// 0: the drawing alone; 1: with the PNG file as Export Image makes it; 2: the same picture
// through Qt's own PNG writer, for comparison.
BENCHMARK(BM_ExportWholeMap128With600Units)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A full repaint of a 1280 x 1024 view at 400 %, 200 % and 100 % of a 128 x 128 map with 600
// units (most in the top-left 40 x 32 cells, where the view looks): the picture with its marks
// and selection frames, put on the window's surface as the view does.
void BM_RepaintView1280x1024Closer(benchmark::State& state) {
    TBusyMap busy("tarnwick-bench-closer", 40);
    for (std::size_t i = 0; i < busy.map.Units.size(); i += 3)
        busy.map.Units[i].owner |= kOwnerSelectedBit;
    TMapRenderer renderer;
    const int shift = static_cast<int>(state.range(0));
    const QRect area(0, 0, 1280, 1024);
    QImage surface(1280, 1024, QImage::Format_RGB32);
    PaintMapArea(renderer, busy.map, area, TViewOptions{}, shift); // sprites cached
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, PaintMapArea(renderer, busy.map, area, TViewOptions{}, shift));
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_RepaintView1280x1024Closer)->DenseRange(-2, 0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv); // fonts for the unit marks
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
