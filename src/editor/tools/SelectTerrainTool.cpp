/*
 * Selects a rectangle of terrain cells by dragging. A left press drops any shown selection and
 * starts a band on the pressed cell. Each drag move regrows the band to span whole cells from the
 * start cell to the pointer's cell. Release clips the band to the map and makes it the selection,
 * or leaves no selection if nothing remains. The band is kept in map pixels on cell edges, and
 * ClearPreview drops it without selecting.
 */
#include "editor/tools/SelectTerrainTool.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

void TSelectTerrainTool::LeftDown(const TToolPointer& pointer) {
    // The map is redrawn only when a selection was shown, so that its old frame is erased.
    if (editor_.Terrain().Selection())
        editor_.View().InvalidateMap({});
    editor_.Terrain().SetSelection(std::nullopt);
    start_ = {pointer.TileX, pointer.TileY};
    // The band starts as the one pressed cell: cell (2, 3) gives left 2·kTileSize, top
    // 3·kTileSize, right 3·kTileSize, bottom 4·kTileSize.
    band_ = TRect{pointer.TileX * kTileSize, pointer.TileY * kTileSize,
                  (pointer.TileX + 1) * kTileSize, (pointer.TileY + 1) * kTileSize};
}

void TSelectTerrainTool::Move(const TToolPointer& pointer, bool dragging) {
    if (!dragging)
        return;
    // min and max make a leftward drag the same as a rightward one, and the +1 takes in the far
    // cell: start 5 and pointer 2 give cells 2 to 5, so right is 6.
    const int left = std::min(start_.first, pointer.TileX),
              right = std::max(start_.first, pointer.TileX) + 1;
    const int top = std::min(start_.second, pointer.TileY),
              bottom = std::max(start_.second, pointer.TileY) + 1;
    band_ = TRect{left * kTileSize, top * kTileSize, right * kTileSize, bottom * kTileSize};
    editor_.View().InvalidateMap({});
}

void TSelectTerrainTool::Up(TMouseButton, const TToolPointer&, bool, bool) {
    // A release with no band, such as one after ClearPreview, changes nothing.
    if (!band_)
        return;
    const TMapData& map = editor_.Map();
    // A drag may start in the empty area beside a small map: only the map is selected.
    const TRect tiles{std::max(0, band_->Left / kTileSize), std::max(0, band_->Top / kTileSize),
                      std::min<int>(map.Width(), band_->Right / kTileSize),
                      std::min<int>(map.Height(), band_->Bottom / kTileSize)};
    // A band lying wholly beside the map clips to an empty rect, which leaves no selection.
    editor_.Terrain().SetSelection(tiles.Empty() ? std::nullopt : std::optional(tiles));
    band_.reset();
    editor_.View().InvalidateMap({});
    editor_.Status().UpdateStatus();
}

bool TSelectTerrainTool::ClearPreview() {
    // Returns true only when a band was actually dropped.
    const bool shown = band_.has_value();
    band_.reset();
    return shown;
}

} // namespace tarnwick
