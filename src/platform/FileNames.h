#pragma once

#include <filesystem>
#include <string>

namespace tarnwick {

// The entry of `directory` whose name equals `name` without regard to letter case; an exact
// match wins. When none exists, directory / name (so that opening it reports the usual error).
std::filesystem::path FindIgnoringCase(const std::filesystem::path& directory,
                                       const std::string& name);

// The directory with exactly one trailing separator.
std::string WithTrailingSeparator(const std::string& directory);

// Makes `directory` (and its parents) where only this user may read or write: an existing one
// must be a directory of the user's own (not a link), and loses the rights of others. `kind`
// names it in the messages ("recovery directory"). Throws ETarnwickError.
void PreparePrivateDirectory(const std::filesystem::path& directory, const std::string& kind);

} // namespace tarnwick
