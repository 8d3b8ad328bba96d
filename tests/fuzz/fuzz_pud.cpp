// A PUD file as the editor reads it (from memory: the reader and checks are the same), saved as
// the editor saves it and read again, as `info` inspects it, and as diff and merge read it: a
// scenario differs from nothing of itself, merges with itself cleanly and writes back as it was. A
// file that gives no map is not followed by the editor's stand-in map, which ordinary tests cover.

#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "scenario/PudInfo.h"
#include "scenario/ScenarioMerge.h"

#include <algorithm>
#include <vector>

// The demo game data is made before the first input, so that it counts against no time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarnwick::fuzz::DemoDocument();
    return 0;
}

namespace {

void CompareAndMerge(const std::vector<std::uint8_t>& bytes) {
    using namespace tarnwick;
    TPudLayers layers;
    try {
        layers = ReadPudLayers(bytes);
    } catch (const ETarnwickError&) {
        return;
    }
    const TNameTable names = [](int entry) { return fuzz::DemoDocument().UnitText(entry); };
    ScenarioText(layers, names);
    if (!DiffScenarios(layers, layers, names).Empty())
        __builtin_trap();
    const TScenarioMerge merge = MergeScenarios(layers, layers, layers, names);
    if (!merge.Conflicts.empty() ||
        !DiffScenarios(layers, ReadPudLayers(PudBytesOf(merge.Merged)), names).Empty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    TMapData* const map = &fuzz::DemoDocument();
    map->NewMapAfterFailedLoad = false;
    std::vector<std::uint8_t> bytes(data, data + size);
    InspectPud(bytes);
    CompareAndMerge(bytes);
    if (map->LoadFromPudBytes("fuzz.pud", std::move(bytes)) && map->HasMap()) {
        map->RebuildRegions();
        std::vector<std::uint8_t> saved = map->PudBytes();
        // What the editor writes it reads back as it was. The region map is never read (saves
        // rebuild it), so the copy read back takes the saved one rather than a second rebuild.
        if (!map->LoadFromPudBytes("saved.pud", saved))
            __builtin_trap();
        std::vector<std::uint8_t> again = map->PudBytes();
        for (const auto& chunk : InspectPud(saved).Chunks)
            if (chunk.Name == "REGM" && again.size() == saved.size())
                std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(chunk.Offset + 8),
                            chunk.Length,
                            again.begin() + static_cast<std::ptrdiff_t>(chunk.Offset + 8));
        if (again != saved)
            __builtin_trap();
    }
    return 0;
}
