// The Debug and Help menus: the 256-colour mode, the layer viewer, rebuilding the region
// map, Map Stats, the guide's contents and the about box.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/HelpBrowser.h"
#include "dialogs/Info.h"
#include "editor/LayerView.h"
#include "editor/ui/MapEdAbout.h"
#include "editor/ui/MapStats.h"
#include "editor/ui/MapView.h"
#include "editor/ui/ToolWindows.h"
#include "scenario/MapData.h"

#include <QAction>

namespace tarnwick {

void TMapEdForm::Contents1Click() {
    THelpForm::ShowTopic(help::kContents);
}

void TMapEdForm::About1Click() {
    about_->exec();
}

void TMapEdForm::ColorMode1Click() {
    colorMode256_ = Action("ColorMode1")->isChecked();
    view_->Options().PaletteMode = colorMode256_;
    view_->update();
}

void TMapEdForm::RebuildREGM1Click() {
    if (map_)
        map_->RebuildRegions();
}

void TMapEdForm::ShowLayerLines(const std::vector<std::string>& lines) {
    ShowToolWindow(info_, this); // placed before the lines fill it
    info_->ShowLines(lines);
}

void TMapEdForm::ShowLayer(TMapLayer layer) {
    if (map_)
        ShowLayerLines(LayerLines(*map_, layer));
}

void TMapEdForm::MapStats1Click() {
    if (!editor_)
        return;
    mapStats_->Fill();
    ShowToolWindow(mapStats_, this);
}

void TMapEdForm::ShowLayerClick() {
    ShowLayer(static_cast<TMapLayer>(qobject_cast<QAction*>(sender())->data().toInt()));
}

} // namespace tarnwick
