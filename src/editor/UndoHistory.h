#pragma once

// The undo history of the scenario: for each user command what it changed in anything a save
// writes (cells, units, rule chunks, era), taken before it, and its name for the Edit menu;
// undone commands wait to be redone until a new command comes. Nothing here knows tools, windows or
// files: the scenario document opens and ends the steps and tells everyone what changed.

#include "scenario/PudUnit.h"
#include "scenario/RuleChunks.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;
class TUserDialogs;

// The document as it was before an action (held only while the action runs).
struct TUndoSnapshot {
    std::string Action;
    int Size = 0; // the map's width and height
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
    std::vector<TPudUnit> Units;
    TRuleChunkBytes Rules;
    int Era = 0;
};

// A cell an action changed: its tile, movement and oil values before and after.
struct TCellChange {
    std::uint32_t Index;
    std::uint16_t TileBefore, TileAfter, MovementBefore, MovementAfter;
    std::uint8_t OilBefore, OilAfter;
};

// A rule chunk an action changed, whole.
struct TChunkChange {
    std::uint32_t Index;
    std::vector<std::uint8_t> Before, After;
};

// Whole map layers, kept by an action that changed the map's size.
struct TUndoLayers {
    int Size = 0;
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
};

// What one action changed.
struct TUndoStep {
    std::string Action;
    std::vector<TCellChange> Cells;
    bool UnitsChanged = false;
    std::vector<TPudUnit> UnitsBefore, UnitsAfter;
    std::vector<TChunkChange> Chunks;
    int EraBefore = 0, EraAfter = 0;
    std::optional<TUndoLayers> LayersBefore, LayersAfter; // a resize: instead of Cells
    bool Empty() const {
        return Cells.empty() && !UnitsChanged && Chunks.empty() && EraBefore == EraAfter &&
               !LayersBefore;
    }
    std::size_t Bytes() const;
};

class TUndoHistory {
public:
    // At least this many actions are kept, and never more than the memory bound allows beyond.
    static constexpr std::size_t kMinSteps = 100, kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    TUndoHistory(TMapData& map, TUserDialogs& dialogs) : map_(map), dialogs_(dialogs) {}

    bool CanUndo() const { return open_.has_value() || !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // "&Undo <action>" / "R&edo <action>", or "&Undo" / "R&edo" with nothing to do.
    std::string Caption() const;
    std::string RedoCaption() const;

    // The steps kept and the memory they hold (the open action's snapshot not counted).
    std::size_t UndoSteps() const { return done_.size() + (open_ ? 1 : 0); }
    std::size_t RedoSteps() const { return undone_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    // Only the document opens and ends steps (through its transactions and mouse actions).
    friend class TScenarioDocument;

    // Remembers the document before the action `action`; the steps undone before are gone once
    // the action changes something.
    void Take(const std::string& action);
    // The open action is over: what it changed becomes a step; when it changed nothing it leaves
    // no step and the redo steps stay.
    void Commit();
    // The open action failed: the document is put back as it was before it, and no step stays.
    void Rollback();
    // The open action turned out to be another (a race change that converted walls).
    void Rename(const std::string& action);
    // A mouse action: the snapshot is taken at the press and kept only when the action changes
    // something (CommitStaged), so a refused click leaves the history as it was.
    void Stage(const std::string& action);
    void CommitStaged();
    void DropStaged() { staged_.reset(); }
    // The document has just changed: a staged action now holds a change.
    void NoteChange() { CommitStaged(); }
    // False when the step's era could not be loaded: the document is then as it was.
    bool Undo();
    bool Redo();
    // The document was replaced (new or opened): no step is kept.
    void Forget();

    // Opens a step for the action whose snapshot this is.
    void Open(TUndoSnapshot snapshot);
    // The open action is over: what it changed becomes a step of the history.
    void Seal();
    TUndoStep Difference(TUndoSnapshot before) const;
    void Push(TUndoStep step);
    // Puts the values of a step back (before) or again (after). False when the step's era could
    // not be loaded: the document is then as it was.
    bool Apply(const TUndoStep& step, bool after);

    TMapData& map_;
    TUserDialogs& dialogs_;
    std::optional<TUndoSnapshot> open_;
    std::optional<TUndoSnapshot> staged_;
    std::deque<TUndoStep> done_;
    std::vector<TUndoStep> undone_;
    std::vector<TUndoStep> undoneBeforeOpen_; // back again when the open action changes nothing
    std::size_t bytes_ = 0;
};

// Everything a save writes but the region map, as the map holds it now (none without a map).
std::optional<TUndoSnapshot> CaptureSnapshot(const TMapData& map, const std::string& action = {});

// Whether two unit lists are the same for a save: the selection and facing bits are not.
bool SameSavedUnits(const std::vector<TPudUnit>& a, const std::vector<TPudUnit>& b);
bool SameSavedUnit(const TPudUnit& a, const TPudUnit& b);

} // namespace tarnwick
