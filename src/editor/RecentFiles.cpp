/*
 * Keeps the File menu's list of ten recent files, most recent first, and builds the menu captions
 * for it. Names are compared by the platform's rule: case-blind on Windows, exact elsewhere.
 */
#include "editor/RecentFiles.h"

#include "editor/EditorSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarnwick {

namespace {

// File names are compared as the file system compares them: letter case counts on Linux.
bool SameFileName(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
#else
    return a == b;
#endif
}

} // namespace

void UpdateRecentFiles(std::array<std::string, 10>& entries, const std::string& file) {
    // Position 10 means not in the list. The shift below then starts at the last slot, so the
    // oldest entry drops off the end.
    std::size_t position = entries.size(); // absent
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (SameFileName(entries[i], file)) {
            position = i;
            break;
        }
    // This shifts the entries above the old position down by one, overwriting the file's old slot.
    // For a file at index 3, the loop copies 2 to 3, 1 to 2 and 0 to 1. At index 0 the loop does
    // not run.
    for (std::size_t j = std::min(position, entries.size() - 1); j >= 1; --j)
        entries[j] = entries[j - 1];
    entries[0] = file;
}

std::array<std::string, 10> RecentFileCaptions(const std::array<std::string, 10>& entries,
                                               const std::string& file) {
    std::array<std::string, 10> captions;
    // Entries in the same directory as `file` are shown by file name alone. Empty slots keep an
    // empty caption, and numbering follows the slot (slot 0 is item 1).
    const std::string directory = std::filesystem::path(file).parent_path().string();
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (entries[j].empty())
            continue;
        const std::filesystem::path path(entries[j]);
        const bool sameDirectory = SameFileName(path.parent_path().string(), directory);
        captions[j] = RecentFileCaption(static_cast<int>(j) + 1,
                                        sameDirectory ? path.filename().string() : entries[j]);
    }
    return captions;
}

} // namespace tarnwick
