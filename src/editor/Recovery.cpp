/*
 * Finds and prepares the per-user recovery directory and writes the editor's recovery copy there.
 * The copy is a scenario file plus an INI sidecar holding the original name, local time, process
 * id and process start time. At start-up, AbandonedRecoveryCopies lists the copies whose writer,
 * checked through /proc, no longer runs. TRecoveryWriter does its writes on a background future.
 * Every public member except the constructor first calls Finish, so at most one write is in flight
 * and the files are never touched while it runs.
 */
#include "editor/Recovery.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "recovery";
// An empty original name is stored as this word and read back as empty.
constexpr const char* kUnnamed = "unnamed";
constexpr const char* kPudSuffix = ".pud";
constexpr const char* kSidecarSuffix = ".ini";
constexpr const char* kCopyPrefix = "editor-";
constexpr int kShortestAutosaveSeconds = 2;

// The fixed-width format, such as "2026-12-09 08:30:12", makes string order match time order. The
// sort in AbandonedRecoveryCopies relies on this.
std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Gives an empty name when the process or its /proc entry is gone.
std::string ProcessName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The fields of /proc/PID/stat after the name (which may hold spaces and parentheses): the
// state first, the start time 20th.
std::vector<std::string> StatFields(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // Without a ')' the line was not read, so no fields are returned. Callers then treat the
    // process as ended or unknown.
    const std::size_t close = text.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos)
        return fields;
    std::istringstream rest(text.substr(close + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

constexpr std::size_t kStateField = 0;
// In proc(5) the state is field 3 and the start time field 22. With pid and name dropped, they
// become indices 0 and 19 (22 - 3 = 19).
constexpr std::size_t kStartTimeField = 19;

// A zombie (ended, not yet reaped by its parent) or a process on its way out has ended.
bool Ended(const std::vector<std::string>& fields) {
    // Missing fields count as ended too.
    return fields.size() <= kStateField || fields[kStateField] == "Z" || fields[kStateField] == "X";
}

// A regular file of the user's own, looked at without following a link or opening it (a FIFO
// would block).
bool OwnRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
}

// The directory as it is, without making it: the user's own directory (not a link) that no
// one else may write into.
bool SafeToList(const fs::path& directory) {
    struct stat info {};
    return ::lstat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Sixteen zero-padded hex digits plus the terminating NUL fill the 17 bytes.
std::string RandomPart() {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(UnguessableNumber()));
    return text;
}

} // namespace

// For example, 1 becomes 2, 60 stays 60, and 0 or any negative value turns autosave off.
int AutosaveInterval(const TIniFile& settings) {
    const int seconds = settings.ReadInteger("autosave", "interval", kDefaultAutosaveSeconds);
    if (seconds <= 0)
        return 0;
    return std::max(seconds, kShortestAutosaveSeconds);
}

// An empty variable counts as unset.
fs::path RecoveryDirectory() {
    if (const char* dir = std::getenv("TARNWICK_CONFIG_DIR"); dir != nullptr && *dir != '\0')
        return fs::path(dir) / "recovery";
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg != '\0')
        return fs::path(xdg) / "tarnwick" / "recovery";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "state" / "tarnwick" / "recovery";
    return FallbackRecoveryDirectory();
}

fs::path FallbackRecoveryDirectory() {
    // The user id in the name keeps different users' fallback directories apart.
    return fs::temp_directory_path() / ("tarnwick-recovery-" + std::to_string(::getuid()));
}

void PrepareRecoveryDirectory(const fs::path& directory) {
    PreparePrivateDirectory(directory, "recovery directory");
}

// The directory is created as a side effect. An empty string means it can be used.
std::string RecoveryDirectoryProblem(const fs::path& directory) {
    try {
        PrepareRecoveryDirectory(directory);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

bool TrustedOriginalName(const std::string& name) {
    if (name.empty() || name.front() != '/')
        return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    struct stat info {};
    // A path that does not exist yet is accepted, since saving will create it. Any other lstat
    // failure rejects the name.
    if (::lstat(name.c_str(), &info) != 0)
        return errno == ENOENT;
    // A link is judged by its target, and a dangling link is accepted like a missing file.
    if (S_ISLNK(info.st_mode) && ::stat(name.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode))
        return false;
    // Every scenario file begins with its type chunk: "TYPE", its length, "WAR2 MAP".
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char start[16] = {};
    const ssize_t got = ::read(fd, start, sizeof start);
    ::close(fd);
    // All 16 bytes must be read. Bytes 4 to 7 hold the chunk length and are not checked.
    return got == static_cast<ssize_t>(sizeof start) && std::memcmp(start, "TYPE", 4) == 0 &&
           std::memcmp(start + 8, "WAR2 MAP", 8) == 0;
}

std::uint64_t ProcessStartTime(long pid) {
    if (pid <= 0)
        return 0;
    const std::vector<std::string> fields = StatFields(pid);
    if (fields.size() <= kStartTimeField)
        return 0;
    return std::strtoull(fields[kStartTimeField].c_str(), nullptr, 10);
}

bool EditorProcessRunning(long pid, std::uint64_t started) {
    if (pid <= 0)
        return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists under another user, so
    // the checks go on.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    const std::vector<std::string> fields = StatFields(pid);
    // rfind at position 0 tests that the process name starts with "tarnwick".
    if (Ended(fields) || ProcessName(pid).rfind("tarnwick", 0) != 0)
        return false;
    // A start time of 0 (unknown) accepts any running editor with that id.
    return started == 0 || (fields.size() > kStartTimeField &&
                            std::strtoull(fields[kStartTimeField].c_str(), nullptr, 10) == started);
}

bool CopyWriterRunning(const TRecoveryCopy& copy) {
    return EditorProcessRunning(copy.Pid, copy.Started);
}

std::vector<TRecoveryCopy>
AbandonedRecoveryCopies(const fs::path& directory,
                        const std::function<bool(const TRecoveryCopy&)>& running) {
    std::vector<TRecoveryCopy> copies;
    if (!SafeToList(directory))
        return copies; // a link or a directory others may fill: nothing in it is offered
    std::error_code error;
    // With the error_code overload, a listing failure yields no copies instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const fs::path& path = entry.path();
        if (path.extension() != kSidecarSuffix || !OwnRegularFile(path))
            continue;
        const fs::path pud = fs::path(path).replace_extension(kPudSuffix);
        // A missing scenario file still lists the copy. One that exists but is a link, not
        // regular, or someone else's skips the whole copy.
        if (fs::symlink_status(pud, error).type() != fs::file_type::not_found &&
            !OwnRegularFile(pud))
            continue;
        const TIniFile sidecar(path);
        TRecoveryCopy copy;
        copy.Sidecar = path;
        copy.Pud = pud;
        copy.Original = sidecar.ReadString(kSection, "original", kUnnamed);
        if (copy.Original == kUnnamed)
            copy.Original.clear();
        copy.Time = sidecar.ReadString(kSection, "time", "");
        copy.Pid = sidecar.ReadInteger(kSection, "pid", 0);
        // An unparsable start time becomes 0, so any running editor with that pid keeps the copy
        // hidden.
        copy.Started =
            std::strtoull(sidecar.ReadString(kSection, "started", "0").c_str(), nullptr, 10);
        if (!running(copy))
            copies.push_back(std::move(copy));
    }
    // Copies whose sidecar gave no time have an empty string and sort first.
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Time < b.Time; });
    return copies;
}

void DiscardRecoveryCopy(const TRecoveryCopy& copy) {
    std::error_code error;
    // Failures are ignored. The scenario file is removed before its sidecar, the order in which a
    // later listing is least likely to find a sidecar with no copy.
    fs::remove(copy.Pud, error);
    fs::remove(copy.Sidecar, error);
}

// The stem looks like "editor-4242-" followed by 16 hex digits. The start time is read once, here.
TRecoveryWriter::TRecoveryWriter(const fs::path& directory, long pid)
    : stem_(kCopyPrefix + std::to_string(pid) + "-" + RandomPart()), pid_(pid),
      started_(ProcessStartTime(pid)) {
    NameFilesIn(directory);
}

void TRecoveryWriter::NameFilesIn(const fs::path& directory) {
    directory_ = directory;
    pud_ = directory_ / (stem_ + kPudSuffix);
    sidecar_ = directory_ / (stem_ + kSidecarSuffix);
}

// Waits for a pending write, dropping its error, because that thread uses this object's members.
TRecoveryWriter::~TRecoveryWriter() {
    Finish();
}

void TRecoveryWriter::WriteFiles(const std::vector<std::uint8_t>& pud,
                                 const std::string& original) const {
    // The directory is prepared on every write, so one removed meanwhile is made again.
    PrepareRecoveryDirectory(directory_);
    WriteFileAtomically(pud_, pud);
    TIniFile sidecar(sidecar_);
    sidecar.WriteString(kSection, "original", original.empty() ? kUnnamed : original);
    sidecar.WriteString(kSection, "time", LocalTime());
    sidecar.WriteInteger(kSection, "pid", static_cast<int>(pid_));
    sidecar.WriteString(kSection, "started", std::to_string(started_));
    sidecar.UpdateFile();
}

void TRecoveryWriter::Write(std::vector<std::uint8_t> pud, const std::string& original) {
    // Waiting here keeps writes sequential, and the previous write's error is dropped. The bytes
    // are moved into the task and the name copied, so neither depends on the caller's storage.
    Finish();
    writing_ = std::async(std::launch::async, [this, pud = std::move(pud), original] {
        try {
            WriteFiles(pud, original);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string();
    });
}

void TRecoveryWriter::WriteNow(const std::vector<std::uint8_t>& pud, const std::string& original) {
    Finish();
    try {
        WriteFiles(pud, original);
    } catch (const std::exception&) {
        // The fallback is tried once. If it was already in use, the error goes to the caller.
        // After the switch, later writes, Remove and Exists use the fallback names.
        const fs::path fallback = FallbackRecoveryDirectory();
        if (directory_ == fallback)
            throw;
        NameFilesIn(fallback);
        WriteFiles(pud, original);
    }
}

std::string TRecoveryWriter::Finish() {
    // The future is invalid before the first write and after get, so a second call returns empty.
    return writing_.valid() ? writing_.get() : std::string();
}

void TRecoveryWriter::Remove() {
    Finish();
    // Only the two paths matter to DiscardRecoveryCopy.
    DiscardRecoveryCopy({pud_, sidecar_, {}, {}, pid_, started_});
}

bool TRecoveryWriter::Exists() {
    Finish();
    std::error_code error;
    // The sidecar is written last, so its presence means a write completed.
    return fs::exists(sidecar_, error);
}

// This process's own copy is discarded first, and the abandoned file is renamed to this writer's
// names. The new sidecar keeps the copy's original name and time but takes this process's id and
// start time, so it no longer looks abandoned. The old sidecar goes only after the new one is
// written.
void TRecoveryWriter::Adopt(const TRecoveryCopy& copy) {
    Remove();
    std::error_code error;
    fs::rename(copy.Pud, pud_, error);
    if (error)
        return; // the old copy stays where it was, to be offered again
    TIniFile own(sidecar_);
    own.WriteString(kSection, "original", copy.Original.empty() ? kUnnamed : copy.Original);
    own.WriteString(kSection, "time", copy.Time);
    own.WriteInteger(kSection, "pid", static_cast<int>(pid_));
    own.WriteString(kSection, "started", std::to_string(started_));
    try {
        own.UpdateFile();
    } catch (const std::exception&) {
        // The rename back restores the old pair so the copy is listed again.
        fs::rename(pud_, copy.Pud, error); // put back, to be offered again
        return;
    }
    fs::remove(copy.Sidecar, error);
}

} // namespace tarnwick
