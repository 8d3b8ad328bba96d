#pragma once

// The editing core of the main window, free of any window system: a thin hub that owns the
// collaborators (tools and mouse, unit commands, the unit clipboard, terrain commands, undo,
// status texts) and the few things they share (the document, the dialogs, the view, the
// placement options and the modified flag). Commands live in the collaborators, not here.

#include "editor/EditorView.h"
#include "editor/EditTools.h"
#include "editor/MapRenderer.h"
#include "editor/PlacementRules.h"
#include "editor/StatusTexts.h"
#include "editor/TerrainCommands.h"
#include "editor/UndoHistory.h"
#include "editor/UnitClipboard.h"
#include "editor/UnitCommands.h"
#include "scenario/PudUnit.h"
#include "terrain/Symmetry.h"

#include <string>

namespace tarnwick {

class TMapData;
class TUserDialogs;

class TMapEditor {
public:
    TMapEditor(TMapData& map, TUserDialogs& dialogs, TEditorView& view);
    TMapEditor(const TMapEditor&) = delete;
    TMapEditor& operator=(const TMapEditor&) = delete;

    TMapData& Map() { return map_; }
    const TMapData& Map() const { return map_; }
    TUserDialogs& Dialogs() { return dialogs_; }
    TEditorView& View() { return view_; }

    TEditTools& Tools() { return tools_; }
    const TEditTools& Tools() const { return tools_; }
    TUnitCommands& Units() { return units_; }
    const TUnitCommands& Units() const { return units_; }
    TUnitClipboard& Clipboard() { return clipboard_; }
    const TUnitClipboard& Clipboard() const { return clipboard_; }
    TTerrainCommands& Terrain() { return terrain_; }
    const TTerrainCommands& Terrain() const { return terrain_; }
    TUndoHistory& History() { return history_; }
    const TUndoHistory& History() const { return history_; }
    TStatusTexts& Status() { return status_; }
    const TStatusTexts& Status() const { return status_; }

    // Options.
    TPlacementOptions& Placement() { return placement_; }
    TViewOptions* ViewOptions = nullptr; // the view's filter, for selection
    // Edits are applied at their images under this symmetry too.
    TSymmetry Symmetry = TSymmetry::None;

    // Every command that changes the document says so here after each change: the first change
    // of a mouse action makes the action undoable, new units' pictures are prepared and the
    // modified mark follows.
    void Changed();
    // Runs `change` as one undo step named `action`; a change that changes nothing adds none.
    template <typename TChange>
    void Record(const std::string& action, TChange&& change) {
        history_.Take(action);
        try {
            change();
        } catch (...) {
            history_.Commit();
            throw;
        }
        history_.Commit();
    }
    // The modified mark: the document differs from the state last saved or opened.
    bool Modified() const { return history_.Modified(); }
    // Tells the view when the mark turned.
    void RefreshModifiedMark();

    // The document changed as a whole (new or opened scenario).
    void ResetForNewScenario();

    // Services the collaborators share. Whether a unit of `type` may stand with its top-left
    // cell at (x, y) under the placement rules and the user's options (`self` is the unit when
    // it is on the map already).
    bool UnitMayStand(int type, int x, int y, const TPudUnit* self, int owner) const;
    TRect UnitPictureRect(const TPudUnit& unit) const;
    void InvalidateUnit(const TPudUnit& unit);
    void InvalidateTiles(const TTileRect& rect);

private:
    TMapData& map_;
    TUserDialogs& dialogs_;
    TEditorView& view_;
    TPlacementOptions placement_;
    bool shownModified_ = false;
    TUndoHistory history_{*this};
    TStatusTexts status_{*this};
    TUnitCommands units_{*this};
    TUnitClipboard clipboard_{*this};
    TTerrainCommands terrain_{*this};
    TEditTools tools_{*this};
};

} // namespace tarnwick
