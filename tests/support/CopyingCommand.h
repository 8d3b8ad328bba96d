#pragma once

// A Test Map command for the tests: it copies the map it is given to a file, then says so
// through a FIFO, so that a test waits for the copy itself rather than for a time.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tarnwick::testing {

class TCopyingCommand {
public:
    explicit TCopyingCommand(const std::filesystem::path& dir) : fifo_(dir / "copied.fifo") {
        ::mkfifo(fifo_.c_str(), 0600);
        // Our own writer keeps the FIFO open, so that only the command's line wakes the reader.
        read_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        write_ = ::open(fifo_.c_str(), O_WRONLY);
    }
    ~TCopyingCommand() {
        ::close(read_);
        ::close(write_);
    }
    TCopyingCommand(const TCopyingCommand&) = delete;
    TCopyingCommand& operator=(const TCopyingCommand&) = delete;

    // The command line that copies %f to `target`.
    std::string Line(const std::filesystem::path& target) const {
        return R"(/bin/sh -c "cp \"\$1\" \"\$2\" && echo copied > \"\$3\"" sh %f ")" +
               target.string() + "\" \"" + fifo_.string() + "\"";
    }
    // Waits for the command's word that the copy is complete (a minute at most).
    bool WaitForCopy() const {
        pollfd ready{read_, POLLIN, 0};
        if (::poll(&ready, 1, 60000) != 1)
            return false;
        char line[64];
        return ::read(read_, line, sizeof line) > 0;
    }

private:
    std::filesystem::path fifo_;
    int read_ = -1, write_ = -1;
};

} // namespace tarnwick::testing
