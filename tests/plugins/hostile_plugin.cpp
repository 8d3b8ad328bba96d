// A plug-in that misbehaves on purpose, for the tests of the editor's run dialog. What it does
// is chosen by TARNWICK_HOSTILE_MODE: garbage, crash-after-start, crash-before-start, silent,
// wrong-endpoint, discard, shrink, hang-after-open, write-after-close (TARNWICK_HOSTILE_FILE),
// complain (writes to its error output and fails).

#include "plugins/PlugInBlock.h"
#include "plugins/TarnwickInterface.h"

#include "platform/BinaryFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace tarnwick;

int main() {
    const char* mode = std::getenv("TARNWICK_HOSTILE_MODE");
    const std::string m = mode != nullptr ? mode : "";
    if (m == "crash-before-start")
        return 3;
    if (m == "complain") {
        std::fputs("starting\nlibtarnwick-missing.so: cannot open shared object file\n", stderr);
        return 127;
    }
    if (m == "silent") {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    TTarnwickInterface plugIn = TTarnwickInterface::OpenFromPlugIn();
    if (m == "crash-after-start")
        std::abort();
    if (m == "garbage") {
        std::memset(plugIn.Block().data() + block::kMtxm, 0xFF, 64);
        std::memset(plugIn.Header().data() + (block::kDesc - 4), 'G', 32);
        plugIn.CloseFromPlugIn(true);
        return 0;
    }
    if (m == "hang-after-open") {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (m == "shrink") {
        // Changes, then cuts the block short before saying it handed back.
        plugIn.Header()[block::kDesc - 4] = 'S';
        std::memcpy(plugIn.Block().data() + 4, plugIn.Header().data(), plugIn.Header().size());
        const std::uint32_t endpoint = GetU32(plugIn.Block().data());
        const int fd = shm_open(std::getenv(kPlugInBlockVariable), O_RDWR, 0);
        if (fd < 0 || ftruncate(fd, 1000) != 0)
            return 5;
        SendPlugInMessage(endpoint, {WM_PLUGINCLOSED, 1, 0});
        return 0;
    }
    if (m == "write-after-close") {
        plugIn.CloseFromPlugIn(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(std::getenv("TARNWICK_HOSTILE_FILE")) << "saved\n";
        return 0;
    }
    if (m == "wrong-endpoint") {
        SendPlugInMessage(0x12345678, {WM_PLUGINCLOSED, 1, 0});
        plugIn.Header()[block::kDesc - 4] = 'W';
        plugIn.CloseFromPlugIn(false);
        return 0;
    }
    plugIn.Header()[block::kDesc - 4] = 'D';
    plugIn.CloseFromPlugIn(false); // discard
    return 0;
}
