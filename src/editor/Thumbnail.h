#pragma once

// Small pictures of whole maps, for file managers and lists: the minimap scaled to a size, or,
// where no game data are at hand, each cell coloured by what its tile shows.

#include "editor/MapRenderer.h"
#include "scenario/PudLayers.h"
#include "terrain/TerrainClass.h"

#include <functional>

namespace tarnwick {

class TMapData;

// The colour of a terrain class in an era (0 Forest, 1 Winter, 2 Wasteland, 3 Swamp; others as
// Forest).
std::uint32_t TerrainClassColor(int era, TTerrainClass kind);

// What a picture without game data needs of a unit type.
struct TUnitShape {
    int Width = 1, Height = 1;
    bool Flying = false;
};
using TUnitShapes = std::function<TUnitShape(int type)>;

// One pixel per cell: the cell's terrain class in the map's era (grass where the file has no
// tiles), the units as the minimap draws them, flyers on top.
TRgbImage TerrainClassPicture(const TPudLayers& layers, const TUnitShapes& shapes);

// The minimap picture at one pixel per cell, with the units and without the view's frame.
TRgbImage MiniMapPicture(const TMapData& map);

// The picture scaled so that its larger side is `size` pixels: each pixel the average of the
// cells it covers when smaller, each cell a block of pixels when larger.
TRgbImage ScaledToFit(const TRgbImage& picture, int size);

inline constexpr int kSmallestThumbnail = 16, kLargestThumbnail = 1024;

} // namespace tarnwick
