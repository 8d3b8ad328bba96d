// The block a plug-in hands back, taken into the scenario as the editor takes it. A plug-in may
// write any byte of the block: the input is a list of patches to a block the editor filled from
// a 32 x 32 scenario with units, each a 3-byte offset, a length byte and that many bytes. An odd
// input length offers the units back too, under the editor's placement rules.

#include "FuzzSupport.h"

#include "editor/PlacementRules.h"
#include "plugins/PlugInBlock.h"

#include <algorithm>
#include <vector>

// The demo game data is made before the first input, so that it counts against no time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarnwick::fuzz::DemoDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    static TSilentDialogs dialogs;
    TMapData& map = fuzz::DemoDocument();
    if (!map.HasMap() || map.Width() != 32) {
        map.NewMap(32, 0);
        map.Units = {{3, 3, 0, 0, 0}, {8, 8, 94, 0, 0}, {20, 20, 92, 15, 10}};
    }
    std::vector<std::uint8_t> block(PlugInBlockSize(map));
    FillPlugInBlock(block, map, 0x12345);
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::size_t offset =
            (data[at] | data[at + 1] << 8 | static_cast<std::size_t>(data[at + 2]) << 16) %
            block.size();
        const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
        const std::size_t room = std::min(length, block.size() - offset);
        std::copy_n(data + at + 4, room, block.begin() + static_cast<std::ptrdiff_t>(offset));
        at += 4 + length;
    }
    const TPlacementOptions rules;
    if (TakeBackPlugInBlock(block, map, dialogs, size % 2 == 1 ? &rules : nullptr))
        (void)map.PudBytes(); // what was taken can be saved
    return 0;
}
