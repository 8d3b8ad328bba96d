#include "plugins/PlugInRun.h"

#include "editor/MapEditor.h"
#include "plugins/PlugInBlock.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace tarnwick {

std::string PlugInFileName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

TPlugInProcess::~TPlugInProcess() {
    if (pid_ <= 0 || Ended())
        return;
    // The run was aborted: the program is told to stop, and made to after a second.
    kill(pid_, SIGTERM);
    for (int wait = 0; wait < 100 && !Ended(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Ended()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool TPlugInProcess::Start(const std::string& path) {
    if (path.size() + 1 + std::string(kPlugInSwitch).size() > kMaxPlugInCommandLine)
        return false;
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(path.c_str(), X_OK) != 0)
        return false;
    std::string program = path, flag = kPlugInSwitch;
    char* argv[] = {program.data(), flag.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    pid_ = child;
    ended_ = false;
    return true;
}

bool TPlugInProcess::Ended() {
    if (pid_ <= 0 || ended_)
        return ended_;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    ended_ = done == pid_ || (done < 0 && errno == ECHILD);
    return ended_;
}

bool TakeBackPlugInCommand(TMapEditor& editor, std::span<const std::uint8_t> block,
                           TUserDialogs& dialogs) {
    editor.History().Take("PlugIn");
    if (!TakeBackPlugInBlock(block, editor.Map(), dialogs)) {
        editor.History().Withdraw();
        return false;
    }
    editor.Changed();
    editor.History().Commit();
    editor.View().InvalidateMap({});
    editor.View().MiniMapRebuild();
    return true;
}

} // namespace tarnwick
