// A side file as File > Import reads it; the first byte picks the format it claims to be.

#include "FuzzSupport.h"

#include "platform/BinaryFile.h"
#include "scenario/SideFileImport.h"

#include <array>
#include <exception>
#include <vector>

// The demo game data is made before the first input, so that it counts against no time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarnwick::fuzz::DemoDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    TMapData& map = fuzz::DemoDocument();
    if (!map.HasMap())
        map.NewMap(32, 0);
    if (size == 0)
        return 0;
    static const std::array<const char*, 7> names = {"a.unt", "a.un",  "a.up", "a.pl",
                                                     "a.alo", "a.alw", "a.txt"};
    TMemoryReadFile file(std::vector<std::uint8_t>(data + 1, data + size));
    try {
        ImportSideFileFrom(map, file, names[data[0] % names.size()]);
    } catch (const std::exception&) {
    }
    return 0;
}
