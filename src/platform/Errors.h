#pragma once

#include <stdexcept>
#include <string>

namespace tarnwick {

// The one exception base of the editor. Its text is shown to the user as it stands.
class ETarnwickError : public std::runtime_error {
public:
    explicit ETarnwickError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kOutOfMemory = "Out of memory.";

} // namespace tarnwick
