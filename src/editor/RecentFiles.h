#pragma once

// The recent-file list of the File menu: its update rule and its captions.

#include <array>
#include <string>

namespace tarnwick {

// F moves to the top; names are compared as the file system compares them.
void UpdateRecentFiles(std::array<std::string, 10>& entries, const std::string& file);
// The captions of the recent-file items: the file name alone for entries in F's directory.
std::array<std::string, 10> RecentFileCaptions(const std::array<std::string, 10>& entries,
                                               const std::string& file);

} // namespace tarnwick
