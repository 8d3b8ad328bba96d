#pragma once

#include "editor/MapRenderer.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace tarnwick {

// The picture of a map rectangle as the map view shows it, with the letters and numbers of
// special units written on white, scaled with the map. Shared by the view and the command line.
// At a zoom shift other than 0 the rectangle is in pixels of the scaled map.
QImage PaintMapArea(TMapRenderer& renderer, const TMapData& map, const QRect& mapArea,
                    const TViewOptions& options, int zoomShift = 0);

// The placement overlay as a picture of one pixel per cell (a grid of PlacementGrid's kind):
// translucent green where the unit may stand, red where not, to be scaled over the map.
QImage PlacementTint(const std::vector<std::uint8_t>& grid, int width, int height);

// The minimap picture with units and the view frame.
QImage PaintMiniMap(const class TMiniMap& miniMap, const TMapData& map, int scrollX, int scrollY,
                    int viewWidth, int viewHeight);

} // namespace tarnwick
