// A WAR archive as the editor reads it: the identity check, then its entries extracted and
// unpacked; and the bytes as one packed stream of a size the first two bytes choose.

#include "gamedata/WarArchive.h"
#include "platform/BinaryFile.h"
#include "platform/SilentDialogs.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    TSilentDialogs dialogs;
    TMemoryReadFile archive(std::vector<std::uint8_t>(data, data + size));
    if (CheckArchiveIdentity(archive, 1000) || CheckArchiveIdentity(archive, 4000)) {
        const int count = std::min<int>(archive.ReadU16(4), 64);
        for (int entry = 0; entry < count; ++entry)
            ExtractEntry(archive, entry, dialogs);
    }
    if (size >= 2) {
        const std::size_t unpacked = (static_cast<std::size_t>(data[0]) << 8 | data[1]) * 4;
        std::vector<std::uint8_t> out(unpacked + 1);
        try {
            DecompressEntry(archive, 2, out.data(), unpacked);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
