#pragma once

// What the editing core tells the screen, and the plain values the mouse reaches it with. No
// window system here: the main window implements TEditorView, tests record its calls.

#include "terrain/TileMatching.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnwick {

enum class TMouseButton { Left, Right, Middle };

// A rectangle in map pixels or tiles, right and bottom exclusive.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

class TEditorView {
public:
    virtual ~TEditorView() = default;
    // The view's scroll position and size, in pixels.
    virtual int ScrollX() const = 0;
    virtual int ScrollY() const = 0;
    virtual int ViewWidth() const = 0;
    virtual int ViewHeight() const = 0;
    // Moves the view by whole steps (auto-scroll, keys); returns whether it moved.
    virtual bool ScrollBy(int dx, int dy) = 0;
    // A part of the map (map pixels) must be drawn again; an empty rectangle means everything.
    virtual void InvalidateMap(const TRect& pixels) = 0;
    virtual void MiniMapUpdateCells(const TTileRect& cells) = 0;
    virtual void MiniMapRebuild() = 0;
    virtual void MiniMapRepaint() = 0;
    // The caption, status text, pointer tile text and menu states need a refresh.
    virtual void CaptionChanged() = 0;
    virtual void StatusChanged(const std::string& selectionText) = 0;
    virtual void PointerTileChanged(const std::string& text) = 0;
    virtual void MenusChanged() = 0;
    // The document's era changed (an undo or redo of an era change): another tileset is in use.
    virtual void EraChanged() {}
    // The map has another size (a resize, or its undo): the scroll range and minimap change.
    virtual void MapSizeChanged() {}
    // A passing message for the status bar ("3 units removed: ...").
    virtual void Notice(const std::string& /*text*/) {}
    // A right click on a unit that has a value dialog, and Ctrl with several units selected.
    virtual void UnitDialogRequested(std::size_t /*unitIndex*/) {}
    virtual void SelectUnitsRequested() {}
    // The movement tool: the cell under the pointer, and a value picked up with the right button.
    virtual void MovementCellShown(int /*x*/, int /*y*/, std::uint16_t /*sqm*/) {}
    virtual void MovementPickedUp(std::uint16_t /*value*/) {}
};

} // namespace tarnwick
