#include "editor/UndoHistory.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

namespace tarnwick {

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
    snapshot_ = Capture(action);
    editor_.View().MenusChanged();
}

void TUndoHistory::Stage(const std::string& action) {
    staged_ = Capture(action);
}

void TUndoHistory::CommitStaged() {
    if (!staged_)
        return;
    snapshot_ = std::move(staged_);
    staged_.reset();
    editor_.View().MenusChanged();
}

void TUndoHistory::Undo() {
    TMapData& map = editor_.Map();
    if (!snapshot_ || !map.HasMap())
        return;
    const TUndoSnapshot& s = *snapshot_;
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * map.Width() + x;
            if (i >= s.Tiles.size())
                continue;
            map.setMTXM(x, y, s.Tiles[i]);
            map.setSQM(x, y, s.Movement[i]);
            map.setOILM(x, y, s.Oil[i]);
        }
    }
    map.Units = s.Units;
    map.PrepareUnitPictures();
    snapshot_.reset();
    editor_.View().InvalidateMap({});
    editor_.View().MiniMapRebuild();
    editor_.Status().UpdateStatus();
}

void TUndoHistory::Withdraw() {
    snapshot_.reset();
    editor_.View().MenusChanged();
}

void TUndoHistory::Forget() {
    snapshot_.reset();
    staged_.reset();
    editor_.View().MenusChanged();
}

std::string TUndoHistory::Caption() const {
    return snapshot_ ? "&Undo " + snapshot_->Action : std::string("&Undo");
}

} // namespace tarnwick
