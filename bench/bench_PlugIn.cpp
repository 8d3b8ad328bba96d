// A whole plug-in run on a 128 x 128 map with 600 units: filling the block, starting the
// program, both messages and taking the (unchanged) scenario back; and the start of the same
// program alone, which is the plug-in's own part of the time.

#include "BenchGameData.h"

#include "editor/PlacementRules.h"
#include "platform/SilentDialogs.h"
#include "plugins/PlugInBlock.h"
#include "plugins/TarnwickInterface.h"
#include "scenario/MapData.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace tarnwick {
namespace {

pid_t Spawn(bool asPlugIn) {
    char program[] = TARNWICK_NOOP_PLUGIN;
    char flag[] = "-TarnwickPlugIn";
    char* argv[] = {program, asPlugIn ? flag : nullptr, nullptr};
    pid_t child = 0;
    posix_spawn(&child, program, nullptr, nullptr, argv, environ);
    return child;
}

TMapData& Scenario() {
    static TSilentDialogs dialogs;
    static std::unique_ptr<TMapData> map = [] {
        auto m = std::make_unique<TMapData>(BenchDataDir("plugin"), dialogs);
        m->SetDefaults();
        m->NewMap(128, 0);
        for (int i = 0; i < 600; ++i)
            m->Units.push_back(
                {static_cast<std::uint16_t>(i % 120), static_cast<std::uint16_t>(i / 5),
                 static_cast<std::uint8_t>(i % 104), static_cast<std::uint8_t>(i % 8), 0});
        return m;
    }();
    return *map;
}

void BM_PlugInRunThatChangesNothing(benchmark::State& state) {
    const std::string name = "/tarnwick-bench-block-" + std::to_string(getpid());
    setenv("TARNWICK_PLUGIN_BLOCK", name.c_str(), 1);
    TMapData& map = Scenario();
    TSilentDialogs dialogs;
    for (auto _ : state) {
        TTarnwickInterface host;
        const auto block = host.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(map)));
        FillPlugInBlock(block, map, host.Endpoint());
        const pid_t child = Spawn(true);
        host.AcceptOnlyFrom(child);
        bool closed = false;
        for (int wait = 0; !closed && wait < 50; ++wait) {
            host.WaitForMessage(100);
            while (const auto message = host.ReceiveMessage()) {
                if (message->Message == WM_PLUGINCLOSED) {
                    TakeBackPlugInBlock(block, map, dialogs);
                    closed = true;
                }
                host.Acknowledge();
            }
        }
        host.CloseInterface();
        waitpid(child, nullptr, 0);
        if (!closed) {
            state.SkipWithError("the plug-in did not hand the scenario back");
            break;
        }
    }
}
BENCHMARK(BM_PlugInRunThatChangesNothing)->Unit(benchmark::kMillisecond);

// The editor's own part of a run, without the program: making and filling the block, reading it
// back as the plug-in left it and taking it back, with the units offered (arg 1) or not.
void BM_EditorPartOfARun(benchmark::State& state) {
    const std::string name = "/tarnwick-bench-part-" + std::to_string(getpid());
    setenv("TARNWICK_PLUGIN_BLOCK", name.c_str(), 1);
    TMapData& map = Scenario();
    TSilentDialogs dialogs;
    const TPlacementOptions rules;
    for (auto _ : state) {
        TTarnwickInterface host;
        const auto block = host.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(map)));
        FillPlugInBlock(block, map, host.Endpoint());
        const auto copy = host.ReadBlock();
        if (!copy || !TakeBackPlugInBlock(*copy, map, dialogs, state.range(0) ? &rules : nullptr)) {
            state.SkipWithError("the block was not taken back");
            break;
        }
        host.CloseInterface();
    }
}
BENCHMARK(BM_EditorPartOfARun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlugInProgramStartAlone(benchmark::State& state) {
    for (auto _ : state)
        waitpid(Spawn(false), nullptr, 0);
}
BENCHMARK(BM_PlugInProgramStartAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
