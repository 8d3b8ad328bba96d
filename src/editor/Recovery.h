#pragma once

// Recovery copies: while a scenario has unsaved changes, the editor keeps a copy of it in a
// directory of the user's own, with a small sidecar naming the scenario's file, the time and the
// editor's process. A copy whose editor no longer runs is work a crash or a killed process left
// behind, and is offered at the next start.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TIniFile;

// The autosave interval in seconds as the settings give it: 60 when missing, 0 for off, else at
// least 2.
inline constexpr int kDefaultAutosaveSeconds = 60;
int AutosaveInterval(const TIniFile& settings);

// $TARNWICK_CONFIG_DIR/recovery when that is set (tests and portable use), otherwise
// $XDG_STATE_HOME/tarnwick/recovery, otherwise ~/.local/state/tarnwick/recovery.
std::filesystem::path RecoveryDirectory();

// Where a copy goes when the recovery directory cannot be used and the editor is ended by a
// signal with unsaved work: a directory of the user's own in the temporary folder.
std::filesystem::path FallbackRecoveryDirectory();

// Makes the directory (only the user may enter it; the last part is made exclusively) and
// checks that it is a directory, not a link, the user's own, and that no one else may write
// into it; throws ETarnwickError saying what is wrong otherwise.
void PrepareRecoveryDirectory(const std::filesystem::path& directory);

// Why the directory cannot keep copies, or empty when it can.
std::string RecoveryDirectoryProblem(const std::filesystem::path& directory);

// A copy as its sidecar describes it.
struct TRecoveryCopy {
    std::filesystem::path Pud, Sidecar;
    std::string Original;      // the scenario's file; empty for an unnamed scenario
    std::string Time;          // when it was written, "2026-12-09 08:30:12" in local time
    long Pid = 0;              // the editor that wrote it
    std::uint64_t Started = 0; // when that process started (0: not known)
};

// Whether a sidecar's name of the scenario's file may be taken as the file to save into: an
// absolute path of plain characters naming a scenario file, or nothing yet.
bool TrustedOriginalName(const std::string& name);

// When the process started, in the system's clock ticks since boot; 0 when it does not run.
std::uint64_t ProcessStartTime(long pid);

// Whether the editor process that wrote a copy runs: a process with its id that is an editor,
// has not ended, and started when the copy's writer started (an id taken over by a later
// process does not count).
bool EditorProcessRunning(long pid, std::uint64_t started);
bool CopyWriterRunning(const TRecoveryCopy& copy);

// The copies in the directory whose editor does not run (by `running`), oldest first. Sidecars
// that cannot be read are listed with what is known; files of other users, files that are not
// regular files, and everything in a directory that is not safely the user's are left out.
std::vector<TRecoveryCopy> AbandonedRecoveryCopies(
    const std::filesystem::path& directory,
    const std::function<bool(const TRecoveryCopy&)>& running = CopyWriterRunning);

// Removes a copy and its sidecar.
void DiscardRecoveryCopy(const TRecoveryCopy& copy);

// The copy of this editor process. Writing happens on a thread of its own so that painting
// goes on; each write goes through the safe file writer, the copy before its sidecar.
class TRecoveryWriter {
public:
    TRecoveryWriter(const std::filesystem::path& directory, long pid);
    ~TRecoveryWriter();
    TRecoveryWriter(const TRecoveryWriter&) = delete;
    TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

    // Starts writing the scenario's bytes; `original` is the scenario's file or empty.
    void Write(std::vector<std::uint8_t> pud, const std::string& original);
    // Writes at once, on the calling thread (the program is about to end). When the directory
    // cannot be used, the copy goes into the fallback directory instead.
    void WriteNow(const std::vector<std::uint8_t>& pud, const std::string& original);
    // Waits for a write under way; its error, or empty.
    std::string Finish();
    // Removes this process's copy (after Save, a clean exit, or when the scenario is replaced).
    void Remove();
    // Whether this process has a copy on disk (after the last write finished).
    bool Exists();
    // Takes an abandoned copy over as this process's own, so that Save or a clean exit removes
    // it and a crash before the next write still leaves it.
    void Adopt(const TRecoveryCopy& copy);

private:
    void WriteFiles(const std::vector<std::uint8_t>& pud, const std::string& original) const;

    void NameFilesIn(const std::filesystem::path& directory);

    std::filesystem::path directory_, pud_, sidecar_;
    std::string stem_; // unique to this writer: the process id and a random part
    long pid_;
    std::uint64_t started_;
    std::future<std::string> writing_;
};

} // namespace tarnwick
