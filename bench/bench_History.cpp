// The scenario's history beyond strokes: undo and redo of a rules dialog's step and of an era
// change on a 128 x 128 map with 600 units, and the memory of 100 mixed steps.

#include "BenchGameData.h"
#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/PropertyCommands.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace tarnwick {
namespace {

// A 128 x 128 map with 600 units of 58 kinds and its editor.
struct TBusyScenario {
    TSilentDialogs dialogs;
    TScenarioDocument document{
        std::make_unique<TMapData>(BenchDataDir("tarnwick-bench-history"), dialogs), dialogs};
    TMapData& map = document.Map();
    TQuietView view;
    TMapEditor editor{document, view};
    TBusyScenario() {
        map.SetDefaults();
        map.NewMap(128, 0);
        for (int i = 0; i < 600; ++i)
            map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60) + 1),
                                 static_cast<std::uint16_t>(2 * (i / 60) + 100),
                                 static_cast<std::uint8_t>(i % 58), 0, 0});
        map.PrepareUnitPictures();
        document.Reset();
    }
    void ChangeUnitData(int value) {
        TUnitProperties values = TUnitProperties::Read(map);
        values.Enter(0, 0, std::to_string(value));
        ApplyUnitPropertiesCommand(editor, values);
    }
    void ChangeEra(int era) {
        TMapProperties values = TMapProperties::Read(map);
        values.Era = era;
        ApplyMapPropertiesCommand(editor, values);
    }
};

// Arg 0: the undo is timed; 1: the redo.
void TimeUndoOrRedo(benchmark::State& state, TScenarioDocument& document) {
    const bool undo = state.range(0) == 0;
    for (auto _ : state) {
        if (undo) {
            document.Undo();
            state.PauseTiming();
            document.Redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            document.Undo();
            state.ResumeTiming();
            document.Redo();
        }
    }
}

void BM_UndoRedoUnitProperties(benchmark::State& state) {
    TBusyScenario s;
    s.ChangeUnitData(77);
    TimeUndoOrRedo(state, s.document);
}
BENCHMARK(BM_UndoRedoUnitProperties)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoEraChange(benchmark::State& state) {
    TBusyScenario s;
    s.ChangeEra(1);
    TimeUndoOrRedo(state, s.document);
}
BENCHMARK(BM_UndoRedoEraChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 steps of four kinds: strokes, starting conditions, unit data and a unit placed.
void BM_HistoryOf100MixedSteps(benchmark::State& state) {
    TBusyScenario s;
    for (auto _ : state) {
        state.PauseTiming();
        s.document.Reset();
        s.editor.Tools().Brush().Size = 5;
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            const int x = 32 * (4 + 12 * (i % 10)) + 16, y = 32 * (4 + 8 * (i / 10)) + 16;
            switch (i % 4) {
            case 0:
                s.editor.Tools().ChooseTerrain(i % 8 == 0 ? 0x10 : 0x50);
                s.editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
                s.editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
                break;
            case 1: {
                TStartingConditions values = TStartingConditions::Read(s.map);
                values.Values[0] = static_cast<std::uint16_t>(1000 + i);
                ApplyStartingConditionsCommand(s.editor, values);
                break;
            }
            case 2:
                s.ChangeUnitData(10 + i);
                break;
            default:
                s.map.Units.pop_back(); // room for one more
                s.editor.Tools().ChooseUnit(92);
                s.editor.Tools().MouseDown(TMouseButton::Left, x, y, false, false);
                s.editor.Tools().MouseUp(TMouseButton::Left, x, y, false, false);
                break;
            }
        }
    }
    state.counters["steps"] = static_cast<double>(s.editor.History().UndoSteps());
    state.counters["bytes"] = static_cast<double>(s.editor.History().Bytes());
}
BENCHMARK(BM_HistoryOf100MixedSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// File > Save of a 128 x 128 map with 600 units as the editor gives it: the save checks as a
// step, the region map, the safe write to the temporary directory and the saved state.
void BM_SaveCommand128With600Units(benchmark::State& state) {
    TBusyScenario s;
    s.map.Units.clear();
    for (int i = 0; i < 599; ++i)
        s.map.Units.push_back({static_cast<std::uint16_t>(2 * (i % 60) + 1),
                               static_cast<std::uint16_t>(2 * (i / 60) + 100), 0, 0, 0});
    s.map.Units.push_back({2, 2, 94, 0, 0}); // player 1's start location
    s.document.Reset();
    const std::string file = BenchUserPath("tarnwick-bench-save.pud").string();
    for (auto _ : state)
        if (!SaveFileCommand(s.editor, file))
            state.SkipWithError("save failed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveCommand128With600Units)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
