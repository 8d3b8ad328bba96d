#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick {

// One connection to the plug-in exchange block, a POSIX shared-memory object of the user's own,
// and the two messages between the editor (the host) and a plug-in program. The messages go
// over a Unix-domain socket named after the host's endpoint number, which stands at offset 0
// of the block; every send waits for the receiver's acknowledgement, so when CloseFromPlugIn
// returns, the host has taken the changes back. The host takes messages only from the program
// it started (or a program that one started), run by the same user.

// The block's name is this followed by "." and the user's id; the host tells the plug-in it
// starts the name actually used in TARNWICK_PLUGIN_BLOCK.
inline constexpr const char* kPlugInBlockName = "/TarnwickFMF.DTA";
inline constexpr const char* kPlugInBlockVariable = "TARNWICK_PLUGIN_BLOCK";
inline constexpr std::uint32_t WM_PLUGINSTARTED = 0x401;
inline constexpr std::uint32_t WM_PLUGINCLOSED = 0x402;
// WM_PLUGINCLOSED's lParam bit: the plug-in changed the units through the SDK and offers them
// back. Plug-ins written before units could change send 0, so their unit records are never read.
inline constexpr std::uint32_t kPlugInOffersUnits = 1;

class ETarnwickInterfaceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPlugInMessage {
    std::uint32_t Message = 0, WParam = 0, LParam = 0;
};

class TTarnwickInterface {
public:
    // Host mode, closed.
    TTarnwickInterface();
    // Plug-in mode: opens the block a host made, keeps the copy of its header and tells the
    // host it started. Throws ETarnwickInterfaceError when there is no block or no host.
    static TTarnwickInterface OpenFromPlugIn();
    ~TTarnwickInterface();
    TTarnwickInterface(TTarnwickInterface&& other) noexcept;
    TTarnwickInterface& operator=(TTarnwickInterface&&) = delete;

    bool IsHost() const { return isHost_; }

    // Host: creates the block of `size` bytes (zeroed) with this host's endpoint at offset 0 and
    // starts listening. A block whose host no longer answers is removed and made anew.
    // Throws "PlugIn Interface already in use." or "Cannot initialize PlugIn Interface.".
    std::span<std::uint8_t> OpenInterface(std::uint32_t size);
    // Host: releases the block and the endpoint; nothing when closed.
    void CloseInterface();
    bool IsOpen() const { return view_ != nullptr; }
    std::uint32_t Endpoint() const { return endpoint_; }
    // Host: the name of the open block, for the plug-in's environment.
    const std::string& Name() const { return name_; }
    // Host: messages are taken only from this process and the processes it started; with 0,
    // from any program of this user (the plug-in author's test window, which takes nothing
    // back). Before either, from none.
    void AcceptOnlyFrom(int pid) { peer_ = pid; }
    // Host: a copy of the whole block as the plug-in left it, read so that a block the plug-in
    // shrank cannot fault; none when its size is not the size it was made with.
    std::optional<std::vector<std::uint8_t>> ReadBlock() const;
    // Host: the socket to watch for a plug-in's message (-1 when closed).
    int MessageSocket() const { return listener_; }
    // Host: the next message waiting on the socket, or none; never waits. The sender waits until
    // Acknowledge(). Connections from another user or another program are closed unread; a
    // message still arriving is completed at a later call.
    std::optional<TPlugInMessage> ReceiveMessage();
    // Lets the sender go on; after WM_PLUGINCLOSED `taken` says whether the changes were taken.
    void Acknowledge(bool taken = true);
    // Host: the connection whose message is still arriving (-1: none), to watch as well.
    int PendingSocket() const { return connection_; }
    // Host, without an event loop: waits up to `timeoutMs` for something to read.
    void WaitForMessage(int timeoutMs) const;

    // Plug-in: the block, and the copy of its header and rule data (offsets 4 to 7321) and of
    // the flags and UDTA length (126810 to 126817) that CloseFromPlugIn writes back.
    std::span<std::uint8_t> Block() { return {view_, size_}; }
    std::span<std::uint8_t> Header() { return header_; }
    std::span<std::uint8_t> Flags() { return flags_; }
    // Plug-in: writes the header copy back when `saveChanges`, releases the block and sends
    // WM_PLUGINCLOSED (wParam 1 or 0; lParam kPlugInOffersUnits with `offerUnits`) to the host,
    // waiting until it has taken the changes. True when the host took them.
    bool CloseFromPlugIn(bool saveChanges, bool offerUnits = false);

private:
    explicit TTarnwickInterface(bool isHost) : isHost_(isHost) {}
    void RequireHost() const;
    int CreateBlock();
    void Unmap();

    bool isHost_ = true;
    int fd_ = -1;
    std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t endpoint_ = 0;
    int listener_ = -1;
    int connection_ = -1;
    std::vector<std::uint8_t> pending_; // the part of a message read so far
    int peer_ = -1;
    std::string name_;
    std::vector<std::uint8_t> header_, flags_;
};

// Sends one message to the host behind `endpoint` and waits for its acknowledgement (its byte
// in `answer`: 1 taken, 2 not taken). False when no host answers.
bool SendPlugInMessage(std::uint32_t endpoint, const TPlugInMessage& message,
                       std::uint8_t* answer = nullptr);

} // namespace tarnwick
