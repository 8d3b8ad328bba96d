#include "editor/tools/MapTool.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"
#include "terrain/Symmetry.h"

namespace tarnwick {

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

std::vector<TRect> TMapTool::ImagesOf(const TRect& frame) const {
    const TMapData& map = editor_.Map();
    const TTileRect cells{frame.Left / kTileSize, frame.Top / kTileSize,
                          (frame.Right + kTileSize - 1) / kTileSize,
                          (frame.Bottom + kTileSize - 1) / kTileSize};
    const std::vector<TMapImage> images =
        SymmetryImages(editor_.Symmetry, map.Width(), map.Height());
    std::vector<TRect> frames;
    for (std::size_t i = 1; i < images.size(); ++i) {
        const TTileRect image = ImageRect(images[i], map.Width(), map.Height(), cells);
        const TRect pixels{image.Left * kTileSize, image.Top * kTileSize, image.Right * kTileSize,
                           image.Bottom * kTileSize};
        if (pixels != frame)
            frames.push_back(pixels);
    }
    return frames;
}

void TMapTool::TerrainChanged(const std::vector<TTileRect>& rects) {
    if (rects.empty())
        return;
    for (const TTileRect& rect : rects)
        editor_.Units().DeleteIllegalUnitsIn(rect);
}

} // namespace tarnwick
