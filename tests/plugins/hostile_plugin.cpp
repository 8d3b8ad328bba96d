// A plug-in that misbehaves on purpose, for the tests of the editor's run dialog. What it does
// is chosen by TARNWICK_HOSTILE_MODE: garbage, crash-after-start, crash-before-start, silent,
// wrong-endpoint, discard.

#include "plugins/PlugInBlock.h"
#include "plugins/TarnwickInterface.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace tarnwick;

int main() {
    const char* mode = std::getenv("TARNWICK_HOSTILE_MODE");
    const std::string m = mode != nullptr ? mode : "";
    if (m == "crash-before-start")
        return 3;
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
