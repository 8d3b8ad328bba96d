// The File menu: new, open, save, save as, the recent files and exit, with the save
// question before anything replaces the scenario.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/ExportImage.h"
#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/MapRenderer.h"
#include "editor/RecentFiles.h"
#include "editor/ui/MapPicture.h"
#include "editor/ui/MapView.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/SideFileImport.h"
#include "scenario/ui/NewScenario.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>

#include <filesystem>
#include <optional>
#include <vector>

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
    ForgetRecoveryCopy();
    heat_.clear();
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
        tarnwick::NewScenario(*map_, size, era); // the open scenario stays when the tileset fails
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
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
    return file && LoadFile(*file);
}

bool TMapEdForm::OpenFile(const std::string& fileName) {
    return SaveChanges() && LoadFile(fileName);
}

bool TMapEdForm::LoadFile(const std::string& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TOpenOutcome outcome = OpenScenario(*map_, fileName, fileName_);
    QApplication::restoreOverrideCursor();
    switch (outcome) {
    case TOpenOutcome::Untouched:
        return false; // nothing could be read: the scenario, its name and the recent files stay
    case TOpenOutcome::PreviousKept: // with its name, mark and history
        view_->Renderer().Invalidate();
        view_->update();
        MiniMapRebuild();
        return false;
    case TOpenOutcome::NoMap:
        if (!NewMapAfterFailedOpen())
            return false;
        break;
    case TOpenOutcome::PartlyRead:
    case TOpenOutcome::Opened:
        break;
    }
    AfterDocumentReplaced(); // as opened: not modified
    editor_->Units().StartLocationCleanUp(true);
    InvalidPositionCheck(*map_, *editor_, dialogs_, false);
    if (outcome != TOpenOutcome::Opened) {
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
            tarnwick::NewScenario(*map_, kNewScenarioSize, era);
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
    return SaveFile(PudFileName(*file));
}

bool TMapEdForm::SaveFile(const std::string& fileName) {
    // What the checks change (controllers, surplus start locations, units the user lets go) is
    // one step like any other: the user may take it back, and the history knows the saved state.
    editor_->History().Take("Save Checks");
    bool checked = RunSaveChecks(*map_, dialogs_);
    if (checked) {
        editor_->Units().StartLocationCleanUp(true);
        checked = InvalidPositionCheck(*map_, *editor_, dialogs_, true);
    }
    editor_->History().Commit();
    if (!checked)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = WriteScenario(*map_, fileName);
    QApplication::restoreOverrideCursor();
    if (!saved)
        return false; // the flag stays set and the name unchanged
    fileName_ = fileName;
    lastDialogFile_ = fileName;
    AddRecentFile(fileName);
    editor_->History().MarkSaved();
    ForgetRecoveryCopy();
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
    // The chooser starts in the scenario's folder with nothing chosen: Enter must not import the
    // scenario itself.
    const std::string folder = lastDialogFile_.empty()
                                   ? std::string()
                                   : std::filesystem::path(lastDialogFile_).parent_path().string();
    const auto file = dialogs_.OpenFileName(kImportTitle, kImportFilter, folder);
    if (!file)
        return;
    // The imported rules are a change to the scenario like any other: one step, to be saved.
    if (ImportCommand(*editor_, *file))
        statusBar()->showMessage(
            QString("Imported %1")
                .arg(QString::fromStdString(std::filesystem::path(*file).filename().string())),
            5000);
    UpdateMenus();
}

namespace {

std::string Cells(const TRect& cells) {
    return std::to_string(cells.Right - cells.Left) + " x " +
           std::to_string(cells.Bottom - cells.Top) + " cells";
}

} // namespace

void TMapEdForm::ExportImage1Click() {
    if (!editor_)
        return;
    TPictureOptions start;
    start.Cells = editor_->Terrain().Selection();
    start.Grid = view_->Options().MovementGrid;
    start.Marks = view_->Options().MarkSpecialUnits;
    const TRect cells = PictureCells(*map_, start);
    const std::string area = start.Cells ? "The terrain selection, " + Cells(cells) + " from (" +
                                               std::to_string(cells.Left) + "," +
                                               std::to_string(cells.Top) + ")"
                                         : "The whole map, " + Cells(cells);
    TExportImageForm form(this, start, [&](const TPictureOptions& options) {
        const std::string problem = PictureProblem(*map_, options);
        const auto [width, height] = PictureSize(*map_, options);
        return std::pair(problem.empty() ? area + ": a picture of " + std::to_string(width) +
                                               " x " + std::to_string(height) + " pixels."
                                         : problem,
                         problem.empty());
    });
    if (form.exec() != QDialog::Accepted)
        return;
    const std::string suggested =
        fileName_.empty() ? std::string("unnamed.png")
                          : std::filesystem::path(fileName_).replace_extension(".png").string();
    const auto file = dialogs_.SaveFileName("Export Image", kPngFilter, suggested);
    if (!file)
        return;
    TMapRenderer renderer;
    const std::string error = WritePicture(PaintMapPicture(renderer, *map_, form.Options()), *file);
    if (!error.empty()) {
        ShowError(dialogs_, "Cannot write \"" + *file + "\": " + error);
        return;
    }
    statusBar()->showMessage(
        QString("Exported %1")
            .arg(QString::fromStdString(std::filesystem::path(*file).filename().string())));
}

} // namespace tarnwick
