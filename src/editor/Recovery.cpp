#include "editor/Recovery.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "recovery";
constexpr const char* kUnnamed = "unnamed";
constexpr const char* kPudSuffix = ".pud";
constexpr const char* kSidecarSuffix = ".ini";
constexpr const char* kCopyPrefix = "editor-";
constexpr int kShortestAutosaveSeconds = 2;

std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string ProcessName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A zombie (ended, not yet reaped by its parent) or a process on its way out has ended: its
// state is the letter after the name in /proc/PID/stat.
bool Ended(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X';
}

bool OwnedByUser(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

} // namespace

int AutosaveInterval(const TIniFile& settings) {
    const int seconds = settings.ReadInteger("autosave", "interval", kDefaultAutosaveSeconds);
    if (seconds <= 0)
        return 0;
    return std::max(seconds, kShortestAutosaveSeconds);
}

fs::path RecoveryDirectory() {
    if (const char* dir = std::getenv("TARNWICK_CONFIG_DIR"); dir != nullptr && *dir != '\0')
        return fs::path(dir) / "recovery";
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg != '\0')
        return fs::path(xdg) / "tarnwick" / "recovery";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "state" / "tarnwick" / "recovery";
    return fs::temp_directory_path() / ("tarnwick-recovery-" + std::to_string(::getuid()));
}

void PrepareRecoveryDirectory(const fs::path& directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0)
        throw ETarnwickError("Cannot make the recovery directory \"" + directory.string() +
                             "\": " + (error ? error.message() : std::string("not found")));
    if (!S_ISDIR(info.st_mode))
        throw ETarnwickError("\"" + directory.string() + "\" is not a directory.");
    if (info.st_uid != ::getuid())
        throw ETarnwickError("The recovery directory \"" + directory.string() +
                             "\" belongs to another user.");
    // Only the user: others may neither read the copies nor put copies there to be offered.
    if ((info.st_mode & 0077) != 0 && ::chmod(directory.c_str(), 0700) != 0)
        throw ETarnwickError("Cannot keep others out of the recovery directory \"" +
                             directory.string() + "\".");
}

bool EditorProcessRunning(long pid) {
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    return !Ended(pid) && ProcessName(pid).rfind("tarnwick", 0) == 0;
}

std::vector<TRecoveryCopy> AbandonedRecoveryCopies(const fs::path& directory,
                                                   const std::function<bool(long)>& running) {
    std::vector<TRecoveryCopy> copies;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const fs::path& path = entry.path();
        if (path.extension() != kSidecarSuffix || !OwnedByUser(path))
            continue;
        const TIniFile sidecar(path);
        TRecoveryCopy copy;
        copy.Sidecar = path;
        copy.Pud = fs::path(path).replace_extension(kPudSuffix);
        copy.Original = sidecar.ReadString(kSection, "original", kUnnamed);
        if (copy.Original == kUnnamed)
            copy.Original.clear();
        copy.Time = sidecar.ReadString(kSection, "time", "");
        copy.Pid = sidecar.ReadInteger(kSection, "pid", 0);
        if (!running(copy.Pid))
            copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Time < b.Time; });
    return copies;
}

void DiscardRecoveryCopy(const TRecoveryCopy& copy) {
    std::error_code error;
    fs::remove(copy.Pud, error);
    fs::remove(copy.Sidecar, error);
}

TRecoveryWriter::TRecoveryWriter(fs::path directory, long pid)
    : directory_(std::move(directory)), pid_(pid) {
    const std::string stem = kCopyPrefix + std::to_string(pid);
    pud_ = directory_ / (stem + kPudSuffix);
    sidecar_ = directory_ / (stem + kSidecarSuffix);
}

TRecoveryWriter::~TRecoveryWriter() {
    Finish();
}

void TRecoveryWriter::WriteFiles(const std::vector<std::uint8_t>& pud,
                                 const std::string& original) const {
    PrepareRecoveryDirectory(directory_);
    WriteFileAtomically(pud_, pud);
    TIniFile sidecar(sidecar_);
    sidecar.WriteString(kSection, "original", original.empty() ? kUnnamed : original);
    sidecar.WriteString(kSection, "time", LocalTime());
    sidecar.WriteInteger(kSection, "pid", static_cast<int>(pid_));
    sidecar.UpdateFile();
}

void TRecoveryWriter::Write(std::vector<std::uint8_t> pud, const std::string& original) {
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
    WriteFiles(pud, original);
}

std::string TRecoveryWriter::Finish() {
    return writing_.valid() ? writing_.get() : std::string();
}

void TRecoveryWriter::Remove() {
    Finish();
    DiscardRecoveryCopy({pud_, sidecar_, {}, {}, pid_});
}

bool TRecoveryWriter::Exists() {
    Finish();
    std::error_code error;
    return fs::exists(sidecar_, error);
}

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
    try {
        own.UpdateFile();
    } catch (const std::exception&) {
        fs::rename(pud_, copy.Pud, error); // put back, to be offered again
        return;
    }
    fs::remove(copy.Sidecar, error);
}

} // namespace tarnwick
