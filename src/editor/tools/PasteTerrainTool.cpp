/*
 * Pastes the terrain clipboard at an outline that follows the pointer. PlaceOutline keeps the
 * outline's top-left cell from the anchor or from centring. Each drag move pastes at that cell, a
 * right click moves on to the next anchor, and Feedback shows the outline's symmetric images. With
 * no clipboard there is no outline.
 */
#include "editor/tools/PasteTerrainTool.h"

#include "editor/MapEditor.h"
#include "gamedata/TerrainData.h"

namespace tarnwick {

// Converts the top-left cell and the clipboard's size into a cell rectangle: origin (4,5) with a 3
// x 2 area gives {4,5,7,7}.
std::optional<TRect> TPasteTerrainTool::Outline() const {
    const TCopiedArea* area = editor_.Terrain().Clipboard();
    if (area == nullptr || !outline_)
        return std::nullopt;
    return TRect{outline_->first, outline_->second, outline_->first + area->Width(),
                 outline_->second + area->Height()};
}

void TPasteTerrainTool::LeftDown(const TToolPointer&) {
    editor_.Document().BeginMouseAction("Pasting Terrain");
}

// True lets the press go on into moves. Only the anchor changes.
bool TPasteTerrainTool::RightDown(const TToolPointer&) {
    anchor_ = NextAnchor(anchor_);
    return true;
}

// The outline is moved first so a drag pastes at the pointer's new place.
void TPasteTerrainTool::Move(const TToolPointer& pointer, bool dragging) {
    PlaceOutline(pointer);
    if (dragging && outline_)
        editor_.Terrain().PasteAt(outline_->first, outline_->second);
}

void TPasteTerrainTool::Feedback(const TToolPointer&, TToolFeedback& feedback) {
    if (const auto outline = Outline())
        feedback.Images = ImagesOf({outline->Left * kTileSize, outline->Top * kTileSize,
                                    outline->Right * kTileSize, outline->Bottom * kTileSize});
}

bool TPasteTerrainTool::ClearPreview() {
    const bool shown = Outline().has_value();
    outline_.reset();
    return shown;
}

// Centred on the pointer's cell, or on the nearest grid line for an even size.
void TPasteTerrainTool::PlaceOutline(const TToolPointer& pointer) {
    const TCopiedArea* area = editor_.Terrain().Clipboard();
    if (area == nullptr)
        return;
    const int w = area->Width(), h = area->Height();
    const int x = pointer.TileX, y = pointer.TileY;
    // For an even size the pointer's pixel is rounded to the nearest grid line. With width 4, a
    // pointer in the left half of cell 10 gives 10-2 = 8, and in the right half 11-2 = 9.
    const std::pair<int, int> centre{
        (w % 2 == 1 ? x : (pointer.MapX + kTileSize / 2) / kTileSize) - w / 2,
        (h % 2 == 1 ? y : (pointer.MapY + kTileSize / 2) / kTileSize) - h / 2};
    const std::pair<int, int> origin = AnchoredOrigin(anchor_, x, y, w, h, centre);
    // Redraws only when the outline moved.
    if (outline_ != origin) {
        outline_ = origin;
        editor_.View().InvalidateMap({});
    }
}

} // namespace tarnwick
