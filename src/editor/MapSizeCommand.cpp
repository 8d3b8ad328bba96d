/*
 * Resizes the map as one recorded undo step, doing nothing without a map or for a size
 * IsGameMapSize rejects.
 */
#include "editor/MapSizeCommand.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

namespace tarnwick {

void MapSizeCommand(TMapEditor& editor, const TResizePlan& plan) {
    if (!editor.Map().HasMap() || !IsGameMapSize(plan.Size))
        return;
    editor.Record("Map Size", [&] { ResizeMap(editor.Map(), plan); });
}

} // namespace tarnwick
