/*
 * Paints cells' movement values, mirrored to the symmetry images. A value is picked up by a right
 * click or, until one is set, by the first cell the pointer moves over. Each drag step goes
 * through TSymmetricStep, whose changed cells are passed to TerrainChanged so units made illegal
 * are removed. Feedback shows a one-cell frame and its images.
 */
#include "editor/tools/MovementBrushTool.h"

#include "editor/MapEditor.h"
#include "editor/tools/TerrainBrushTool.h"
#include "scenario/MapData.h"
#include "terrain/Symmetry.h"

namespace tarnwick {

void TMovementBrushTool::LeftDown(const TToolPointer&) {
    editor_.Document().BeginMouseAction("Editing Terrain");
}

// A right click picks the cell's movement value up and does nothing more.
bool TMovementBrushTool::RightDown(const TToolPointer& pointer) {
    // Only cells inside the map are picked up. A right click off the map keeps the current value.
    const TMapData& map = editor_.Map();
    if (pointer.TileX >= 0 && pointer.TileY >= 0 && pointer.TileX < map.Width() &&
        pointer.TileY < map.Height())
        PickUp(pointer.TileX, pointer.TileY);
    // False ends the press here, so moving with the right button held does not paint.
    return false;
}

// SetValue also sets picked_, which stops the automatic pick-up in Move.
void TMovementBrushTool::PickUp(int tileX, int tileY) {
    SetValue(
        editor_.Map().getSQM(static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY)));
    editor_.View().MovementPickedUp(value_);
}

void TMovementBrushTool::Move(const TToolPointer& pointer, bool dragging) {
    if (dragging)
        PaintStep(pointer.TileX, pointer.TileY);
    // Before any value has been picked or set, each move takes the value of the cell under the
    // pointer.
    if (!picked_)
        PickUp(pointer.TileX, pointer.TileY);
    const auto x = static_cast<std::uint16_t>(pointer.TileX),
               y = static_cast<std::uint16_t>(pointer.TileY);
    // Shows the cell's value as it is after any painting above.
    editor_.View().MovementCellShown(pointer.TileX, pointer.TileY, editor_.Map().getSQM(x, y));
}

void TMovementBrushTool::Feedback(const TToolPointer& pointer, TToolFeedback& feedback) {
    const TMapData& map = editor_.Map();
    // The brush is a single cell.
    feedback.Frame = BrushFootprint(map.Width(), map.Height(), pointer.TileX, pointer.TileY, 1);
    feedback.Images = ImagesOf(*feedback.Frame);
}

// Units the new values make illegal go.
void TMovementBrushTool::PaintStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    TSymmetricStep step(map, editor_.Symmetry, tileX, tileY, TSymmetricLayers::Movement);
    // An image whose cell already holds the value reports an empty rectangle, so unchanged cells
    // cause no redraw or unit check.
    step.AtEachImage([&](std::size_t, const TMapImage& image) {
        const auto [x, y] = ImageCell(image, map.Width(), map.Height(), tileX, tileY);
        const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
        if (map.getSQM(ux, uy) == value_)
            return TTileRect{};
        map.setSQM(ux, uy, value_);
        return TTileRect{x, y, x + 1, y + 1};
    });
    TerrainChanged(step.Finish());
}

} // namespace tarnwick
