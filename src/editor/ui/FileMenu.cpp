// The File menu: new, open, save, save as, the recent files and exit, with the save
// question before anything replaces the scenario.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/ExportImage.h"
#include "dialogs/NewRandomMap.h"
#include "editor/FileCommands.h"
#include "editor/MapAnalysis.h"
#include "editor/MapEditor.h"
#include "editor/MapRenderer.h"
#include "editor/RandomMap.h"
#include "editor/RecentFiles.h"
#include "editor/Thumbnail.h"
#include "editor/ui/MapPicture.h"
#include "editor/ui/MapView.h"
#include "platform/Random.h"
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

// With no editor there is nothing to lose, so the caller may go on. Otherwise the save question
// gets the modified flag, the name and a callback. The callback runs the ordinary Save command and
// counts the save as done only if the document is no longer modified afterwards. A cancelled Save
// As or a failed write therefore reads as "not saved" whatever SaveCommand returned, and the
// caller stops.
bool TMapEdForm::SaveChanges() {
    if (!editor_)
        return true;
    return SaveChangesQuestion(document_->Modified(), FileName(), dialogs_, [this] {
        SaveCommand();
        return !document_->Modified();
    });
}

void TMapEdForm::UpdateRecentFileMenu() {
    // The captions are always ten, matched slot by slot with the settings' list, so recent_ and
    // settings_.RecentFiles must each hold at least ten entries.
    const std::array<std::string, 10> captions =
        RecentFileCaptions(settings_.RecentFiles, FileName());
    bool any = false;
    for (std::size_t j = 0; j < captions.size(); ++j) {
        // An item is shown only when its slot holds a file, and only those items get new text. The
        // separator after the list is shown when at least one slot is filled.
        recent_[j]->setVisible(!settings_.RecentFiles[j].empty());
        if (!settings_.RecentFiles[j].empty()) {
            recent_[j]->setText(QString::fromStdString(captions[j]));
            any = true;
        }
    }
    recentBreak_->setVisible(any);
}

void TMapEdForm::AddRecentFile(const std::string& file) {
    // The settings list is updated before the menu is rebuilt, because the menu reads its captions
    // from that list.
    UpdateRecentFiles(settings_.RecentFiles, file);
    UpdateRecentFileMenu();
}

// The document's notices for the window's own parts: a new scenario starts at the top left with
// its era's captions; a saved or replaced one needs no recovery copy.
void TMapEdForm::DocumentChanged(const TChange& change) {
    if (change.Replaced || (change.Mark && !document_->Modified()))
        ForgetRecoveryCopy();
    if (!change.Replaced)
        return;
    // Only a replaced scenario reaches here. The scroll bars are set to zero before
    // UpdateScrollBars recomputes their ranges, so the bars and the view's offset agree on the top
    // left.
    heat_.clear();
    view_->Renderer().Invalidate();
    view_->SetOffset(0, 0);
    horizontal_->setValue(0);
    vertical_->setValue(0);
    UpdateScrollBars();
    view_->update();
    RefreshEraCaptions();
    RefreshUnitCaptions();
    UpdateMiniMapView();
}

bool TMapEdForm::NewScenario(int size, int era) {
    // No save question is asked here; callers such as NewCommand ask first. The result is whatever
    // the document's New reports.
    return document_->New(size, era);
}

bool TMapEdForm::NewCommand() {
    // The save question comes before the dialog. Declining either one returns false and leaves the
    // open scenario untouched.
    if (!SaveChanges())
        return false;
    if (newScenario_->exec() != QDialog::Accepted)
        return false;
    return NewScenario(newScenario_->MapSize(), newScenario_->Era());
}

bool TMapEdForm::NewRandomMapCommand() {
    if (!editor_ || !SaveChanges())
        return false;
    // The dialog is created on first use and the same form is kept for later calls. Its preview
    // callback runs RandomMapPreview against the preview scenario, not the open document.
    if (randomMap_ == nullptr)
        randomMap_ = new TNewRandomMapForm(
            this, [this](const TRandomMapOptions& options) { return RandomMapPreview(options); });
    if (randomMap_->exec() != QDialog::Accepted)
        return false;
    // The wait cursor covers only the generation and is restored before the result is returned.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = document_->NewRandom(randomMap_->Options());
    QApplication::restoreOverrideCursor();
    TRandom::SeedFromClock(); // the brush's pictures stay unforeseen
    return made;
}

// The map the options make, drawn as the minimap draws it, with its fairness verdicts; made in
// a scenario of the window's own, so that the open one stays as it is until OK.
TRandomMapPreview TMapEdForm::RandomMapPreview(const TRandomMapOptions& options) {
    TRandomMapPreview preview;
    // The game data is read once into previewMap_ and reused for every later preview. If reading
    // fails, the preview carries only an explanatory line and Made is not set.
    if (!previewMap_)
        previewMap_ = LoadGameData(gameDirectory_);
    if (!previewMap_) {
        preview.Lines << "The game data could not be read for a preview.";
        return preview;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The generator returns a reason only on failure. That reason becomes the preview's single
    // line, and no picture is made.
    const std::optional<std::string> why = GenerateRandomMap(*previewMap_, options);
    QApplication::restoreOverrideCursor();
    // The clock reseed follows every generation, whether it succeeded or failed.
    TRandom::SeedFromClock();
    if (why) {
        preview.Lines << QString::fromStdString(*why);
        return preview;
    }
    const TRgbImage picture = MiniMapPicture(*previewMap_);
    // The pixels are wrapped as 32-bit RGB rows of Width * 4 bytes each. A QImage built on a data
    // pointer does not own that buffer, so copy() is needed to keep the picture valid after
    // `picture` goes out of scope.
    preview.Picture = QImage(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                             picture.Height, picture.Width * 4, QImage::Format_RGB32)
                          .copy();
    preview.Made = true;
    // The fairness verdicts follow the picture as text lines, one per verdict.
    for (const std::string& line : AnalyzeFairness(*previewMap_).Verdicts)
        preview.Lines << QString::fromStdString(line);
    return preview;
}

bool TMapEdForm::OpenCommand() {
    if (!SaveChanges())
        return false;
    // The chooser starts at the document's last file. A cancelled chooser yields no file, and the
    // result is false.
    const auto file = dialogs_.OpenFileName("Open", kPudFilter, document_->LastFile());
    return file && LoadFile(*file);
}

bool TMapEdForm::OpenFile(const std::string& fileName) {
    // Used by callers that already know the name, such as the recent-file items. It asks the save
    // question first, as OpenCommand does.
    return SaveChanges() && LoadFile(fileName);
}

// Asks no save question, so every caller must ask before calling it. Only the Opened outcome adds
// the file to the recent list; every other outcome returns false.
bool TMapEdForm::LoadFile(const std::string& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TOpenOutcome outcome = OpenFileCommand(*editor_, fileName);
    QApplication::restoreOverrideCursor();
    if (outcome != TOpenOutcome::Opened)
        return false;
    AddRecentFile(fileName);
    return true;
}

bool TMapEdForm::SaveCommand() {
    // An unnamed document always goes to Save As. A named one is written to its name only on Yes.
    // No goes to Save As, and any other answer returns false without saving.
    if (document_->FileName().empty())
        return SaveAsCommand();
    switch (ConfirmRecoveredName(*document_)) {
    case TModalResult::mrYes:
        return SaveFile(document_->FileName());
    case TModalResult::mrNo:
        return SaveAsCommand();
    default:
        return false;
    }
}

bool TMapEdForm::SaveAsCommand() {
    // This is the namespace-level command of the same name; the qualification keeps the call from
    // recursing into this member. The name is read back afterwards because the new one is chosen
    // inside that command.
    if (!tarnwick::SaveAsCommand(*editor_))
        return false;
    AddRecentFile(FileName());
    return true;
}

bool TMapEdForm::SaveFile(const std::string& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SaveFileCommand(*editor_, fileName);
    QApplication::restoreOverrideCursor();
    // Only a successful write joins the recent list.
    if (saved)
        AddRecentFile(fileName);
    return saved;
}

void TMapEdForm::New1Click() {
    // The click handlers drop the command's result; the commands themselves have already shown
    // what happened.
    NewCommand();
}

void TMapEdForm::NewRandomMap1Click() {
    NewRandomMapCommand();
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
    // The item's data is the 1-based slot number set in BuildRecentFileItems, so slot 1 reads
    // RecentFiles[0]. An empty slot opens nothing.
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
    const std::string& last = document_->LastFile();
    // The folder is the parent of the last file, or an empty string when no file has been opened
    // yet.
    const std::string folder =
        last.empty() ? std::string() : std::filesystem::path(last).parent_path().string();
    const auto file = dialogs_.OpenFileName(kImportTitle, kImportFilter, folder);
    if (!file)
        return;
    // The imported rules are a change to the scenario like any other: one step, to be saved.
    if (ImportCommand(*editor_, *file))
        statusBar()->showMessage(
            QString("Imported %1")
                .arg(QString::fromStdString(std::filesystem::path(*file).filename().string())),
            5000);
}

namespace {

// Width is Right - Left and height is Bottom - Top. For example, Left 2, Right 10, Top 0 and
// Bottom 4 give "8 x 4 cells".
std::string Cells(const TRect& cells) {
    return std::to_string(cells.Right - cells.Left) + " x " +
           std::to_string(cells.Bottom - cells.Top) + " cells";
}

} // namespace

void TMapEdForm::ExportImage1Click() {
    if (!editor_)
        return;
    TPictureOptions start;
    // The dialog starts from the current terrain selection, which may be absent, and from the
    // view's grid and special-unit marks.
    start.Cells = editor_->Terrain().Selection();
    start.Grid = view_->Options().MovementGrid;
    start.Marks = view_->Options().MarkSpecialUnits;
    const TRect cells = PictureCells(*map_, start);
    // The area text is built once, from the starting options, before the dialog opens. The
    // callback captures it by reference.
    const std::string area = start.Cells ? "The terrain selection, " + Cells(cells) + " from (" +
                                               std::to_string(cells.Left) + "," +
                                               std::to_string(cells.Top) + ")"
                                         : "The whole map, " + Cells(cells);
    TExportImageForm form(this, start, [&](const TPictureOptions& options) {
        // The callback returns a message and whether the options can be used. An empty problem
        // string means they can, and the message then gives the picture's pixel size.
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
        FileName().empty() ? std::string("unnamed.png")
                           : std::filesystem::path(FileName()).replace_extension(".png").string();
    const auto file = dialogs_.SaveFileName("Export Image", kPngFilter, suggested);
    if (!file)
        return;
    // A fresh renderer draws the export, so the view's own renderer and its caches are not
    // touched.
    TMapRenderer renderer;
    const std::string error = WritePicture(PaintMapPicture(renderer, *map_, form.Options()), *file);
    // WritePicture reports success with an empty string. Any other text is shown to the user, and
    // nothing is reported in the status bar.
    if (!error.empty()) {
        ShowError(dialogs_, "Cannot write \"" + *file + "\": " + error);
        return;
    }
    statusBar()->showMessage(
        QString("Exported %1")
            .arg(QString::fromStdString(std::filesystem::path(*file).filename().string())));
}

} // namespace tarnwick
