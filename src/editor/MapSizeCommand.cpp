#include "editor/MapSizeCommand.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

namespace tarnwick {

void MapSizeCommand(TMapEditor& editor, const TResizePlan& plan) {
    if (!editor.Map().HasMap() || !IsGameMapSize(plan.Size))
        return;
    editor.Record("Map Size", [&] {
        ResizeMap(editor.Map(), plan);
        editor.Changed();
    });
    editor.Terrain().SetSelection(std::nullopt);
    editor.View().MapSizeChanged();
    editor.View().InvalidateMap({});
    editor.View().MiniMapRebuild();
    editor.Status().UpdateStatus();
}

} // namespace tarnwick
