// Running plug-ins: Debug > For PlugIn Authors > Use a PlugIn..., and the run itself, after
// which the map, the minimap and the caption show what the plug-in changed.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "editor/ui/MapView.h"
#include "plugins/ui/RunPlugIn.h"

namespace tarnwick {

namespace {
constexpr const char* kPlugInFilter = "Programs (*)|*";
}

bool TMapEdForm::RunPlugIn(const std::string& path) {
    if (!editor_)
        return false;
    TRunPlugInForm form(this, *editor_, dialogs_);
    form.SetPlugInPath(path);
    if (form.exec() != TRunPlugInForm::kTakenBack)
        return false;
    view_->update();
    UpdateCaption();
    UpdateMenus();
    return true;
}

void TMapEdForm::UseaPlugIn1Click() {
    const auto file = dialogs_.OpenFileName("Select PlugIn", kPlugInFilter, lastPlugIn_);
    if (!file)
        return;
    lastPlugIn_ = *file;
    RunPlugIn(*file);
}

} // namespace tarnwick
