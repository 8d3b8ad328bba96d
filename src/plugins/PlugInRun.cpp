/*
 * Starts a plug-in program with posix_spawn, watches it through non-blocking waitpid and keeps the
 * tail of its error output read from a pipe. It also takes a handed-back block into the open
 * scenario as one undoable step. A TPlugInProcess runs Start, then Ended, ErrorOutput and
 * HowItEnded during the run, and Release at a normal end; destroying it unreleased stops the
 * program. Released programs go into a shared list that each Start reaps.
 */
#include "plugins/PlugInRun.h"

#include "editor/MapEditor.h"
#include "plugins/PlugInBlock.h"
#include "plugins/TarnwickInterface.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace tarnwick {

std::string PlugInFileName(const std::string& path) {
    // "a/b\c" gives "c", "x:y" gives "y", and a path without separators comes back whole.
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

namespace {

// Plug-ins that handed back and may still be finishing their own work: never stopped, only
// collected once they end, so that none is left a zombie.
std::vector<pid_t>& Finishing() {
    static std::vector<pid_t> pids;
    return pids;
}

void CollectFinished() {
    std::erase_if(Finishing(), [](pid_t pid) {
        // A pid leaves the list once waitpid reaps it, or when ECHILD shows it is no longer a
        // child of this process.
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

constexpr std::size_t kErrorTail = 4096; // what is kept of the plug-in's error output

} // namespace

TPlugInProcess::~TPlugInProcess() {
    if (errors_ >= 0)
        close(errors_);
    // There is nothing to stop when the program was never started, was released (pid_ -1) or has
    // already ended.
    if (pid_ <= 0 || Ended())
        return;
    // The run was aborted: the program is told to stop, and made to if it does not at once.
    kill(pid_, SIGTERM);
    // Up to ten 10 ms checks, about 100 ms, are given to SIGTERM before SIGKILL; the blocking
    // waitpid then reaps the program.
    for (int wait = 0; wait < 10 && !Ended(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Ended()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool TPlugInProcess::Start(const std::string& path, const std::string& blockName) {
    CollectFinished();
    // The switch has 15 characters, so a path of 245 characters reaches the 261 limit; anything
    // longer is refused before the file system is touched.
    if (path.size() + 1 + std::string(kPlugInSwitch).size() > kMaxPlugInCommandLine)
        return false;
    struct stat info {};
    // A missing file, a directory or a file without execute permission is refused here, before
    // spawning.
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(path.c_str(), X_OK) != 0)
        return false;
    // argv needs writable char pointers, so the path and switch are copied into locals that
    // outlive the spawn.
    std::string program = path, flag = kPlugInSwitch;
    char* argv[] = {program.data(), flag.data(), nullptr};
    // The environment with the block's name; the error output into a pipe the run window reads.
    std::vector<std::string> variables;
    const std::string prefix = std::string(kPlugInBlockVariable) + "=";
    // An inherited value of the block variable is dropped, so the child sees exactly the one given
    // here.
    for (char** v = environ; *v != nullptr; ++v)
        if (std::string(*v).rfind(prefix, 0) != 0)
            variables.emplace_back(*v);
    variables.push_back(prefix + blockName);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    int ends[2];
    // Both ends are close-on-exec; the child gets only the dup2 copy of the write end on
    // descriptor 2, since dup2 clears that flag.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end closes at once, so reads see end of file once the child side has
    // closed its copies.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    // Non-blocking, so that ErrorOutput drains what is there and returns instead of waiting on a
    // running program.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    errors_ = ends[0];
    pid_ = child;
    ended_ = false;
    return true;
}

bool TPlugInProcess::Ended() {
    if (pid_ <= 0 || ended_)
        return ended_;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    // ECHILD counts as ended when the child was reaped elsewhere; status_ then stays empty and
    // HowItEnded gives "".
    ended_ = done == pid_ || (done < 0 && errno == ECHILD);
    if (done == pid_)
        status_ = status;
    return ended_;
}

void TPlugInProcess::Release() {
    // A program still running moves to the Finishing list; pid_ -1 then makes the destructor leave
    // it alone.
    if (pid_ > 0 && !Ended())
        Finishing().push_back(pid_);
    pid_ = -1;
}

std::string TPlugInProcess::HowItEnded() {
    if (!Ended() || !status_)
        return "";
    if (WIFEXITED(*status_))
        return "exit status " + std::to_string(WEXITSTATUS(*status_));
    if (WIFSIGNALED(*status_)) {
        const int signal = WTERMSIG(*status_);
        // For signal 11, the abbreviation and description give "signal SIGSEGV, Segmentation
        // fault"; a null abbreviation falls back to the number.
        const char* name = sigabbrev_np(signal);
        const char* text = strsignal(signal);
        return std::string("signal ") +
               (name != nullptr ? std::string("SIG") + name : std::to_string(signal)) +
               (text != nullptr ? std::string(", ") + text : std::string());
    }
    return "";
}

const std::string& TPlugInProcess::ErrorOutput() {
    char buffer[1024];
    // Reads until the pipe is empty or closed, trimming from the front. If 5000 bytes arrive, only
    // the last 4096 stay.
    while (errors_ >= 0) {
        const ssize_t n = read(errors_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        errorText_.append(buffer, static_cast<std::size_t>(n));
        if (errorText_.size() > kErrorTail)
            errorText_.erase(0, errorText_.size() - kErrorTail);
    }
    return errorText_;
}

bool TakeBackPlugInCommand(TMapEditor& editor, std::span<const std::uint8_t> block,
                           TUserDialogs& dialogs, bool unitsOffered) {
    // The transaction opens before the take-back, so all of its changes form one Undo step named
    // "PlugIn".
    TTransaction step(editor.Document(), "PlugIn");
    // A null placement pointer makes the take-back leave the units alone.
    if (!TakeBackPlugInBlock(block, editor.Map(), dialogs,
                             unitsOffered ? &editor.Placement() : nullptr)) {
        step.Cancel(); // nothing of a refused hand-back stays
        return false;
    }
    return true;
}

} // namespace tarnwick
