// The File menu: new, open, save, save as, the recent files and exit, with the save
// question before anything replaces the scenario.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "editor/FileCommands.h"
#include "editor/RecentFiles.h"
#include "editor/ui/MapView.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/SideFileImport.h"
#include "scenario/ui/NewScenario.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>

#include <filesystem>

namespace tarnwick {

bool TMapEdForm::SaveChanges() {
    if (!editor_)
        return true;
    return SaveChangesQuestion(editor_->Modified(), fileName_, dialogs_, [this] {
        SaveCommand();
        return !editor_->Modified();
    });
}

void TMapEdForm::UpdateRecentFileMenu() {
    const std::array<std::string, 10> captions =
        RecentFileCaptions(settings_.RecentFiles, fileName_);
    bool any = false;
    for (std::size_t j = 0; j < captions.size(); ++j) {
        recent_[j]->setVisible(!settings_.RecentFiles[j].empty());
        if (!settings_.RecentFiles[j].empty()) {
            recent_[j]->setText(QString::fromStdString(captions[j]));
            any = true;
        }
    }
    recentBreak_->setVisible(any);
}

void TMapEdForm::AddRecentFile(const std::string& file) {
    UpdateRecentFiles(settings_.RecentFiles, file);
    UpdateRecentFileMenu();
}

void TMapEdForm::AfterDocumentReplaced() {
    view_->Renderer().Invalidate();
    view_->SetOffset(0, 0);
    horizontal_->setValue(0);
    vertical_->setValue(0);
    UpdateScrollBars();
    view_->update();
    editor_->ResetForNewScenario();
    RefreshEraCaptions();
    RefreshUnitCaptions();
    MiniMapRebuild();
    UpdateMiniMapView();
    UpdateMenus();
}

bool TMapEdForm::NewScenario(int size, int era) {
    try {
        map_->NewMap(size, era); // leaves the open scenario alone when the tileset fails
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
    map_->SetDefaults();
    map_->EraxPresent = era == 3;
    map_->VER = era == 3 ? 19 : 17;
    fileName_.clear();
    AfterDocumentReplaced();
    UpdateCaption();
    return true;
}

bool TMapEdForm::NewCommand() {
    if (!SaveChanges())
        return false;
    if (newScenario_->exec() != QDialog::Accepted)
        return false;
    return NewScenario(newScenario_->MapSize(), newScenario_->Era());
}

bool TMapEdForm::OpenCommand() {
    if (!SaveChanges())
        return false;
    const auto file = dialogs_.OpenFileName("Open", kPudFilter, lastDialogFile_);
    return file && OpenFile(*file);
}

bool TMapEdForm::OpenFile(const std::string& fileName) {
    if (!SaveChanges())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    editor_->History().Forget();
    map_->SetDefaults();
    const bool loaded = map_->LoadFromPud(fileName);
    QApplication::restoreOverrideCursor();
    if (!loaded && !map_->LastLoadTouchedDocument()) {
        // Nothing could be read: the scenario, its name and the recent files stay as they were.
        return false;
    }
    if (!map_->HasMap() && !NewMapAfterFailedOpen())
        return false;
    AfterDocumentReplaced(); // as opened: not modified
    editor_->Units().StartLocationCleanUp(true);
    InvalidPositionCheck(*map_, *editor_, dialogs_, false);
    if (!loaded) {
        // Read part-way: keep what was read, but never overwrite the damaged file with less.
        fileName_.clear();
        editor_->History().MarkUnsaved();
        UpdateCaption();
        return false;
    }
    AddRecentFile(fileName);
    lastDialogFile_ = fileName;
    fileName_ = fileName;
    UpdateRecentFileMenu();
    UpdateCaption();
    return true;
}

// Nothing of the file could be kept and the game data failed too: a new map in the era whose
// tileset is still loaded keeps the editor usable.
bool TMapEdForm::NewMapAfterFailedOpen() {
    for (int era : {0, map_->Terrain().LoadedEra()}) {
        if (era < 0)
            continue;
        try {
            map_->SetDefaults();
            map_->NewMap(kNewScenarioSize, era);
            return true;
        } catch (const std::exception& error) {
            ShowError(dialogs_, error.what());
        }
    }
    return false;
}

bool TMapEdForm::SaveCommand() {
    return fileName_.empty() ? SaveAsCommand() : SaveFile(fileName_);
}

bool TMapEdForm::SaveAsCommand() {
    auto file = dialogs_.SaveFileName("Save As", kPudFilter,
                                      lastDialogFile_.empty() ? fileName_ : lastDialogFile_);
    if (!file)
        return false;
    if (std::filesystem::path(*file).extension().empty())
        *file += ".pud";
    return SaveFile(*file);
}

bool TMapEdForm::SaveFile(const std::string& fileName) {
    if (!RunSaveChecks(*map_, dialogs_))
        return false;
    // Units the checks delete are a step like any other: the user may take them back.
    editor_->History().Take("Deleting Unit(s)");
    editor_->Units().StartLocationCleanUp(true);
    const bool checked = InvalidPositionCheck(*map_, *editor_, dialogs_, true);
    editor_->History().Commit();
    if (!checked)
        return false;
    map_->RebuildRegions();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = map_->SaveToPud(fileName);
    QApplication::restoreOverrideCursor();
    if (!saved)
        return false; // the flag stays set and the name unchanged
    fileName_ = fileName;
    lastDialogFile_ = fileName;
    AddRecentFile(fileName);
    editor_->History().MarkSaved();
    UpdateCaption();
    return true;
}

void TMapEdForm::New1Click() {
    NewCommand();
}

void TMapEdForm::Open1Click() {
    OpenCommand();
}

void TMapEdForm::Save1Click() {
    SaveCommand();
}

void TMapEdForm::SaveAs1Click() {
    SaveAsCommand();
}

void TMapEdForm::MRUClick() {
    const int n = qobject_cast<QAction*>(sender())->data().toInt();
    const std::string file = settings_.RecentFiles[static_cast<std::size_t>(n - 1)];
    if (!file.empty())
        OpenFile(file);
}

void TMapEdForm::Exit1Click() {
    close();
}

void TMapEdForm::Import1Click() {
    if (!editor_)
        return;
    const auto file = dialogs_.OpenFileName(kImportTitle, kImportFilter, lastDialogFile_);
    if (!file)
        return;
    // The imported rules are a change to the scenario like any other: one step, to be saved.
    ImportCommand(*editor_, *file);
    UpdateMenus();
}

} // namespace tarnwick
