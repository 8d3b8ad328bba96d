/*
 * Holds the behaviour all map tools share. It covers the paste anchor's cycle and the cell it
 * gives, the frames of a frame's symmetric images, the right click that selects a unit and asks
 * for its dialog, and the removal of units after terrain edits. Derived tools call ImagesOf for
 * their feedback and TerrainChanged after each terrain step.
 */
#include "editor/tools/MapTool.h"

#include "editor/MapEditor.h"
#include "editor/MapRenderer.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"
#include "terrain/Symmetry.h"

#include <optional>

namespace tarnwick {

// The cycle runs TopLeft, TopRight, BottomRight, BottomLeft, Centre, and back to TopLeft.
TPasteAnchor NextAnchor(TPasteAnchor anchor) {
    switch (anchor) {
    case TPasteAnchor::TopLeft:
        return TPasteAnchor::TopRight;
    case TPasteAnchor::TopRight:
        return TPasteAnchor::BottomRight;
    case TPasteAnchor::BottomRight:
        return TPasteAnchor::BottomLeft;
    case TPasteAnchor::BottomLeft:
        return TPasteAnchor::Centre;
    case TPasteAnchor::Centre:
        break;
    }
    return TPasteAnchor::TopLeft;
}

// Puts the pointer's cell at the named corner of the area. At TopRight with tileX 10 and width 3,
// the area starts at 8, so cell 10 is its right column.
std::pair<int, int> AnchoredOrigin(TPasteAnchor anchor, int tileX, int tileY, int width, int height,
                                   std::pair<int, int> centre) {
    switch (anchor) {
    case TPasteAnchor::Centre:
        return centre;
    case TPasteAnchor::TopRight:
        return {tileX - width + 1, tileY};
    case TPasteAnchor::BottomRight:
        return {tileX - width + 1, tileY - height + 1};
    case TPasteAnchor::BottomLeft:
        return {tileX, tileY - height + 1};
    case TPasteAnchor::TopLeft:
        break;
    }
    return {tileX, tileY};
}

// Widens the pixel frame outward to whole cells before mapping it, so a frame covering part of a
// cell still shows that cell's images.
std::vector<TRect> TMapTool::ImagesOf(const TRect& frame) const {
    const TMapData& map = editor_.Map();
    const TTileRect cells{frame.Left / kTileSize, frame.Top / kTileSize,
                          (frame.Right + kTileSize - 1) / kTileSize,
                          (frame.Bottom + kTileSize - 1) / kTileSize};
    const std::vector<TMapImage> images =
        SymmetryImages(editor_.Symmetry, map.Width(), map.Height());
    std::vector<TRect> frames;
    // Starts at 1, so the first image is never listed. Any image that lands on the frame itself
    // (for example one lying on the symmetry axis) is dropped.
    for (std::size_t i = 1; i < images.size(); ++i) {
        const TTileRect image = ImageRect(images[i], map.Width(), map.Height(), cells);
        const TRect pixels{image.Left * kTileSize, image.Top * kTileSize, image.Right * kTileSize,
                           image.Bottom * kTileSize};
        if (pixels != frame)
            frames.push_back(pixels);
    }
    return frames;
}

namespace {

// Half-open: a point on the right or bottom edge is outside.
bool Contains(const TRect& rect, int x, int y) {
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

bool HasPropertiesDialog(int type) {
    return type < kMobileUnitTypes || type == kGoldMine || type == kOilPatch ||
           HasRole(type, roleOilPlatform);
}

} // namespace

// Every unit is visited, and a later unit whose picture holds the pointer replaces an earlier one
// as clicked. The topmost match in list order therefore wins, while earlier matches stay selected.
void TMapTool::OpenUnitAt(const TToolPointer& pointer) {
    TMapData& map = editor_.Map();
    const TViewOptions shown =
        editor_.ViewOptions != nullptr ? *editor_.ViewOptions : TViewOptions{};
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        TPudUnit& unit = map.Units[i];
        const bool wasSelected = unit.Selected();
        bool selected = wasSelected;
        if (!UnitShown(map, unit.type, shown))
            selected = false;
        else if (Contains(editor_.UnitPictureRect(unit), pointer.MapX, pointer.MapY)) {
            selected = true;
            clicked = i;
        }
        // Only units whose selection bit actually changed are redrawn.
        if (selected != wasSelected) {
            unit.owner = static_cast<std::uint8_t>(selected ? unit.owner | kOwnerSelectedBit
                                                            : unit.owner & ~kOwnerSelectedBit);
            editor_.InvalidateUnit(unit);
        }
    }
    editor_.Status().UpdateStatus();
    if (clicked && HasPropertiesDialog(map.Units[*clicked].type)) {
        editor_.View().UnitDialogRequested(*clicked);
        // Runs a second time because the dialog may have changed the units after the first update.
        editor_.Status().UpdateStatus();
    }
}

// Each rectangle is checked on its own for units that are no longer allowed.
void TMapTool::TerrainChanged(const std::vector<TTileRect>& rects) {
    if (rects.empty())
        return;
    for (const TTileRect& rect : rects)
        editor_.Units().DeleteIllegalUnitsIn(rect);
}

} // namespace tarnwick
