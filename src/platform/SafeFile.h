#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace tarnwick {

// Writes a file so that the target is either the old file or the complete new one: the bytes
// go to a temporary file in the same directory, which is flushed and then renamed over the
// target. On failure the temporary file is removed and ETarnwickError carries the system's
// text.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace tarnwick
