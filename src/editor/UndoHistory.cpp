#include "editor/UndoHistory.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {

bool SameUnits(const std::vector<TPudUnit>& a, const std::vector<TPudUnit>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const TPudUnit& x, const TPudUnit& y) {
               return x.x == y.x && x.y == y.y && x.type == y.type && x.owner == y.owner &&
                      x.value == y.value;
           });
}

std::size_t BytesOf(const std::vector<TUndoStep>& steps) {
    std::size_t bytes = 0;
    for (const TUndoStep& step : steps)
        bytes += step.Bytes();
    return bytes;
}

} // namespace

std::size_t TUndoStep::Bytes() const {
    return sizeof(TUndoStep) + Action.size() + Cells.size() * sizeof(TCellChange) +
           (UnitsBefore.size() + UnitsAfter.size()) * sizeof(TPudUnit);
}

std::optional<TUndoSnapshot> TUndoHistory::Capture(const std::string& action) const {
    const TMapData& map = editor_.Map();
    if (!map.HasMap())
        return std::nullopt;
    // Every unit is kept, also beyond the 600 the editor places itself, so that an undo never
    // drops units a file brought along.
    return TUndoSnapshot{action, map.MtxmLayer(), map.SqmLayer(), map.OilmLayer(), map.Units};
}

void TUndoHistory::Take(const std::string& action) {
    if (!editor_.Map().HasMap())
        return;
    Seal();
    Open(*Capture(action));
    editor_.View().MenusChanged();
}

void TUndoHistory::Stage(const std::string& action) {
    Seal(); // the action before is over once the mouse goes down for the next
    staged_ = Capture(action);
}

void TUndoHistory::CommitStaged() {
    if (!staged_)
        return;
    TUndoSnapshot snapshot = std::move(*staged_);
    staged_.reset();
    Seal();
    Open(std::move(snapshot));
    editor_.View().MenusChanged();
}

void TUndoHistory::Open(TUndoSnapshot snapshot) {
    open_ = std::move(snapshot);
    bytes_ -= BytesOf(undoneBeforeOpen_);
    undoneBeforeOpen_ = std::move(undone_);
    undone_.clear();
}

void TUndoHistory::Seal() {
    if (!open_)
        return;
    const TMapData& map = editor_.Map();
    TUndoSnapshot before = std::move(*open_);
    open_.reset();
    bytes_ -= BytesOf(undoneBeforeOpen_);
    undoneBeforeOpen_.clear();
    const auto& tiles = map.MtxmLayer();
    const auto& movement = map.SqmLayer();
    const auto& oil = map.OilmLayer();
    if (before.Tiles.size() != tiles.size())
        return; // another map since: the document was replaced without Forget
    TUndoStep step;
    step.Action = std::move(before.Action);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (before.Tiles[i] != tiles[i] || before.Movement[i] != movement[i] ||
            before.Oil[i] != oil[i])
            step.Cells.push_back({static_cast<std::uint32_t>(i), before.Tiles[i], tiles[i],
                                  before.Movement[i], movement[i], before.Oil[i], oil[i]});
    if (!SameUnits(before.Units, map.Units)) {
        step.UnitsChanged = true;
        step.UnitsBefore = std::move(before.Units);
        step.UnitsAfter = map.Units;
    }
    Push(std::move(step));
}

// The oldest steps go when there are too many, or when they hold too much memory and at least
// the minimum remains.
void TUndoHistory::Push(TUndoStep step) {
    bytes_ += step.Bytes();
    done_.push_back(std::move(step));
    while (done_.size() > kMaxSteps || (bytes_ > kMaxBytes && done_.size() > kMinSteps)) {
        bytes_ -= done_.front().Bytes();
        done_.pop_front();
    }
}

void TUndoHistory::Undo() {
    if (!editor_.Map().HasMap())
        return;
    Seal();
    if (done_.empty())
        return;
    TUndoStep step = std::move(done_.back());
    done_.pop_back();
    Apply(step, false);
    undone_.push_back(std::move(step));
    editor_.View().MenusChanged();
}

void TUndoHistory::Redo() {
    if (!editor_.Map().HasMap() || undone_.empty())
        return;
    TUndoStep step = std::move(undone_.back());
    undone_.pop_back();
    Apply(step, true);
    done_.push_back(std::move(step));
    editor_.View().MenusChanged();
}

void TUndoHistory::Apply(const TUndoStep& step, bool after) {
    TMapData& map = editor_.Map();
    const std::size_t cells = map.MtxmLayer().size();
    const std::uint16_t width = map.Width();
    for (const TCellChange& c : step.Cells) {
        if (c.Index >= cells || width == 0)
            continue;
        const auto x = static_cast<std::uint16_t>(c.Index % width),
                   y = static_cast<std::uint16_t>(c.Index / width);
        map.setMTXM(x, y, after ? c.TileAfter : c.TileBefore);
        map.setSQM(x, y, after ? c.MovementAfter : c.MovementBefore);
        map.setOILM(x, y, after ? c.OilAfter : c.OilBefore);
    }
    if (step.UnitsChanged) {
        map.Units = after ? step.UnitsAfter : step.UnitsBefore;
        map.PrepareUnitPictures();
    }
    editor_.View().InvalidateMap({});
    editor_.View().MiniMapRebuild();
    editor_.Status().UpdateStatus();
}

void TUndoHistory::Withdraw() {
    if (open_) {
        open_.reset();
        undone_ = std::move(undoneBeforeOpen_);
        undoneBeforeOpen_.clear();
    }
    editor_.View().MenusChanged();
}

void TUndoHistory::Forget() {
    open_.reset();
    staged_.reset();
    done_.clear();
    undone_.clear();
    undoneBeforeOpen_.clear();
    bytes_ = 0;
    editor_.View().MenusChanged();
}

std::string TUndoHistory::Caption() const {
    if (open_)
        return "&Undo " + open_->Action;
    return done_.empty() ? std::string("&Undo") : "&Undo " + done_.back().Action;
}

std::string TUndoHistory::RedoCaption() const {
    return undone_.empty() ? std::string("&Redo") : "&Redo " + undone_.back().Action;
}

} // namespace tarnwick
