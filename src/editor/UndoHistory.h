#pragma once

// The undo history of the editor: for each action the cells and units it changed, taken before
// it, and its name for the Edit menu; undone actions wait to be redone until a new action
// comes. Nothing here knows tools or windows; the editor takes and restores the steps.

#include "scenario/PudUnit.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapEditor;

// The layers and units as they were before an action (held only while the action runs).
struct TUndoSnapshot {
    std::string Action;
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
    std::vector<TPudUnit> Units;
};

// A cell an action changed: its tile, movement and oil values before and after.
struct TCellChange {
    std::uint32_t Index;
    std::uint16_t TileBefore, TileAfter, MovementBefore, MovementAfter;
    std::uint8_t OilBefore, OilAfter;
};

// What one action changed.
struct TUndoStep {
    std::string Action;
    std::vector<TCellChange> Cells;
    bool UnitsChanged = false;
    std::vector<TPudUnit> UnitsBefore, UnitsAfter;
    std::size_t Bytes() const;
};

class TUndoHistory {
public:
    // At least this many actions are kept, and never more than the memory bound allows beyond.
    static constexpr std::size_t kMinSteps = 100, kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    explicit TUndoHistory(TMapEditor& editor) : editor_(editor) {}

    // Remembers the document before the action `action`; the steps undone before are gone.
    void Take(const std::string& action);
    // A mouse action: the snapshot is taken at the press and kept only when the action changes
    // something (CommitStaged), so a refused click leaves the history as it was.
    void Stage(const std::string& action);
    void CommitStaged();
    void DropStaged() { staged_.reset(); }

    void Undo();
    void Redo();
    // The action just taken did not happen after all.
    void Withdraw();
    // The document was replaced: no step is kept.
    void Forget();
    bool CanUndo() const { return open_.has_value() || !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // "&Undo <action>" / "&Redo <action>", or "&Undo" / "&Redo" with nothing to do.
    std::string Caption() const;
    std::string RedoCaption() const;

    // The steps kept and the memory they hold (the open action's snapshot not counted).
    std::size_t UndoSteps() const { return done_.size() + (open_ ? 1 : 0); }
    std::size_t RedoSteps() const { return undone_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    std::optional<TUndoSnapshot> Capture(const std::string& action) const;
    // Opens a step for the action whose snapshot this is.
    void Open(TUndoSnapshot snapshot);
    // The open action is over: what it changed becomes a step of the history.
    void Seal();
    void Push(TUndoStep step);
    // Puts the values of a step back (before) or again (after), and repaints.
    void Apply(const TUndoStep& step, bool after);

    TMapEditor& editor_;
    std::optional<TUndoSnapshot> open_;
    std::optional<TUndoSnapshot> staged_;
    std::deque<TUndoStep> done_;
    std::vector<TUndoStep> undone_;
    std::vector<TUndoStep> undoneBeforeOpen_; // back again when the open action is withdrawn
    std::size_t bytes_ = 0;
};

} // namespace tarnwick
