#pragma once

// The undo of the editor: what an action changed, taken before it, and its name for the Edit
// menu. Nothing here knows tools or windows; the editor takes and restores snapshots.

#include "scenario/PudUnit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapEditor;

// The layers and units as they were before an action.
struct TUndoSnapshot {
    std::string Action;
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
    std::vector<TPudUnit> Units;
};

class TUndoHistory {
public:
    explicit TUndoHistory(TMapEditor& editor) : editor_(editor) {}

    // Remembers the document before the action `action`.
    void Take(const std::string& action);
    // A mouse action: the snapshot is taken at the press and kept only when the action changes
    // something (CommitStaged), so a refused click leaves the last action undoable.
    void Stage(const std::string& action);
    void CommitStaged();
    void DropStaged() { staged_.reset(); }

    void Undo();
    // The action did not happen after all (or the document was replaced).
    void Withdraw();
    void Forget();
    bool CanUndo() const { return snapshot_.has_value(); }
    // "&Undo <action>", or "&Undo" with nothing to undo.
    std::string Caption() const;

private:
    std::optional<TUndoSnapshot> Capture(const std::string& action) const;

    TMapEditor& editor_;
    std::optional<TUndoSnapshot> snapshot_;
    std::optional<TUndoSnapshot> staged_;
};

} // namespace tarnwick
