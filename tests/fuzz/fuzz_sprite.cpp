// A unit picture entry as the editor decodes it, with five stored facings and with one.

#include "gamedata/UnitGraphics.h"

#include <exception>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    const std::vector<std::uint8_t> entry(data, data + size);
    for (int facings : {5, 1}) {
        TUnitGfx gfx;
        try {
            MakeGfxBmp(entry, facings, gfx);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
