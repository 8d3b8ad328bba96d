// Unsaved work that survives the editor: the recovery copy kept while the scenario is modified,
// the window that offers the copies a crashed or killed editor left, and the clean end on
// SIGTERM and SIGHUP.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/RecoverWork.h"
#include "editor/MiniMap.h"
#include "editor/Recovery.h"
#include "editor/ui/AutoSaver.h"
#include "editor/ui/MapPainter.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SilentDialogs.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <QApplication>
#include <QStatusBar>

#include <atomic>
#include <future>
#include <memory>

namespace tarnwick {

namespace {

constexpr int kProblemMilliseconds = 10000;

// Keeps the last message a load gave, to show it beside the copy.
class TNotedDialogs : public TSilentDialogs {
public:
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override {
        last = text;
        return TSilentDialogs::MessageDlg(text, type, buttons);
    }
    std::string last;
};

} // namespace

void TMapEdForm::StartAutoSaver() {
    TAutoSaver::THooks hooks;
    hooks.Modified = [this] { return document_ && document_->Modified(); };
    hooks.Changes = [this] { return document_->Version(); };
    hooks.PudBytes = [this] { return document_->SaveBytes(); };
    hooks.FileName = [this] { return document_->FileName(); };
    hooks.EndRequested = [this] { EndBySignal(); };
    hooks.Problem = [this](const std::string& error) {
        statusBar()->showMessage(
            QString::fromStdString("The recovery copy could not be written: " + error),
            kProblemMilliseconds);
    };
    autoSaver_ = new TAutoSaver(this, std::move(hooks), AutosaveInterval(TIniFile(SettingsFile())));
}

// The scenario was saved, replaced or its changes let go: its recovery copy is not needed.
void TMapEdForm::ForgetRecoveryCopy() {
    if (autoSaver_ != nullptr)
        autoSaver_->Forget();
}

void TMapEdForm::EndBySignal() {
    endingBySignal_ = true; // the copy stays; the user's own file is not touched
    close();
    QApplication::quit();
}

std::vector<TRecoverEntry> TMapEdForm::RecoverEntries(const std::vector<TRecoveryCopy>& copies) {
    std::vector<TRecoverEntry> entries;
    for (const TRecoveryCopy& copy : copies) {
        TRecoverEntry entry;
        entry.Name = QString::fromStdString(copy.Original.empty() ? "unnamed" : copy.Original);
        entry.Time = QString::fromStdString(copy.Time);
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// Reads each copy and paints its picture, away from the window's thread; each picture goes to
// the window as it is made. Stops early when `stop` is set.
void PaintRecoveryPictures(const std::vector<TRecoveryCopy>& copies, const std::string& dataDir,
                           TRecoverWorkForm* form, const std::atomic<bool>& stop) {
    TNotedDialogs noted;
    std::unique_ptr<TMapData> scratch; // one reading of the game data for every copy
    for (std::size_t i = 0; i < copies.size() && !stop; ++i) {
        QImage picture;
        QString problem;
        noted.last.clear();
        try {
            if (!scratch) {
                scratch = std::make_unique<TMapData>(dataDir, noted);
                scratch->NewMapAfterFailedLoad = false;
            }
            if (scratch->LoadFromPud(copies[i].Pud.string()) && scratch->HasMap()) {
                TMiniMap miniMap;
                miniMap.Rebuild(*scratch);
                picture = PaintMiniMap(miniMap, *scratch, 0, 0, 0, 0);
            } else {
                problem = QString::fromStdString(noted.last.empty() ? "the copy holds no map"
                                                                    : noted.last);
            }
        } catch (const std::exception& error) {
            problem = QString::fromStdString(error.what());
        }
        QMetaObject::invokeMethod(
            form,
            [form, i, picture, problem] {
                form->SetPicture(static_cast<int>(i), picture, problem);
            },
            Qt::QueuedConnection);
    }
}

} // namespace

// At start: the copies of editors that no longer run, in the recovery directory and in the
// fallback one. The window shows at once; the pictures follow as they are made.
void TMapEdForm::OfferRecovery() {
    std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(RecoveryDirectory());
    if (FallbackRecoveryDirectory() != RecoveryDirectory()) {
        std::vector<TRecoveryCopy> kept = AbandonedRecoveryCopies(FallbackRecoveryDirectory());
        copies.insert(copies.end(), kept.begin(), kept.end());
    }
    if (copies.empty())
        return;
    TRecoverWorkForm form(this, RecoverEntries(copies));
    form.OpenRequested = [&](int index) {
        return LoadRecoveryCopy(copies[static_cast<std::size_t>(index)]);
    };
    form.DiscardRequested = [&](int index) {
        DiscardRecoveryCopy(copies[static_cast<std::size_t>(index)]);
    };
    std::atomic<bool> stop = false;
    // Declared after the form: it is waited for before the form goes.
    const std::future<void> pictures =
        std::async(std::launch::async, PaintRecoveryPictures, std::cref(copies),
                   FindIgnoringCase(gameDirectory_, "DATA").string(), &form, std::cref(stop));
    form.exec();
    stop = true;
}

// At start: a recovery directory that cannot keep copies is said in a box, and stays named in
// the Options menu while it lasts.
void TMapEdForm::CheckRecoveryDirectory() {
    recoveryProblem_ = RecoveryDirectoryProblem(RecoveryDirectory());
    Action("RecoveryFolder1")->setVisible(!recoveryProblem_.empty());
    if (!recoveryProblem_.empty())
        RecoveryFolder1Click();
}

void TMapEdForm::RecoveryFolder1Click() {
    if (recoveryProblem_.empty())
        return;
    dialogs_.MessageDlg("Unsaved work cannot be kept for recovery: " + recoveryProblem_ +
                            " Only when the editor is ended by the system is a copy kept, in \"" +
                            FallbackRecoveryDirectory().string() + "\".",
                        TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

// The copy opens as the scenario it was: modified, under its own file's name, so that Save
// writes where the user meant.
bool TMapEdForm::LoadRecoveryCopy(const TRecoveryCopy& copy) {
    if (!SaveChanges())
        return false;
    if (!document_->Recover(copy.Pud.string(), copy.Original))
        return false;
    if (autoSaver_ != nullptr)
        autoSaver_->Writer().Adopt(copy);
    return true;
}

} // namespace tarnwick
