// Start-up of the editor to the first painted map, on the demo data and the offscreen platform.

#include "demodata/DemoData.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "platform/SilentDialogs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick {
namespace {

std::filesystem::path GameDir() {
    static const std::filesystem::path game = [] {
        const auto dir = std::filesystem::temp_directory_path() / "tarnwick-bench-startup";
        demo::WriteDemoGameData(dir, demo::MakeDemoArchives());
        setenv("TARNWICK_CONFIG_DIR", (dir / "config").c_str(), 1);
        return dir;
    }();
    return game;
}

void BM_StartUpToFirstPaintedMap(benchmark::State& state) {
    const std::string game = GameDir().string();
    for (auto _ : state) {
        TSilentDialogs dialogs;
        TMapEdForm form(dialogs, {game, ""});
        form.show();
        // The first paint of the map view ends the measurement.
        const QImage painted = form.View()->grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        if (!form.Initialised())
            state.SkipWithError("start-up failed");
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaintedMap)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace tarnwick

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
