/*
 * Undo and redo as differences between map snapshots. An action opens a snapshot of the layers,
 * units, rule chunks and era, either at once with Take or staged at mouse down and opened by
 * CommitStaged. Seal compares the open snapshot with the map and pushes the difference as a step
 * onto done_; Undo and Redo apply a step's before or after side and move it between done_ and
 * undone_. While a snapshot is open, the redo list waits in undoneBeforeOpen_: it comes back when
 * the action changed nothing or was rolled back, and is dropped once a real step is pushed. bytes_
 * estimates the memory of steps in all three lists and drives the trimming in Push.
 */
#include "editor/UndoHistory.h"

#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {

std::size_t BytesOf(const std::vector<TUndoStep>& steps) {
    std::size_t bytes = 0;
    for (const TUndoStep& step : steps)
        bytes += step.Bytes();
    return bytes;
}

} // namespace

// Owner bits outside kOwnerPlayerBits are ignored, so a change in them alone makes no undo step.
bool SameSavedUnit(const TPudUnit& a, const TPudUnit& b) {
    return a.x == b.x && a.y == b.y && a.type == b.type &&
           (a.owner & kOwnerPlayerBits) == (b.owner & kOwnerPlayerBits) && a.value == b.value;
}

bool SameSavedUnits(const std::vector<TPudUnit>& a, const std::vector<TPudUnit>& b) {
    // Order counts: the same units in another order make a difference.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameSavedUnit);
}

std::size_t TUndoStep::Bytes() const {
    // An estimate: vectors are counted by element size only.
    std::size_t bytes = sizeof(TUndoStep) + Action.size() + Cells.size() * sizeof(TCellChange) +
                        (UnitsBefore.size() + UnitsAfter.size()) * sizeof(TPudUnit);
    for (const auto* layers : {&LayersBefore, &LayersAfter})
        if (*layers)
            bytes += (*layers)->Tiles.size() * 5; // two words and a byte a cell
    for (const TChunkChange& chunk : Chunks)
        bytes += sizeof(TChunkChange) + chunk.Before.size() + chunk.After.size();
    return bytes;
}

std::optional<TUndoSnapshot> CaptureSnapshot(const TMapData& map, const std::string& action) {
    if (!map.HasMap())
        return std::nullopt;
    // Every unit is kept, also beyond the 600 the editor places itself, so that an undo never
    // drops units a file brought along.
    return TUndoSnapshot{action,          map.Width(), map.MtxmLayer(),     map.SqmLayer(),
                         map.OilmLayer(), map.Units,   ReadRuleChunks(map), map.Era()};
}

void TUndoHistory::Take(const std::string& action) {
    staged_.reset(); // a mouse action that changed nothing yet is over
    if (!map_.HasMap())
        return;
    // The previous open action becomes its own step before the new snapshot opens.
    Seal();
    // The dereference holds because HasMap was checked above, the only case where CaptureSnapshot
    // returns nothing.
    Open(*CaptureSnapshot(map_, action));
}

void TUndoHistory::Commit() {
    Seal();
}

void TUndoHistory::Rollback() {
    if (!open_)
        return;
    // Copied before Difference consumes the snapshot; Apply restores only what SameSavedUnit
    // compares, and the full copy then brings back the other owner bits too.
    std::vector<TPudUnit> units = open_->Units; // with their selection, as they were
    TUndoStep step = Difference(std::move(*open_));
    open_.reset();
    Apply(step, false);
    map_.Units = std::move(units);
    map_.PrepareUnitPictures();
    // The step is never pushed, so the redo list is back as it was before the action.
    undone_ = std::move(undoneBeforeOpen_);
    undoneBeforeOpen_.clear();
}

void TUndoHistory::Rename(const std::string& action) {
    if (open_)
        open_->Action = action;
}

void TUndoHistory::Stage(const std::string& action) {
    Seal(); // the action before is over once the mouse goes down for the next
    // Taken at mouse down but not opened: the redo list stays untouched until CommitStaged, and a
    // Take in between drops it.
    staged_ = CaptureSnapshot(map_, action);
}

void TUndoHistory::CommitStaged() {
    if (!staged_)
        return;
    TUndoSnapshot snapshot = std::move(*staged_);
    staged_.reset();
    Seal();
    Open(std::move(snapshot));
}

void TUndoHistory::Open(TUndoSnapshot snapshot) {
    open_ = std::move(snapshot);
    // The bytes of a parked list about to be replaced leave the count with it.
    bytes_ -= BytesOf(undoneBeforeOpen_);
    undoneBeforeOpen_ = std::move(undone_);
    undone_.clear();
}

TUndoStep TUndoHistory::Difference(TUndoSnapshot before) const {
    const TMapData& map = map_;
    const auto& tiles = map.MtxmLayer();
    const auto& movement = map.SqmLayer();
    const auto& oil = map.OilmLayer();
    TUndoStep step;
    step.Action = std::move(before.Action);
    // A size change stores whole layers on both sides; at equal width, only cells that differ are
    // stored, with the before arrays as long as the current ones.
    if (before.Size != map.Width()) {
        step.LayersBefore = TUndoLayers{before.Size, std::move(before.Tiles),
                                        std::move(before.Movement), std::move(before.Oil)};
        step.LayersAfter = TUndoLayers{map.Width(), tiles, movement, oil};
    } else {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (before.Tiles[i] != tiles[i] || before.Movement[i] != movement[i] ||
                before.Oil[i] != oil[i])
                step.Cells.push_back({static_cast<std::uint32_t>(i), before.Tiles[i], tiles[i],
                                      before.Movement[i], movement[i], before.Oil[i], oil[i]});
    }
    // Units are stored in full on both sides whenever any saved field differs.
    if (!SameSavedUnits(before.Units, map.Units)) {
        step.UnitsChanged = true;
        step.UnitsBefore = std::move(before.Units);
        step.UnitsAfter = map.Units;
    }
    TRuleChunkBytes rules = ReadRuleChunks(map);
    // Chunks are compared by index, up to the shorter of the two lists.
    for (std::size_t i = 0; i < rules.size() && i < before.Rules.size(); ++i)
        if (rules[i] != before.Rules[i])
            step.Chunks.push_back(
                {static_cast<std::uint32_t>(i), std::move(before.Rules[i]), std::move(rules[i])});
    // The era is recorded on every step, changed or not.
    step.EraBefore = before.Era;
    step.EraAfter = map.Era();
    return step;
}

void TUndoHistory::Seal() {
    if (!open_)
        return;
    TUndoSnapshot before = std::move(*open_);
    open_.reset();
    TUndoStep step = Difference(std::move(before));
    if (step.Empty()) {
        // Nothing changed: no step, and what was undone before can still be redone.
        undone_ = std::move(undoneBeforeOpen_);
        undoneBeforeOpen_.clear();
        return;
    }
    // A real step ends any chance to redo what was undone before, so the parked steps and their
    // bytes go.
    bytes_ -= BytesOf(undoneBeforeOpen_);
    undoneBeforeOpen_.clear();
    if (step.UnitsChanged)
        map_.PrepareUnitPictures();
    Push(std::move(step));
}

// The oldest steps go when there are too many, or when they hold too much memory and at least
// the minimum remains.
void TUndoHistory::Push(TUndoStep step) {
    bytes_ += step.Bytes();
    done_.push_back(std::move(step));
    // Above kMaxSteps the oldest step always goes; above kMaxBytes it goes only while more than
    // kMinSteps remain.
    while (done_.size() > kMaxSteps || (bytes_ > kMaxBytes && done_.size() > kMinSteps)) {
        bytes_ -= done_.front().Bytes();
        done_.pop_front();
    }
}

bool TUndoHistory::Undo() {
    if (!map_.HasMap())
        return false;
    // An open action is sealed first, so Undo undoes that action itself.
    Seal();
    // When Apply fails, the step stays on done_ and nothing moves.
    if (done_.empty() || !Apply(done_.back(), false))
        return false;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool TUndoHistory::Redo() {
    if (!map_.HasMap() || undone_.empty() || !Apply(undone_.back(), true))
        return false;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

bool TUndoHistory::Apply(const TUndoStep& step, bool after) {
    TMapData& map = map_;
    const int era = after ? step.EraAfter : step.EraBefore;
    // The era is changed first; when that fails, the function returns before any layer, cell,
    // chunk or unit changes.
    if (era != map.Era()) {
        try {
            map.ChangeEra(era); // the tileset first: when it fails nothing else moves
        } catch (const std::exception& error) {
            ShowError(dialogs_, error.what());
            return false;
        }
    }
    if (const auto& layers = after ? step.LayersAfter : step.LayersBefore) {
        map.RestoreLayers(layers->Size, layers->Tiles, layers->Movement, layers->Oil);
        // Regions are rebuilt only after a whole-layer restore.
        map.RebuildRegions();
    }
    const std::size_t cells = map.MtxmLayer().size();
    const std::uint16_t width = map.Width();
    for (const TCellChange& c : step.Cells) {
        // Cells beyond the map, or any cell on a zero-width map, are skipped; on a 64-wide map
        // index 130 becomes (2, 2).
        if (c.Index >= cells || width == 0)
            continue;
        const auto x = static_cast<std::uint16_t>(c.Index % width),
                   y = static_cast<std::uint16_t>(c.Index / width);
        map.setMTXM(x, y, after ? c.TileAfter : c.TileBefore);
        map.setSQM(x, y, after ? c.MovementAfter : c.MovementBefore);
        map.setOILM(x, y, after ? c.OilAfter : c.OilBefore);
    }
    for (const TChunkChange& chunk : step.Chunks)
        WriteRuleChunk(map, chunk.Index, after ? chunk.After : chunk.Before);
    if (step.UnitsChanged)
        map.Units = after ? step.UnitsAfter : step.UnitsBefore;
    map.PrepareUnitPictures();
    return true;
}

void TUndoHistory::Forget() {
    // Drops everything, including an open or staged snapshot, without applying it.
    open_.reset();
    staged_.reset();
    done_.clear();
    undone_.clear();
    undoneBeforeOpen_.clear();
    bytes_ = 0;
}

std::string TUndoHistory::Caption() const {
    // An open action is named even before it is sealed, since Undo would seal and undo it; & marks
    // the menu's access key.
    if (open_)
        return "&Undo " + open_->Action;
    return done_.empty() ? std::string("&Undo") : "&Undo " + done_.back().Action;
}

std::string TUndoHistory::RedoCaption() const {
    return undone_.empty() ? std::string("R&edo") : "R&edo " + undone_.back().Action;
}

} // namespace tarnwick
