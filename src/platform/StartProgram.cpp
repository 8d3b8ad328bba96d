/*
 * Starts a program detached from the editor by forking twice: the child opens a new session, forks
 * the grandchild that runs the program, and exits at once, so the parent reaps only that
 * short-lived child. A pipe opened with O_CLOEXEC reports exec's errno back; a successful exec
 * closes the grandchild's write end, so the parent reads nothing. The path is looked up before any
 * fork, so a program that is not found is reported without starting a process.
 */
#include "platform/StartProgram.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnwick {

namespace {

// The file that would run for `name`, as execvp finds it; errno's reason when there is none.
std::string ProgramPath(const std::string& name, int& error) {
    error = 0;
    // A name with a slash is not searched and error stays 0, so a missing file there is only
    // reported through the pipe after exec fails.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    error = ENOENT;
    std::size_t at = 0;
    while (at <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', at), directories.size());
        // An empty PATH entry means the current directory, and the <= bound tries the piece after
        // the last colon: "/bin:" tries "/bin" and then ".".
        const std::string directory = end > at ? directories.substr(at, end - at) : ".";
        std::string candidate = directory;
        candidate += '/';
        candidate += name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (::access(candidate.c_str(), X_OK) == 0) {
                error = 0;
                return candidate;
            }
            // A matching file that may not be run records EACCES but the search goes on; a later
            // runnable match clears it, otherwise EACCES is returned instead of ENOENT.
            error = EACCES;
        }
        at = end + 1;
    }
    return {};
}

// In the child after fork: only calls that are safe there until exec.
[[noreturn]] void RunGrandchild(const char* path, char* const* argv, int report) {
    ::setsid();
    const pid_t grandchild = ::fork();
    // The child exits 1 when the second fork failed, which the parent reports as "cannot start a
    // process".
    if (grandchild != 0)
        ::_exit(grandchild < 0 ? 1 : 0); // the grandchild belongs to init from now on
    ::execv(path, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

} // namespace

std::string StartProgram(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty())
        return "no program is named";
    int error = 0;
    const std::string path = ProgramPath(words[0], error);
    if (error != 0)
        return std::strerror(error);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // The grandchild writes errno here when exec fails; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::strerror(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        RunGrandchild(path.c_str(), argv.data(), report[1]);
    }
    ::close(report[1]);
    if (child < 0) {
        error = errno;
        ::close(report[0]);
        return std::strerror(error);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    // This read returns once the grandchild has exec'd or exited; only a full int means exec
    // failed.
    do
        got = ::read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "cannot start a process";
    return got == static_cast<ssize_t>(sizeof execError) ? std::strerror(execError) : "";
}

} // namespace tarnwick
