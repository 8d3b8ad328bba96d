#pragma once

#include "terrain/ResizeMap.h"

namespace tarnwick {

class TMapEditor;

// Player > Map Size: the map resized (or moved within its size) as one undo step "Map Size";
// the terrain selection goes, as it may lie outside the new map; the view follows the new size.
void MapSizeCommand(TMapEditor& editor, const TResizePlan& plan);

} // namespace tarnwick
