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
    TNotedDialogs noted;
    std::unique_ptr<TMapData> scratch; // one reading of the game data for every copy
    for (const TRecoveryCopy& copy : copies) {
        TRecoverEntry entry;
        entry.Name = QString::fromStdString(copy.Original.empty() ? "unnamed" : copy.Original);
        entry.Time = QString::fromStdString(copy.Time);
        noted.last.clear();
        try {
            if (!scratch) {
                scratch = std::make_unique<TMapData>(
                    FindIgnoringCase(gameDirectory_, "DATA").string(), noted);
                scratch->NewMapAfterFailedLoad = false;
            }
            if (scratch->LoadFromPud(copy.Pud.string()) && scratch->HasMap()) {
                TMiniMap miniMap;
                miniMap.Rebuild(*scratch);
                entry.Picture = PaintMiniMap(miniMap, *scratch, 0, 0, 0, 0);
            } else {
                entry.Problem = QString::fromStdString(noted.last.empty() ? "the copy holds no map"
                                                                          : noted.last);
            }
        } catch (const std::exception& error) {
            entry.Problem = QString::fromStdString(error.what());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// At start: the copies of editors that no longer run.
void TMapEdForm::OfferRecovery() {
    const std::vector<TRecoveryCopy> copies = AbandonedRecoveryCopies(RecoveryDirectory());
    if (copies.empty())
        return;
    TRecoverWorkForm form(this, RecoverEntries(copies));
    form.OpenRequested = [&](int index) {
        return LoadRecoveryCopy(copies[static_cast<std::size_t>(index)]);
    };
    form.DiscardRequested = [&](int index) {
        DiscardRecoveryCopy(copies[static_cast<std::size_t>(index)]);
    };
    form.exec();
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
