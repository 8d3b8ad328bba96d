// The PlugIn's menu (Configure... and one item per configured plug-in), Debug > For PlugIn
// Authors > Use a PlugIn..., and the run itself, after which the map, the minimap and the
// caption show what the plug-in changed.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "editor/ui/MapView.h"
#include "plugins/ui/ConfigurePlugIns.h"
#include "plugins/ui/RunPlugIn.h"
#include "plugins/ui/TarnwickPlugIn.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

namespace tarnwick {

namespace {
// The example plug-ins that come with the editor, and where they are: installed beside it, or
// in the build tree.
struct TExamplePlugIn {
    const char* Name;
    const char* Note;
    const char* Program;
};
constexpr TExamplePlugIn kExamplePlugIns[] = {
    {"Tarnwick Mirror", "Makes the right half of the map the mirror image of the left half.",
     "tarnwick-mirror"},
    {"Tarnwick Fair Start", "Every player starts with player 1's gold, lumber and oil.",
     "tarnwick-fair-start"},
};

std::string ExampleProgramPath(const char* program) {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here + "/../lib/tarnwick/plugins", here + "/../sdk"}) {
        const QFileInfo file(folder + "/" + program);
        if (file.isFile() && file.isExecutable())
            return file.canonicalFilePath().toStdString();
    }
    return "";
}
} // namespace

bool TMapEdForm::RunPlugIn(const std::string& path) {
    if (!editor_)
        return false;
    TRunPlugInForm form(this, *editor_, dialogs_);
    form.SetPlugInPath(path);
    return form.exec() == TRunPlugInForm::kTakenBack; // the document tells what came back
}

void TMapEdForm::UseaPlugIn1Click() {
    const auto file = dialogs_.OpenFileName("Select PlugIn", kPlugInProgramFilter, lastPlugIn_);
    if (!file)
        return;
    lastPlugIn_ = *file;
    RunPlugIn(*file);
}

void TMapEdForm::BasicPlugInTest1Click() {
    if (!map_)
        return;
    TTarnwickPlugInForm form(this, *map_, dialogs_);
    form.exec();
}

void TMapEdForm::Configure1Click() {
    TConfigurePlugInsForm form(this, plugIns_, dialogs_);
    form.exec();
    SavePlugInSettings(); // a crash later must not cost the list
    RebuildPlugInMenu();
}

void TMapEdForm::AddExamplePlugIns() {
    for (const TExamplePlugIn& example : kExamplePlugIns) {
        const std::string path = ExampleProgramPath(example.Program);
        if (!path.empty() && plugIns_.FindPlugIn(example.Name) == nullptr)
            plugIns_.AddPlugIn({example.Name, "Tarnwick", example.Note, path, false});
    }
}

// Everything after "&Configure..." and its separator is made anew from the list.
void TMapEdForm::RebuildPlugInMenu() {
    if (plugInMenu_ == nullptr)
        return;
    const QList<QAction*> items = plugInMenu_->actions();
    for (qsizetype k = 2; k < items.size(); ++k) {
        plugInMenu_->removeAction(items[k]);
        items[k]->deleteLater();
    }
    std::vector<std::string> names;
    plugIns_.GetNames(names);
    for (const std::string& name : names) {
        QAction* item = plugInMenu_->addAction(QString::fromStdString(name));
        TPlugIn configured;
        // An entry without a program cannot run: grey until Configure sets one.
        item->setEnabled(plugIns_.GetPlugIn(name, configured) && !configured.Path.empty());
        connect(item, &QAction::triggered, this, [this, name] {
            TPlugIn entry;
            RunPlugIn(plugIns_.GetPlugIn(name, entry) ? entry.Path : "");
        });
    }
}

} // namespace tarnwick
