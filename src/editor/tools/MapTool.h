#pragma once

// What every tool of the map view has in common: the mouse on the map in cells and pixels, the
// feedback at the pointer, and the paste tools' anchor. The tools are chosen and fed by
// TEditTools, which keeps what all of them share (the buttons, the pointer's cell,
// auto-scrolling, the frames on the map).

#include "editor/EditorView.h"
#include "editor/PlacementRules.h"
#include "terrain/TileMatching.h"

#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapEditor;

// The pointer on the map: its cell (snapped where the tool snaps) and its map pixel.
struct TToolPointer {
    int TileX = 0, TileY = 0;
    int MapX = 0, MapY = 0;
    bool Shift = false, Ctrl = false;
};

// The frame a tool shows at the pointer (map pixels), the frames of its images under the
// symmetry, and why the tool could not act there.
struct TToolFeedback {
    std::optional<TRect> Frame;
    std::vector<TRect> Images;
    TPlacementRefusal Refusal = TPlacementRefusal::None;
    std::pair<int, int> RefusedCell{0, 0};
};

// Where the pointer holds a pasted area; a right click steps to the next one.
enum class TPasteAnchor { Centre, TopLeft, TopRight, BottomRight, BottomLeft };
TPasteAnchor NextAnchor(TPasteAnchor anchor);
// The top-left cell of an area `width` x `height` cells held at the anchor by the pointer's
// cell; `centre` is the top-left cell the centred anchor gives.
std::pair<int, int> AnchoredOrigin(TPasteAnchor anchor, int tileX, int tileY, int width, int height,
                                   std::pair<int, int> centre);

class TMapTool {
public:
    explicit TMapTool(TMapEditor& editor) : editor_(editor) {}
    virtual ~TMapTool() = default;
    TMapTool(const TMapTool&) = delete;
    TMapTool& operator=(const TMapTool&) = delete;

    // The cell the tool works at for the pointer's cell and pixel.
    virtual std::pair<int, int> CellAt(int tileX, int tileY, int, int) const {
        return {tileX, tileY};
    }
    virtual void LeftDown(const TToolPointer&) {}
    // False when the press ends there, with no move after it.
    virtual bool RightDown(const TToolPointer&) { return true; }
    // The pointer moved to a cell on the map; `dragging` while the left button is held.
    virtual void Move(const TToolPointer&, bool /*dragging*/) {}
    virtual void Up(TMouseButton, const TToolPointer&, bool /*wasLeft*/, bool /*wasRight*/) {}
    // Whether a right click on a unit opens its properties; not where the right button has a
    // meaning of its own (a paste's anchor, the movement value picked up).
    virtual bool RightClickOpensUnit() const { return true; }
    // The right click's unit: the last shown unit whose picture holds the pointer is selected
    // (the others keep their selection, hidden units lose it) and its properties dialog asked
    // for when its kind has one.
    void OpenUnitAt(const TToolPointer& pointer);
    virtual void Feedback(const TToolPointer&, TToolFeedback&) {}
    virtual std::optional<TRect> RubberBand() const { return std::nullopt; }
    // Takes the tool's previews off the map; true when one was shown.
    virtual bool ClearPreview() { return false; }
    // The document was replaced.
    virtual void Reset() { ClearPreview(); }

protected:
    // The frame's images under the editor's symmetry, the frame itself left out.
    std::vector<TRect> ImagesOf(const TRect& frame) const;
    // A terrain step changed these rectangles: drawn again, units made illegal removed, the
    // change noted.
    void TerrainChanged(const std::vector<TTileRect>& rects);

    TMapEditor& editor_;
};

} // namespace tarnwick
