/*
 * Routes the map view's mouse to whichever of seven tool objects is current, turning view pixels
 * into tiles through the scroll position. It keeps the state the tools share: the buttons held,
 * the last mouse position, the pointer feedback frames and the auto-scroll flag. A press begins a
 * terrain change on the units, and is followed by a move so the tool acts on the pressed cell at
 * once. Moves announce document changes during a drag, and a release ends the mouse action.
 * Switching tools always clears feedback and resets the outgoing tool first.
 */
#include "editor/EditTools.h"

#include "editor/MapEditor.h"
#include "editor/TextFormat.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

TEditTools::TEditTools(TMapEditor& editor)
    : editor_(editor), selectUnits_(editor), terrain_(editor), movement_(editor),
      placeUnit_(editor), selectTerrain_(editor), pasteTerrain_(editor), pasteUnits_(editor) {}

TMapTool& TEditTools::Current() {
    // The non-const overload reuses the const switch, casting away the const that std::as_const
    // added.
    return const_cast<TMapTool&>(std::as_const(*this).Current());
}

const TMapTool& TEditTools::Current() const {
    // etSelectUnits, and any value the switch does not name, falls through to the select-units
    // tool.
    switch (tool_) {
    case etTerrain:
        return terrain_;
    case etPlaceUnit:
        return placeUnit_;
    case etSelectTerrain:
        return selectTerrain_;
    case etPasteTerrain:
        return pasteTerrain_;
    case etPasteUnits:
        return pasteUnits_;
    case etMovement:
        return movement_;
    case etSelectUnits:
        break;
    }
    return selectUnits_;
}

std::vector<TMapTool*> TEditTools::AllTools() {
    // Lists every tool object once, so ClearPreview and Reset reach all of them, not just the
    // current one.
    return {&selectUnits_,   &terrain_,      &movement_,  &placeUnit_,
            &selectTerrain_, &pasteTerrain_, &pasteUnits_};
}

void TEditTools::SetTool(TEditTool tool) {
    // Order matters: feedback and tool state are cleared while tool_ still names the old tool, so
    // Current() resets the outgoing tool, not the incoming one.
    ClearFeedback();
    Current().Reset();
    tool_ = tool;
    editor_.View().MenusChanged();
}

// Takes the pointer frames, the rubber band and the paste previews off the map.
void TEditTools::ClearFeedback() {
    InvalidateFrames();
    feedback_ = {};
    bool preview = false;
    for (TMapTool* tool : AllTools())
        preview = tool->ClearPreview() || preview;
    if (preview)
        editor_.View().InvalidateMap({});
}

void TEditTools::MouseLeave() {
    if (leftDown_ || rightDown_)
        return; // a drag keeps its feedback; the view still has the mouse
    ClearFeedback();
    editor_.View().PointerTileChanged("");
}

void TEditTools::ChooseSelectTool() {
    // Going back to selection also turns off Dark on the terrain brush.
    terrain_.Brush().Dark = false;
    SetTool(etSelectUnits);
}

void TEditTools::ChooseSelectTerrainTool() {
    SetTool(etSelectTerrain);
}

void TEditTools::ChooseTerrain(std::uint16_t brushValue) {
    editor_.Units().DeselectAll();
    TBrushSettings& brush = terrain_.Brush();
    brush.Tile = brushValue;
    brush.CustomBrush = false;
    // Dark exists for water, dirt and grass only.
    if (brushValue >= 0x60)
        brush.Dark = false;
    // When the new brush value has no filler, the variant falls back to Plain.
    if (!terrain_.FillerAvailable())
        brush.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TEditTools::ChooseCustomTile(std::uint16_t tile) {
    editor_.Units().DeselectAll();
    TBrushSettings& brush = terrain_.Brush();
    brush.Tile = tile;
    brush.CustomBrush = true;
    brush.Dark = false;
    // A picked tile keeps its variant; Filler and Random make no sense for it.
    brush.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TEditTools::ChooseMovementTool() {
    editor_.Units().DeselectAll();
    SetTool(etMovement);
}

void TEditTools::ChooseUnit(int type) {
    editor_.Units().DeselectAll();
    placeUnit_.SetType(type);
    SetTool(etPlaceUnit);
}

void TEditTools::ChoosePasteUnitsTool() {
    SetTool(etPasteUnits);
    pasteUnits_.Begin();
    // The move at the last mouse position shows the paste preview immediately, without waiting for
    // the mouse to move.
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TEditTools::ChoosePasteTerrainTool() {
    // Without a terrain clipboard the call returns early and the current tool stays.
    if (editor_.Terrain().Clipboard() == nullptr)
        return;
    pasteTerrain_.Begin();
    SetTool(etPasteTerrain);
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

std::optional<std::pair<int, int>> TEditTools::PasteOrigin() const {
    return tool_ == etPasteUnits ? pasteUnits_.Origin() : std::nullopt;
}

std::optional<TRect> TEditTools::PasteOutline() const {
    return tool_ == etPasteTerrain ? pasteTerrain_.Outline() : std::nullopt;
}

std::pair<int, int> TEditTools::TileAt(int x, int y) const {
    TEditorView& view = editor_.View();
    // Division toward zero: a point just left of or above the map still gives tile 0.
    return {(x + view.ScrollX()) / kTileSize, (y + view.ScrollY()) / kTileSize};
}

void TEditTools::ShowPointerTile(int x, int y) {
    const auto [tileX, tileY] = TileAt(x, y);
    // A pointer off the map clears the tile text.
    editor_.View().PointerTileChanged(InsideMap(tileX, tileY) ? Format("%d,%d", tileX, tileY)
                                                              : std::string());
}

bool TEditTools::InsideMap(int tileX, int tileY) const {
    const TMapData& map = editor_.Map();
    return tileX >= 0 && tileY >= 0 && tileX < map.Width() && tileY < map.Height();
}

TToolPointer TEditTools::Pointer(int tileX, int tileY, int x, int y, bool shift, bool ctrl) const {
    TEditorView& view = editor_.View();
    return {tileX, tileY, x + view.ScrollX(), y + view.ScrollY(), shift, ctrl};
}

void TEditTools::MouseDown(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    // Every press, of any button, begins a terrain change on the units before the tool sees it.
    editor_.Units().BeginTerrainChange();
    const auto [tileX, tileY] = TileAt(x, y);
    const TToolPointer pointer = Pointer(tileX, tileY, x, y, shift, ctrl);
    if (button == TMouseButton::Left) {
        leftDown_ = true;
        Current().LeftDown(pointer);
    } else if (button == TMouseButton::Right) {
        rightDown_ = true;
        // When the tool refuses the right press, handling ends with an announce and no follow-up
        // move; rightDown_ stays set until release.
        if (!Current().RightDown(pointer)) {
            editor_.Document().Announce();
            return;
        }
    }
    // The follow-up move applies the press to its cell and draws the feedback.
    MouseMove(x, y, shift, ctrl);
}

void TEditTools::MouseMove(int x, int y, bool shift, bool ctrl) {
    TEditorView& view = editor_.View();
    // Cleared on every move; AutoScroll sets it again only when the view really scrolled, so
    // IdleStep repeats moves only while scrolling succeeds.
    autoScrollPending_ = false;
    const auto [mouseTileX, mouseTileY] = TileAt(x, y);
    // The tool may map the mouse tile to another cell, and that cell, not the raw one, is tested,
    // shown and passed to the tool.
    const auto [tileX, tileY] =
        Current().CellAt(mouseTileX, mouseTileY, x + view.ScrollX(), y + view.ScrollY());
    // Stored before the map test, so IdleStep and the paste choices replay the latest position
    // even when it lay off the map.
    lastMouse_ = {x, y};
    if (!InsideMap(tileX, tileY)) {
        view.PointerTileChanged("");
        return;
    }
    view.PointerTileChanged(Format("%d,%d", tileX, tileY));
    const TToolPointer pointer = Pointer(tileX, tileY, x, y, shift, ctrl);
    Current().Move(pointer, leftDown_);
    if (leftDown_ || rightDown_)
        editor_.Document().Announce(); // what the stroke changed so far is drawn
    if (leftDown_)
        AutoScroll(tileX, tileY);
    UpdateFeedback(pointer);
}

// The frame at the pointer and its images after a move; the old ones are erased.
void TEditTools::UpdateFeedback(const TToolPointer& pointer) {
    TToolFeedback feedback;
    Current().Feedback(pointer, feedback);
    // Old frames are invalidated only if the frame or images changed; the new ones are always
    // invalidated after the swap.
    if (feedback.Frame != feedback_.Frame || feedback.Images != feedback_.Images)
        InvalidateFrames();
    feedback_ = std::move(feedback);
    InvalidateFrames();
}

void TEditTools::InvalidateFrame(const TRect& frame) {
    // The rectangle grows by one on each side: frame {32, 32, 64, 64} repaints {31, 31, 65, 65}.
    editor_.View().InvalidateMap(
        {frame.Left - 1, frame.Top - 1, frame.Right + 1, frame.Bottom + 1});
}

void TEditTools::InvalidateFrames() {
    if (feedback_.Frame)
        InvalidateFrame(*feedback_.Frame);
    for (const TRect& frame : feedback_.Images)
        InvalidateFrame(frame);
}

void TEditTools::IdleStep() {
    if (autoScrollPending_)
        MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TEditTools::AutoScroll(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    // left and top are the cell's place in view pixels: a tile whose pixel x equals ScrollX gives
    // left 0, below kTileSize, so with ScrollX > 0 the view moves one tile left.
    const int left = tileX * kTileSize - view.ScrollX(), top = tileY * kTileSize - view.ScrollY();
    const int mapWidth = map.Width() * kTileSize, mapHeight = map.Height() * kTileSize;
    int dx = 0, dy = 0;
    if (left < kTileSize && view.ScrollX() > 0)
        dx = -kTileSize;
    else if (left >= view.ViewWidth() - kTileSize && view.ScrollX() + view.ViewWidth() < mapWidth)
        dx = kTileSize;
    if (top < kTileSize && view.ScrollY() > 0)
        dy = -kTileSize;
    else if (top >= view.ViewHeight() - kTileSize && view.ScrollY() + view.ViewHeight() < mapHeight)
        dy = kTileSize;
    if (dx != 0 || dy != 0)
        autoScrollPending_ = view.ScrollBy(dx, dy);
}

void TEditTools::MouseUp(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    editor_.Document().EndMouseAction(); // the stroke is over: one step
    // The held flags are copied and cleared before Up, so the tool is told what was held while the
    // editor already counts no button down.
    const bool wasLeft = leftDown_, wasRight = rightDown_;
    leftDown_ = rightDown_ = false;
    const auto [tileX, tileY] = TileAt(x, y);
    const TToolPointer pointer = Pointer(tileX, tileY, x, y, shift, ctrl);
    Current().Up(button, pointer, wasLeft, wasRight);
    // A right click opens the unit at the pointer only when the right press was seen and the
    // current tool allows it.
    if (button == TMouseButton::Right && wasRight && Current().RightClickOpensUnit())
        Current().OpenUnitAt(pointer);
    editor_.Document().Announce(); // a selection the release made
}

void TEditTools::Reset() {
    // Unlike SetTool, this resets every tool and keeps the current tool choice.
    ClearFeedback();
    for (TMapTool* tool : AllTools())
        tool->Reset();
}

} // namespace tarnwick
