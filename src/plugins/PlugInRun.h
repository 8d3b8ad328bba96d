#pragma once

#include "platform/UserDialogs.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarnwick {

class TMapEditor;

// The switch the editor starts a plug-in program with.
inline constexpr const char* kPlugInSwitch = "-TarnwickPlugIn";
// The file-dialog filter for plug-in programs (Linux programs have no extension).
inline constexpr const char* kPlugInProgramFilter = "Programs (*)|*";
// The longest command line a plug-in is started with (path, blank, switch).
inline constexpr std::size_t kMaxPlugInCommandLine = 261;

// The file name of a plug-in path: the text after the last "/", "\" or ":".
std::string PlugInFileName(const std::string& path);

// A started plug-in program. The editor watches it so that a plug-in that ends without handing
// the scenario back does not leave the run waiting.
class TPlugInProcess {
public:
    TPlugInProcess() = default;
    ~TPlugInProcess();
    TPlugInProcess(const TPlugInProcess&) = delete;
    TPlugInProcess& operator=(const TPlugInProcess&) = delete;

    // Starts the program with the switch, the block's name in its environment and its error
    // output kept. False when it cannot be started: no such file, not a program, or a command
    // line longer than 261 characters.
    bool Start(const std::string& path, const std::string& blockName);
    // True once the program has ended.
    bool Ended();
    int Pid() const { return pid_; }
    // The run is over without an abort: the program may go on (saving its own files) and is
    // never stopped; it is collected once it ends.
    void Release();
    // "exit status 3" or "signal SIGSEGV, Segmentation fault" once ended; "" before.
    std::string HowItEnded();
    // The last part (4 KB) of what the program wrote to its error output so far.
    const std::string& ErrorOutput();

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<int> status_;
    int errors_ = -1;
    std::string errorText_;
};

// Takes a plug-in's changes back into the open scenario as one step of Undo ("PlugIn"), repaints
// the map and the minimap and marks the scenario modified. A refused block changes nothing and
// takes no step. The units only when the plug-in offered them, checked with the placement rules
// of the editor's own commands. Returns true when the changes were taken.
bool TakeBackPlugInCommand(TMapEditor& editor, std::span<const std::uint8_t> block,
                           TUserDialogs& dialogs, bool unitsOffered = false);

} // namespace tarnwick
