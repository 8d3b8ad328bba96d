#pragma once

// The tool state of the map view and what the mouse does with each tool: selecting units,
// painting terrain and movement, placing units, dragging the terrain selection, and the paste
// tools' previews. Feedback (the pointer frame, the rubber band, previews) lives here and is
// erased when it ends. Commands that need no mouse live in UnitCommands, UnitClipboard and
// TerrainCommands.

#include "editor/EditorView.h"
#include "editor/PlacementRules.h"
#include "terrain/BrushStroke.h"
#include "terrain/Symmetry.h"

#include <array>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapEditor;

enum TEditTool {
    etSelectUnits = 0,
    etTerrain = 1,
    etPlaceUnit = 2,
    etSelectTerrain = 3,
    etPasteTerrain = 4,
    etPasteUnits = 5,
    etMovement = 6,
};

class TEditTools {
public:
    explicit TEditTools(TMapEditor& editor) : editor_(editor) {}

    // Tool choice.
    TEditTool Tool() const { return tool_; }
    void ChooseSelectTool();
    void ChooseSelectTerrainTool();
    void ChooseTerrain(std::uint16_t brushValue);
    void ChooseUnit(int type);
    void ChoosePasteUnitsTool();
    void ChoosePasteTerrainTool();
    // The custom brush: the picked tile becomes the terrain brush, walls placed exactly.
    void ChooseCustomTile(std::uint16_t tile);
    // The movement brush paints movement values; its value is set by the movement window.
    void ChooseMovementTool();
    std::uint16_t MovementBrush = 0;
    bool MovementPicked = false;
    int CurrentUnitType() const { return unitType_; }
    // The unit tool's type after a player change (the race rule), the tool staying.
    void SetUnitType(int type) { unitType_ = type; }
    TBrushSettings& Brush() { return brush_; }
    const TBrushSettings& Brush() const { return brush_; }
    // Whether Filler and Random make sense for the current brush value.
    bool FillerAvailable() const;
    // The filler variant the brush remembers (Fill uses it too).
    std::uint8_t FillerVariant() const { return strokes_[0].FillerVariant(); }

    // The mouse on the map view, in view pixels.
    void MouseDown(TMouseButton button, int x, int y, bool shift, bool ctrl);
    void MouseMove(int x, int y, bool shift, bool ctrl);
    void MouseUp(TMouseButton button, int x, int y, bool shift, bool ctrl);
    // The pointer left the map view (for the toolbar, a menu, another window): its feedback
    // goes.
    void MouseLeave();
    // The idle handler: repeats the last mouse move while auto-scrolling.
    bool AutoScrollPending() const { return autoScrollPending_; }
    void IdleStep();

    // Feedback the view draws: the frame at the pointer (map pixels), red when the placement
    // fails; the rubber band; the unit paste preview's origin in tiles.
    std::optional<TRect> PointerFrame() const { return pointerFrame_; }
    // The frame's images under the symmetry (map pixels).
    const std::vector<TRect>& ImageFrames() const { return imageFrames_; }
    bool PointerFrameInvalid() const { return pointerRefusal_ != TPlacementRefusal::None; }
    // Why the unit tool's unit may not stand at the pointer or at one of its images (None when
    // it may), and the cell refused.
    TPlacementRefusal PointerRefusal() const { return pointerRefusal_; }
    std::pair<int, int> RefusedCell() const { return refusedCell_; }
    std::optional<TRect> RubberBand() const;
    std::optional<std::pair<int, int>> PasteOrigin() const;
    // Takes all feedback off the map.
    void ClearFeedback();
    // The document was replaced: no stroke, no feedback.
    void Reset();
    // The view moved under a pointer that stayed at view pixels (x, y): the cell text follows.
    void ShowPointerTile(int x, int y);

private:
    void SetTool(TEditTool tool);
    std::pair<int, int> TileAt(int x, int y) const;
    std::pair<int, int> SnappedTile(int tileX, int tileY, int mapX, int mapY) const;
    bool InsideMap(int tileX, int tileY) const;
    void ForgetStroke();
    void UpdateFeedback(int tileX, int tileY, int mapX, int mapY);
    TRect BrushFootprint(int tileX, int tileY) const;
    void PaintStep(int tileX, int tileY);
    void TerrainStepDone(const std::vector<TTileRect>& rects);
    void EndStrokes();
    void PlaceStep(int tileX, int tileY);
    int PlacementOwner(int player);
    bool PlaceUnitAt(int tileX, int tileY, int owner);
    void AddImageFrames(const TRect& frame);
    void InvalidateFrame(const TRect& frame);
    void FinishPlacement(int tileX, int tileY);
    void MovementStep(int tileX, int tileY);
    void UpdatePasteOrigin(int tileX, int tileY);
    std::pair<int, int> SnappedPasteOrigin(std::pair<int, int> origin) const;
    void AutoScroll(int tileX, int tileY);
    void FinishUnitSelection(TMouseButton button, int mapX, int mapY, bool shift, bool ctrl);

    TMapEditor& editor_;
    TEditTool tool_ = etSelectUnits;
    int unitType_ = 0;
    TBrushSettings brush_;
    std::array<TBrushStroke, 4> strokes_; // the pointer's and its images'
    bool leftDown_ = false, rightDown_ = false;
    std::pair<int, int> pointerTile_{-1, -1};
    std::pair<int, int> lastMouse_{0, 0};
    std::optional<std::pair<int, int>> lastPlacementTile_;
    int lastPlacementType_ = -1;
    std::optional<TRect> rubberBand_;
    std::optional<TRect> pointerFrame_;
    std::vector<TRect> imageFrames_;
    TPlacementRefusal pointerRefusal_ = TPlacementRefusal::None;
    std::pair<int, int> refusedCell_{0, 0};
    std::pair<int, int> selectionStart_{0, 0};
    int pasteAnchor_ = 1;
    std::pair<int, int> pasteOrigin_{0, 0};
    bool autoScrollPending_ = false;
};

} // namespace tarnwick
