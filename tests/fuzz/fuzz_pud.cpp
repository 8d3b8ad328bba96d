// A PUD file as the editor opens it, then saved as the editor saves it, and as `info` inspects it.

#include "FuzzSupport.h"

#include "scenario/PudInfo.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    TMapData* const map = &fuzz::DemoDocument();
    InspectPud(std::vector<std::uint8_t>(data, data + size));
    const std::string file = fuzz::ScratchFile(data, size, ".pud");
    if (map->LoadFromPud(file) && map->HasMap()) {
        map->RebuildRegions();
        map->SaveToPud(file + ".out");
    }
    return 0;
}
