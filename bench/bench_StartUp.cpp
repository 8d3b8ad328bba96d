// The windows on the demo data and the offscreen platform: start-up to the first painted map,
// opening the property dialogs, the unit palette.

#include "BenchGameData.h"
#include "demodata/DemoData.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapView.h"
#include "editor/ui/UnitPalette.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"
#include "scenario/ui/RestrictionPropertiesForm.h"
#include "scenario/ui/ScenarioPropertiesForms.h"
#include "scenario/ui/UnitPropertiesForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick {
namespace {

std::filesystem::path GameDir() {
    static const std::filesystem::path game = [] {
        const auto dir = BenchUserPath("tarnwick-bench-startup");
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

// File > Open of a 128 x 128 scenario with 600 units until the view shows it.
void BM_OpenScenarioToFirstPaint(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapEdForm form(dialogs, {GameDir().string(), ""});
    form.show();
    TMapData& map = *form.Map();
    // Ground units of player 1 on cells of their own, all where the editor accepts them, so
    // that opening asks nothing.
    map.Units.push_back({0, 0, 94, 0, 0});
    for (int i = 0; i < 599; ++i)
        map.Units.push_back({static_cast<std::uint16_t>(2 + i % 120),
                             static_cast<std::uint16_t>(2 + (i / 120) * 3),
                             static_cast<std::uint8_t>(2 * (i % 10)), 0, 0});
    const std::string file = (GameDir() / "open.pud").string();
    map.SaveToPud(file);
    for (auto _ : state) {
        if (!form.OpenFile(file))
            state.SkipWithError("open failed");
        const QImage painted = form.View()->grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
    }
    form.close();
}
BENCHMARK(BM_OpenScenarioToFirstPaint)->Unit(benchmark::kMillisecond);

// Opening the property dialogs on a 128 x 128 map with 600 units: the window is made, filled
// from the document and shown.
void BM_OpenPropertyDialogs(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapEdForm form(dialogs, {GameDir().string(), ""});
    form.show();
    TMapData& map = *form.Map();
    for (int i = 0; i < 600; ++i)
        map.Units.push_back(
            {static_cast<std::uint16_t>((i * 7) % 128), static_cast<std::uint16_t>((i * 11) % 128),
             static_cast<std::uint8_t>(i % 103), static_cast<std::uint8_t>(i % 8), 0});
    map.PrepareUnitPictures();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            TMapPropertiesForm dialog(&form);
            dialog.Show(TMapProperties::Read(map));
            dialog.show();
            QApplication::processEvents();
            break;
        }
        case 1: {
            TPlayerPropertiesForm dialog(&form, map);
            dialog.Show(TPlayerProperties::Read(map));
            dialog.show();
            QApplication::processEvents();
            break;
        }
        case 2: {
            TStartingConditionsForm dialog(&form, dialogs);
            dialog.Show(TStartingConditions::Read(map));
            dialog.show();
            QApplication::processEvents();
            break;
        }
        case 3: {
            TUnitPropertiesForm dialog(&form, dialogs, map);
            dialog.show();
            QApplication::processEvents();
            break;
        }
        case 4: {
            TUpgradePropertiesForm dialog(&form, dialogs, map);
            dialog.show();
            QApplication::processEvents();
            break;
        }
        default: {
            TRestrictionPropertiesForm dialog(&form, map);
            dialog.show();
            QApplication::processEvents();
            break;
        }
        }
    }
    form.close();
}
// 0 Map, 1 Player, 2 Starting Conditions, 3 Unit, 4 Upgrade, 5 Restriction Properties.
BENCHMARK(BM_OpenPropertyDialogs)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Unit Properties: one step of the scroll bar shows the next unit type in every field.
void BM_UnitPropertiesScrollStep(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapEdForm form(dialogs, {GameDir().string(), ""});
    form.show();
    TUnitPropertiesForm dialog(&form, dialogs, *form.Map());
    dialog.show();
    QApplication::processEvents();
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % 87;
        dialog.ScrollBar()->setValue(position);
        QApplication::processEvents(); // the fields repaint
    }
}
BENCHMARK(BM_UnitPropertiesScrollStep)->Unit(benchmark::kMicrosecond);

// The unit palette: filled anew with every picture (choosing another player does it), and
// filtered by one keystroke.
void BM_UnitPalette(benchmark::State& state) {
    TSilentDialogs dialogs;
    TMapEdForm form(dialogs, {GameDir().string(), ""});
    form.show();
    QApplication::processEvents();
    const bool filter = state.range(0) == 1;
    int player = 0;
    for (auto _ : state) {
        if (filter) {
            form.UnitPalette()->LeFilter()->setText(player++ % 2 ? "kn" : "kni");
        } else {
            player = (player + 1) % 8;
            form.Action("Player" + QString::number(player + 1) + "1")->trigger();
        }
        QApplication::processEvents(); // the palette repaints
    }
    form.close();
}
// 0: filled with the pictures of the next player; 1: a keystroke in the filter.
BENCHMARK(BM_UnitPalette)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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
