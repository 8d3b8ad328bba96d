// A PUD file as the editor reads it (from memory: the reader and checks are the same), saved as
// the editor saves it and read again, and as `info` inspects it. A file that gives no map is not
// followed by the editor's stand-in map, which ordinary tests cover.

#include "FuzzSupport.h"

#include "scenario/PudInfo.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    TMapData* const map = &fuzz::DemoDocument();
    map->NewMapAfterFailedLoad = false;
    std::vector<std::uint8_t> bytes(data, data + size);
    InspectPud(bytes);
    if (map->LoadFromPudBytes("fuzz.pud", std::move(bytes)) && map->HasMap()) {
        map->RebuildRegions();
        std::vector<std::uint8_t> saved = map->PudBytes();
        if (!map->LoadFromPudBytes("saved.pud", saved) || map->PudBytes() != saved)
            __builtin_trap(); // what the editor writes, it reads back as it was
    }
    return 0;
}
