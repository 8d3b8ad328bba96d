#pragma once

// The tools of the map view and the mouse on it. Each tool is a class of its own in tools/
// (select units, terrain brush, movement brush, place unit, select terrain, paste terrain,
// paste units) that keeps its own state; this class chooses the current one, feeds it the
// mouse in cells and pixels, and keeps what all tools share: the buttons held, the pointer's
// cell, auto-scrolling, and the frames at the pointer, which it erases when they go. Commands
// that need no mouse live in UnitCommands, UnitClipboard and TerrainCommands.

#include "editor/EditorView.h"
#include "editor/PlacementRules.h"
#include "editor/tools/MapTool.h"
#include "editor/tools/MovementBrushTool.h"
#include "editor/tools/PasteTerrainTool.h"
#include "editor/tools/PasteUnitsTool.h"
#include "editor/tools/PlaceUnitTool.h"
#include "editor/tools/SelectTerrainTool.h"
#include "editor/tools/SelectUnitsTool.h"
#include "editor/tools/TerrainBrushTool.h"
#include "terrain/BrushStroke.h"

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
    explicit TEditTools(TMapEditor& editor);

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
    // The movement brush paints movement values; its value is set by the movement window or
    // picked up from the map.
    void ChooseMovementTool();
    std::uint16_t MovementBrush() const { return movement_.Value(); }
    void SetMovementBrush(std::uint16_t value) { movement_.SetValue(value); }
    int CurrentUnitType() const { return placeUnit_.Type(); }
    // The unit tool's type after a player change (the race rule), the tool staying.
    void SetUnitType(int type) { placeUnit_.SetType(type); }
    TBrushSettings& Brush() { return terrain_.Brush(); }
    const TBrushSettings& Brush() const { return terrain_.Brush(); }
    // Whether Filler and Random make sense for the current brush value.
    bool FillerAvailable() const { return terrain_.FillerAvailable(); }
    // The filler variant the brush remembers (Fill uses it too).
    std::uint8_t FillerVariant() const { return terrain_.FillerVariant(); }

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
    // fails; the frame's images under the symmetry; the rubber band; the unit paste preview's
    // origin and the terrain paste outline in tiles.
    std::optional<TRect> PointerFrame() const { return feedback_.Frame; }
    const std::vector<TRect>& ImageFrames() const { return feedback_.Images; }
    bool PointerFrameInvalid() const { return feedback_.Refusal != TPlacementRefusal::None; }
    // Why the unit tool's unit may not stand at the pointer or at one of its images (None when
    // it may), and the cell refused.
    TPlacementRefusal PointerRefusal() const { return feedback_.Refusal; }
    std::pair<int, int> RefusedCell() const { return feedback_.RefusedCell; }
    std::optional<TRect> RubberBand() const { return Current().RubberBand(); }
    std::optional<std::pair<int, int>> PasteOrigin() const;
    std::optional<TRect> PasteOutline() const;
    // Takes all feedback off the map.
    void ClearFeedback();
    // The document was replaced: no stroke, no feedback.
    void Reset();
    // The view moved under a pointer that stayed at view pixels (x, y): the cell text follows.
    void ShowPointerTile(int x, int y);

private:
    TMapTool& Current();
    const TMapTool& Current() const;
    std::vector<TMapTool*> AllTools();
    void SetTool(TEditTool tool);
    std::pair<int, int> TileAt(int x, int y) const;
    bool InsideMap(int tileX, int tileY) const;
    TToolPointer Pointer(int tileX, int tileY, int x, int y, bool shift, bool ctrl) const;
    void UpdateFeedback(const TToolPointer& pointer);
    void InvalidateFrame(const TRect& frame);
    void InvalidateFrames();
    void AutoScroll(int tileX, int tileY);

    TMapEditor& editor_;
    TEditTool tool_ = etSelectUnits;
    TSelectUnitsTool selectUnits_;
    TTerrainBrushTool terrain_;
    TMovementBrushTool movement_;
    TPlaceUnitTool placeUnit_;
    TSelectTerrainTool selectTerrain_;
    TPasteTerrainTool pasteTerrain_;
    TPasteUnitsTool pasteUnits_;
    bool leftDown_ = false, rightDown_ = false;
    std::pair<int, int> lastMouse_{0, 0};
    TToolFeedback feedback_;
    bool autoScrollPending_ = false;
};

} // namespace tarnwick
