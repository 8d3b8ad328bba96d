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

} // namespace tarnwick
