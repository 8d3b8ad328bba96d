/*
 * Paints terrain in strokes. A press begins the document's mouse action, each drag move paints one
 * step, and release or Reset ends every stroke. Each step paints at the pointer's cell and at each
 * symmetry image of it, using the stroke in strokes_ that has the image's index, and then reports
 * the changed area. The feedback frame is the brush footprint clipped to the map.
 */
#include "editor/tools/TerrainBrushTool.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"
#include "terrain/Symmetry.h"

#include <algorithm>

namespace tarnwick {

TRect BrushFootprint(int width, int height, int tileX, int tileY, int size) {
    // With size 3, r is 1 and cells x−1 to x+1 are covered; at cell 0 the left edge clips to 0,
    // leaving 2 columns.
    const int r = size / 2;
    const int left = std::max(tileX - r, 0), top = std::max(tileY - r, 0);
    const int right = std::min(tileX + r + 1, width), bottom = std::min(tileY + r + 1, height);
    return {left * kTileSize, top * kTileSize, right * kTileSize, bottom * kTileSize};
}

bool TTerrainBrushTool::FillerAvailable() const {
    const TMapData& map = editor_.Map();
    // A non-empty slot after the first empty one of the brush's group.
    const auto group = static_cast<std::uint16_t>(brush_.Tile >> 4);
    bool gap = false;
    for (int slot = 0; slot < 16; ++slot) {
        const bool used =
            map.Terrain().Megatile(static_cast<std::uint16_t>(group * 16 + slot)) != 0;
        if (!used)
            gap = true;
        else if (gap)
            return true;
    }
    return false;
}

// A press paints nothing itself; cells are painted by the drag moves that follow.
void TTerrainBrushTool::LeftDown(const TToolPointer&) {
    editor_.Document().BeginMouseAction("Editing Terrain");
}

void TTerrainBrushTool::Move(const TToolPointer& pointer, bool dragging) {
    if (dragging)
        PaintStep(pointer.TileX, pointer.TileY);
}

void TTerrainBrushTool::Up(TMouseButton, const TToolPointer&, bool, bool) {
    EndStrokes();
}

void TTerrainBrushTool::Feedback(const TToolPointer& pointer, TToolFeedback& feedback) {
    const TMapData& map = editor_.Map();
    feedback.Frame =
        BrushFootprint(map.Width(), map.Height(), pointer.TileX, pointer.TileY, brush_.Size);
    feedback.Images = ImagesOf(*feedback.Frame);
}

void TTerrainBrushTool::Reset() {
    EndStrokes();
}

void TTerrainBrushTool::EndStrokes() {
    // Every stroke is ended, including those of images that were not painted.
    for (TBrushStroke& stroke : strokes_)
        stroke.EndStroke();
}

void TTerrainBrushTool::PaintStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    // Works on a copy, so the current player set here never changes brush_.
    TBrushSettings settings = brush_;
    settings.Player = static_cast<std::uint8_t>(editor_.Units().CurrentPlayer());
    TSymmetricStep step(map, editor_.Symmetry, tileX, tileY);
    // The image index picks the stroke, so each image keeps its own stroke state across steps;
    // Paint's result is handed back to the step.
    step.AtEachImage([&](std::size_t index, const TMapImage& image) {
        const auto [x, y] = ImageCell(image, map.Width(), map.Height(), tileX, tileY);
        TBrushSettings turned = settings;
        if (settings.CustomBrush) // a picked boundary or wall turns with its image
            turned.Tile = ImageTile(map, image, settings.Tile);
        return strokes_[index].Paint(map, x, y, turned);
    });
    // The area the step gathered from all images is passed on as changed.
    TerrainChanged(step.Finish());
}

} // namespace tarnwick
