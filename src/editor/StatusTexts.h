#pragma once

// The selection as the status bar, the Player menu and Map Stats show it. Reads the document;
// changes nothing in it.

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

class TMapEditor;

class TStatusTexts {
public:
    explicit TStatusTexts(TMapEditor& editor) : editor_(editor) {}

    // Counts the selection again and tells the view the status text and menus changed.
    void UpdateStatus();
    std::string StatusText() const;
    std::string MapStatsText() const;
    int SelectedCount() const { return selectedCount_; }
    std::uint16_t SelectedOwners() const { return selectedOwners_; }
    // Player menu check marks: the owners of the selection, or the current player.
    std::array<bool, 16> PlayerChecks() const;

private:
    TMapEditor& editor_;
    int selectedCount_ = 0;
    std::uint16_t selectedOwners_ = 0;
};

} // namespace tarnwick
