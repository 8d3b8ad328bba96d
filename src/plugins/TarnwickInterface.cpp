/*
 * Connects an editor host and a plug-in program through a shared-memory block and Unix stream
 * sockets in the abstract namespace. The host opens the block with OpenInterface, which writes its
 * random socket endpoint into the first four bytes. It then polls ReceiveMessage for 12-byte
 * messages, copies the block with ReadBlock and answers with Acknowledge. The plug-in side maps
 * the block with OpenFromPlugIn, which keeps copies of the header and flag bytes and announces
 * itself. CloseFromPlugIn writes those copies back when saving, sends the closing message and
 * waits for the host's one-byte answer.
 */
#include "plugins/TarnwickInterface.h"

#include "platform/BinaryFile.h"
#include "plugins/PlugInBlock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace tarnwick {

namespace {

constexpr const char* kNotAuthorized = "A PlugIn is not authorized to call this function.";
constexpr const char* kInUse = "PlugIn Interface already in use.";
constexpr const char* kCannotInitialize = "Cannot initialize PlugIn Interface.";
// The header span runs from offset 4 to 7322: everything after the endpoint up to the MTXM layer.
// The flags span, 126810 to 126818, holds the four presence bytes and the i32 UDTA length.
constexpr std::size_t kHeaderBegin = 4, kHeaderEnd = block::kMtxm;
constexpr std::size_t kFlagsBegin = block::kEraxPresent, kFlagsEnd = block::kUnitCount;
// A message is three little-endian u32 words: message, wParam and lParam.
constexpr int kMessageBytes = 12;

// The block's name: the one the host gave (TARNWICK_PLUGIN_BLOCK, inherited by the plug-in it
// starts; tests running side by side give their own), else the user's own, so that users of one
// machine never meet.
std::string BlockName() {
    const char* name = std::getenv(kPlugInBlockVariable);
    // Only a value starting with "/", the form of shm_open names, is used. Otherwise the name is
    // kPlugInBlockName, a dot and the effective user id, such as ".1000".
    if (name != nullptr && name[0] == '/')
        return name;
    return std::string(kPlugInBlockName) + "." + std::to_string(geteuid());
}

// The socket of an endpoint, in the abstract namespace: nothing to clean up on disk.
socklen_t AddressOf(std::uint32_t endpoint, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    char name[40];
    // The prefix of 16 characters plus 8 hex digits makes 24 characters. The zero byte memset
    // leaves at sun_path[0] marks the name as abstract.
    const int length = std::snprintf(name, sizeof name, "tarnwick-plugin-%08x", endpoint);
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    // Abstract names are compared by length, so the length counts the leading zero byte and the
    // name but no terminator. With sun_path at offset 2, that is 2 + 1 + 24 = 27.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

int ConnectTo(std::uint32_t endpoint) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address;
    const socklen_t length = AddressOf(endpoint, address);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const void* data, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = send(fd, bytes, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `count` bytes, waiting at most `timeoutMs` for each piece (-1: no limit).
bool ReadAll(int fd, void* data, std::size_t count, int timeoutMs) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (count > 0) {
        pollfd wait{fd, POLLIN, 0};
        // The timeout applies to each wait, not to the whole read. A timeout or poll error returns
        // false; a signal retries.
        const int ready = poll(&wait, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = read(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Whether `pid` is `ancestor` or was started by it (its parent chain in /proc).
bool DescendsFrom(pid_t pid, pid_t ancestor) {
    // At most 16 steps up the parent chain, stopping at pid 1 or below, so a deep chain ends with
    // false.
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
        FILE* file = std::fopen(path, "r");
        if (file == nullptr)
            return false;
        char line[512];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        int parent = 0;
        // %*c skips the one-letter state and %d takes the parent pid. An unreadable or short line
        // ends the walk with false.
        if (close == nullptr || std::sscanf(close + 1, " %*c %d", &parent) != 1)
            return false;
        pid = parent;
    }
    return false;
}

// True when a live host listens at the endpoint written in an existing block.
bool HostAnswers(int blockFd) {
    std::uint8_t bytes[4];
    if (pread(blockFd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return false;
    const std::uint32_t endpoint = GetU32(bytes);
    // The endpoint is read from offset 0; zero means no host ever wrote one.
    if (endpoint == 0)
        return false;
    // A successful connect is enough; nothing is sent and the socket closes at once.
    const int fd = ConnectTo(endpoint);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A name of this run that no one else can guess, and so cannot occupy beforehand.
std::string UnguessableName(const std::string& base) {
    // Seeded once from two random_device draws joined into 64 bits. Each call appends a dot and 16
    // hex digits.
    static std::mt19937_64 random((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                  std::random_device{}());
    char part[24];
    std::snprintf(part, sizeof part, ".%016llx", static_cast<unsigned long long>(random()));
    return base + part;
}

std::uint32_t NewEndpoint() {
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    std::uint32_t endpoint = 0;
    // Redraws while the low 16 bits are zero. An endpoint is therefore never 0, which readers
    // treat as none, and it passes the low-bit check in CloseFromPlugIn.
    while ((endpoint & 0xFFFF) == 0)
        endpoint = random();
    return endpoint;
}

} // namespace

TTarnwickInterface::TTarnwickInterface() = default;

// The moved-from object keeps isHost_ but loses its descriptors and view. Its destructor therefore
// unlinks and closes nothing the new object now owns.
TTarnwickInterface::TTarnwickInterface(TTarnwickInterface&& other) noexcept
    : isHost_(other.isHost_), fd_(other.fd_), view_(other.view_), size_(other.size_),
      endpoint_(other.endpoint_), listener_(other.listener_), connection_(other.connection_),
      pending_(std::move(other.pending_)), peer_(other.peer_), name_(std::move(other.name_)),
      header_(std::move(other.header_)), flags_(std::move(other.flags_)) {
    other.fd_ = other.listener_ = other.connection_ = -1;
    other.view_ = nullptr;
    other.size_ = 0;
}

TTarnwickInterface::~TTarnwickInterface() {
    // A plug-in that never called CloseFromPlugIn sends a not-saved closing message here, so the
    // host's run is not left waiting.
    try {
        if (isHost_)
            CloseInterface();
        else if (view_ != nullptr)
            CloseFromPlugIn(false);
    } catch (const std::exception&) {
        // The block and the sockets are released before anything can fail, and a destructor
        // has no one to tell: a peer that cannot be told is gone already.
    }
}

void TTarnwickInterface::RequireHost() const {
    if (!isHost_)
        throw ETarnwickInterfaceError(kNotAuthorized);
}

std::span<std::uint8_t> TTarnwickInterface::OpenInterface(std::uint32_t size) {
    RequireHost();
    name_ = BlockName();
    // An existing block is examined first. Owned by this user with a host answering at its
    // endpoint means another editor runs. Owned but silent means a leftover, which is unlinked.
    // Another owner, or EACCES, switches to an unguessable name.
    if (const int existing = shm_open(name_.c_str(), O_RDWR | O_CLOEXEC, 0); existing >= 0) {
        struct stat info {};
        const bool ours = fstat(existing, &info) == 0 && info.st_uid == geteuid();
        const bool live = ours && HostAnswers(existing);
        close(existing);
        if (live)
            throw ETarnwickInterfaceError(kInUse);
        if (ours)
            shm_unlink(name_.c_str()); // its host is gone
        else
            name_ = UnguessableName(name_); // planted by someone else
    } else if (errno == EACCES) {
        name_ = UnguessableName(name_);
    }
    // The block must hold at least the fixed part of 126822 bytes; the unit-name table follows it.
    if (size < block::kFixedSize)
        throw ETarnwickInterfaceError(kCannotInitialize);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Up to 16 random endpoints are tried, since a bind may find one taken. The backlog of 4 lets
    // a few connects wait between polls.
    for (int attempt = 0; listener_ >= 0 && attempt < 16 && endpoint_ == 0; ++attempt) {
        const std::uint32_t endpoint = NewEndpoint();
        sockaddr_un address;
        const socklen_t length = AddressOf(endpoint, address);
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            listen(listener_, 4) == 0)
            endpoint_ = endpoint;
    }
    // errno is read before CloseInterface can change it. EEXIST from CreateBlock means another
    // editor of this user took the name first.
    fd_ = endpoint_ != 0 ? CreateBlock() : -1;
    if (fd_ < 0) {
        const bool race = errno == EEXIST;
        CloseInterface();
        throw ETarnwickInterfaceError(race ? kInUse : kCannotInitialize);
    }
    void* view = MAP_FAILED;
    // A new shared-memory object has size zero, so it is sized before mapping; ftruncate fills it
    // with zero bytes.
    if (ftruncate(fd_, static_cast<off_t>(size)) == 0)
        view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        CloseInterface();
        throw ETarnwickInterfaceError(kCannotInitialize);
    }
    view_ = static_cast<std::uint8_t*>(view);
    size_ = size;
    // The endpoint goes in low byte first at offset 0, where plug-ins and HostAnswers read it.
    for (int k = 0; k < 4; ++k)
        view_[k] = static_cast<std::uint8_t>(endpoint_ >> (8 * k));
    return {view_, size_};
}

// The block is created exclusively. When someone else made the name first (after the look
// above), an unguessable name is taken instead, unless the name is the user's own: then another
// editor of the user's just took it.
int TTarnwickInterface::CreateBlock() {
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // O_EXCL makes creation fail when the name exists; mode 0600 limits the block to this
        // user.
        const int fd = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        const int existing = shm_open(name_.c_str(), O_RDONLY | O_CLOEXEC, 0);
        struct stat info {};
        const bool ours = existing >= 0 && fstat(existing, &info) == 0 && info.st_uid == geteuid();
        if (existing >= 0)
            close(existing);
        // An object that vanished between the two opens (any error but EACCES) is also reported as
        // in use.
        if (ours || (existing < 0 && errno != EACCES)) {
            errno = EEXIST;
            return -1;
        }
        // Each retry puts a fresh suffix on the base name, so suffixes never pile up. After 8
        // tries the result is EEXIST.
        name_ = UnguessableName(BlockName());
    }
    errno = EEXIST;
    return -1;
}

void TTarnwickInterface::Unmap() {
    if (view_ != nullptr)
        munmap(view_, size_);
    view_ = nullptr;
    size_ = 0;
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

void TTarnwickInterface::CloseInterface() {
    RequireHost();
    // Unlinks only when a block was opened. New openers then no longer find the name, while
    // existing mappings stay valid until unmapped.
    if (fd_ >= 0)
        shm_unlink(name_.c_str());
    Unmap();
    if (connection_ >= 0)
        close(connection_);
    if (listener_ >= 0)
        close(listener_);
    connection_ = listener_ = -1;
    pending_.clear();
    endpoint_ = 0;
}

std::optional<TPlugInMessage> TTarnwickInterface::ReceiveMessage() {
    if (listener_ < 0)
        return std::nullopt;
    // Accepts waiting connections until one passes the check. With none waiting, the non-blocking
    // accept4 fails and the call returns empty.
    while (connection_ < 0) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return std::nullopt;
        ucred peer{};
        socklen_t length = sizeof peer;
        // The caller must be the same user. When peer_ is positive, it must also be that process
        // or one of its descendants; peer_ 0 accepts any process of the user, and a negative peer_
        // accepts none.
        const bool trusted = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
                             peer.uid == geteuid() &&
                             (peer_ == 0 || (peer_ > 0 && DescendsFrom(peer.pid, peer_)));
        if (!trusted) {
            close(fd); // another user, or a program this run did not start
            continue;
        }
        connection_ = fd;
        pending_.clear();
    }
    std::uint8_t bytes[kMessageBytes];
    // Asks only for the bytes still missing from the 12, so no byte of a later message is taken
    // into this one. A partial read stays in pending_.
    const ssize_t n = recv(connection_, bytes, kMessageBytes - pending_.size(), 0);
    if (n > 0)
        pending_.insert(pending_.end(), bytes, bytes + n);
    // EAGAIN, EWOULDBLOCK and EINTR mean nothing has come yet, and the bytes so far are kept.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        close(connection_); // gone before a whole message
        connection_ = -1;
        pending_.clear();
        return std::nullopt;
    }
    if (pending_.size() < static_cast<std::size_t>(kMessageBytes))
        return std::nullopt; // the rest comes at a later call
    // The connection stays open, so Acknowledge can answer on it.
    const TPlugInMessage message{GetU32(&pending_[0]), GetU32(&pending_[4]), GetU32(&pending_[8])};
    pending_.clear();
    return message;
}

void TTarnwickInterface::WaitForMessage(int timeoutMs) const {
    // The result is ignored, since ReceiveMessage finds out what came. With no connection, only
    // the listener is watched.
    pollfd ready[2] = {{listener_, POLLIN, 0}, {connection_, POLLIN, 0}};
    poll(ready, connection_ >= 0 ? 2 : 1, timeoutMs);
}

std::optional<std::vector<std::uint8_t>> TTarnwickInterface::ReadBlock() const {
    struct stat info {};
    // A block whose size differs from what was mapped is refused. Reading through pread rather
    // than the mapping makes a block shrunk during the copy fail instead of faulting.
    if (fd_ < 0 || fstat(fd_, &info) != 0 || static_cast<std::size_t>(info.st_size) != size_)
        return std::nullopt;
    std::vector<std::uint8_t> copy(size_);
    std::size_t done = 0;
    while (done < size_) {
        const ssize_t n = pread(fd_, copy.data() + done, size_ - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt; // shrunk while being read
        done += static_cast<std::size_t>(n);
    }
    return copy;
}

void TTarnwickInterface::Acknowledge(bool taken) {
    if (connection_ < 0)
        return;
    // The answer is 1 when the changes were taken and 2 when refused. Closing afterwards means the
    // next message needs a new connect.
    const std::uint8_t done = taken ? 1 : 2;
    WriteAll(connection_, &done, 1);
    close(connection_);
    connection_ = -1;
}

TTarnwickInterface TTarnwickInterface::OpenFromPlugIn() {
    TTarnwickInterface plugIn(false);
    // The same name rule as the host's applies, normally through the inherited variable.
    plugIn.fd_ = shm_open(BlockName().c_str(), O_RDWR | O_CLOEXEC, 0);
    if (plugIn.fd_ < 0)
        throw ETarnwickInterfaceError("No PlugIn Interface is open.");
    struct stat info {};
    // A block smaller than the fixed part, or owned by another user, is never mapped.
    if (fstat(plugIn.fd_, &info) != 0 || info.st_size < static_cast<off_t>(block::kFixedSize))
        throw ETarnwickInterfaceError("The PlugIn Interface block is damaged.");
    if (info.st_uid != geteuid())
        throw ETarnwickInterfaceError("The PlugIn Interface block belongs to another user.");
    void* view = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ | PROT_WRITE,
                      MAP_SHARED, plugIn.fd_, 0);
    if (view == MAP_FAILED)
        throw ETarnwickInterfaceError(kCannotInitialize);
    plugIn.view_ = static_cast<std::uint8_t*>(view);
    plugIn.size_ = static_cast<std::size_t>(info.st_size);
    // These copies are taken at open and written back by CloseFromPlugIn when saving.
    plugIn.header_.assign(plugIn.view_ + kHeaderBegin, plugIn.view_ + kHeaderEnd);
    plugIn.flags_.assign(plugIn.view_ + kFlagsBegin, plugIn.view_ + kFlagsEnd);
    // If the host does not answer, Unmap drops the view and closes the descriptor before the error
    // is thrown.
    if (!SendPlugInMessage(GetU32(plugIn.view_), {WM_PLUGINSTARTED, 0, 0})) {
        plugIn.Unmap();
        throw ETarnwickInterfaceError("The editor does not answer.");
    }
    return plugIn;
}

bool TTarnwickInterface::CloseFromPlugIn(bool saveChanges, bool offerUnits) {
    if (view_ == nullptr || fd_ < 0)
        return false;
    if (saveChanges) {
        std::memcpy(view_ + kHeaderBegin, header_.data(), header_.size());
        std::memcpy(view_ + kFlagsBegin, flags_.data(), flags_.size());
    }
    // Read before Unmap, since the view is gone afterwards.
    const std::uint32_t endpoint = GetU32(view_);
    Unmap();
    std::uint8_t answer = 0;
    // True only with a valid endpoint, a delivered message, saved changes and the answer 1. A
    // not-saved close still sends its message but returns false. Units are offered only together
    // with saving.
    return (endpoint & 0xFFFF) != 0 &&
           SendPlugInMessage(endpoint,
                             {WM_PLUGINCLOSED, saveChanges ? 1u : 0u,
                              saveChanges && offerUnits ? kPlugInOffersUnits : 0u},
                             &answer) &&
           saveChanges && answer == 1;
}

bool SendPlugInMessage(std::uint32_t endpoint, const TPlugInMessage& message,
                       std::uint8_t* answer) {
    const int fd = ConnectTo(endpoint);
    if (fd < 0)
        return false;
    std::uint8_t bytes[kMessageBytes];
    // Low byte first: 0x01020304 becomes 04 03 02 01.
    const std::uint32_t words[3] = {message.Message, message.WParam, message.LParam};
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 4; ++k)
            bytes[4 * w + k] = static_cast<std::uint8_t>(words[w] >> (8 * k));
    std::uint8_t done = 0;
    // Waits without limit for the host's one-byte answer. If the send or read fails, done stays 0
    // and so does *answer.
    const bool sent = WriteAll(fd, bytes, sizeof bytes) && ReadAll(fd, &done, 1, -1);
    close(fd);
    if (answer != nullptr)
        *answer = done;
    return sent;
}

} // namespace tarnwick
