// A PUD file as the editor opens it, then saved as the editor saves it, and as `info` inspects it.

#include "FuzzSupport.h"

#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"
#include "scenario/PudInfo.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    static TSilentDialogs dialogs;
    static std::unique_ptr<TMapData> map = [] {
        auto made = std::make_unique<TMapData>((fuzz::GameDir() / "DATA").string(), dialogs);
        made->SetDefaults();
        return made;
    }();
    InspectPud(std::vector<std::uint8_t>(data, data + size));
    const std::string file = fuzz::ScratchFile(data, size, ".pud");
    if (map->LoadFromPud(file) && map->HasMap()) {
        map->RebuildRegions();
        map->SaveToPud(file + ".out");
    }
    return 0;
}
