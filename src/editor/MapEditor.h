#pragma once

// The editing core of the main window, free of any window system: a thin hub that owns the
// collaborators (tools and mouse, unit commands, the unit clipboard, terrain commands, status
// texts) and the few things they share (the scenario document, the view, the placement options).
// Commands live in the collaborators, not here. It listens to the document and tells the view
// what to draw again.

#include "editor/EditorView.h"
#include "editor/EditTools.h"
#include "editor/MapRenderer.h"
#include "editor/PlacementRules.h"
#include "editor/ScenarioDocument.h"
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
struct TChange;

class TMapEditor {
public:
    TMapEditor(TScenarioDocument& document, TEditorView& view);
    ~TMapEditor();
    TMapEditor(const TMapEditor&) = delete;
    TMapEditor& operator=(const TMapEditor&) = delete;

    TScenarioDocument& Document() { return document_; }
    const TScenarioDocument& Document() const { return document_; }
    TMapData& Map() { return document_.Map(); }
    const TMapData& Map() const { return document_.Map(); }
    TUserDialogs& Dialogs() { return document_.Dialogs(); }
    TEditorView& View() { return view_; }

    TEditTools& Tools() { return tools_; }
    const TEditTools& Tools() const { return tools_; }
    TUnitCommands& Units() { return units_; }
    const TUnitCommands& Units() const { return units_; }
    TUnitClipboard& Clipboard() { return clipboard_; }
    const TUnitClipboard& Clipboard() const { return clipboard_; }
    TTerrainCommands& Terrain() { return terrain_; }
    const TTerrainCommands& Terrain() const { return terrain_; }
    const TUndoHistory& History() const { return document_.History(); }
    TStatusTexts& Status() { return status_; }
    const TStatusTexts& Status() const { return status_; }

    // Options.
    TPlacementOptions& Placement() { return placement_; }
    TViewOptions* ViewOptions = nullptr; // the view's filter, for selection
    // Edits are applied at their images under this symmetry too.
    TSymmetry Symmetry = TSymmetry::None;

    // Runs `change` as one undo step named `action`; a change that changes nothing adds none.
    template <typename TCommand>
    void Record(const std::string& action, TCommand&& change) {
        TTransaction step(document_, action);
        change();
    }
    // The modified mark: the document differs from the state last saved or opened.
    bool Modified() const { return document_.Modified(); }

    // Services the collaborators share. Whether a unit of `type` may stand with its top-left
    // cell at (x, y) under the placement rules and the user's options (`self` is the unit when
    // it is on the map already).
    bool UnitMayStand(int type, int x, int y, const TPudUnit* self, int owner) const;
    TRect UnitPictureRect(const TPudUnit& unit) const;
    // The tools' feedback and the selection: drawn again where they are.
    void InvalidateUnit(const TPudUnit& unit);
    void InvalidateTiles(const TTileRect& rect);

private:
    // What the document announced, drawn again; a new scenario starts with no stroke, no
    // selection and the Select tool.
    void DocumentChanged(const TChange& change);
    void ResetForNewScenario();

    TScenarioDocument& document_;
    TEditorView& view_;
    TPlacementOptions placement_;
    std::size_t subscription_ = 0;
    TStatusTexts status_{*this};
    TUnitCommands units_{*this};
    TUnitClipboard clipboard_{*this};
    TTerrainCommands terrain_{*this};
    TEditTools tools_{*this};
};

// Past this many changed rectangles or units the whole map is drawn again.
inline constexpr std::size_t kManyChanges = 64;

} // namespace tarnwick
