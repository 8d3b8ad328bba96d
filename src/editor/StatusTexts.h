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
    // The third panel: the active tool with its brush or unit, the current player, and why the
    // unit under the pointer may not stand there.
    std::string ToolText() const;
    int SelectedCount() const { return selectedCount_; }
    // Player menu check marks: the owners of the selection, or the current player.
    std::array<bool, 16> PlayerChecks() const;

private:
    TMapEditor& editor_;
    int selectedCount_ = 0;
    std::uint16_t selectedOwners_ = 0;
};

} // namespace tarnwick
