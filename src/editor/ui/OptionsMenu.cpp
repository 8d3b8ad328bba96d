// The Options menu: the adjust options, neutral units, special-unit marks, the placement
// options, choosing another game directory, making the editor the program for PUD files, and
// the command of Test Map.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include "dialogs/TestMapOptions.h"
#include "editor/GameDirectory.h"
#include "editor/ui/MapView.h"
#include "platform/DesktopAssociation.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <QAction>
#include <QCoreApplication>

namespace tarnwick {

void TMapEdForm::OwnNeutrals1Click() {
    if (editor_)
        editor_->Units().OwnNeutrals = Action("OwnNeutrals1")->isChecked();
}

void TMapEdForm::SmoothTerrain1Click() {
    if (editor_)
        editor_->Tools().Brush().AdjustSurroundings = Action("SmoothTerrain1")->isChecked();
}

void TMapEdForm::MarkSpecialUnits1Click() {
    view_->Options().MarkSpecialUnits = Action("MarkSpecialUnits1")->isChecked();
    view_->update();
}

void TMapEdForm::AllowIllegal1Click() {
    const bool on = Action("AllowIllegal1")->isChecked();
    QAction* stacking = Action("AllowStacking1");
    stacking->setEnabled(on);
    if (!on)
        stacking->setChecked(false);
    if (editor_) {
        editor_->Placement().AllowIllegalPositions = on;
        editor_->Placement().AllowStacking = stacking->isChecked();
        RepaintStalePlacementOverlay();
    }
}

void TMapEdForm::AllowStacking1Click() {
    if (!editor_)
        return;
    editor_->Placement().AllowStacking = Action("AllowStacking1")->isChecked();
    RepaintStalePlacementOverlay();
}

void TMapEdForm::SelectanotherMAINDATWAR1Click() {
    if (!SaveChanges())
        return;
    const std::string remembered = gameDirectory_;
    const std::string result = SearchGameDirectory("", dialogs_);
    if (result.empty() || result == remembered)
        return;
    if (!LoadGameData(result))
        return; // the message was shown; the directory in use stays
    settings_.War2Path = result;
    options_.War2Path.reset(); // the new directory is stored at exit
    dialogs_.MessageDlg("You have to restart the Map Editor now.", TMsgDlgType::mtInformation,
                        TMsgDlgButtons::mbOK);
    gameDirectory_ = result;
    saveQuestionAnswered_ = true;
    close();
}

void TMapEdForm::SmoothEdges1Click() {
    if (editor_)
        editor_->Terrain().AdjustEdges = Action("SmoothEdges1")->isChecked();
}

void TMapEdForm::AssociatePUDs1Click() {
    AssociatePuds(UserDataHome(), QCoreApplication::applicationFilePath().toStdString(), dialogs_);
}

// The command and folder of Tools > Test Map; "Test" keeps what the window shows and tries it.
void TMapEdForm::TestMapOptions1Click() {
    TTestMapForm form(this, settings_.TestMap, [this](const TTestMapSettings& chosen) {
        settings_.TestMap = chosen;
        if (editor_)
            TestMapCommand(*editor_, chosen, gameDirectory_);
    });
    if (form.exec() == QDialog::Accepted)
        settings_.TestMap = form.Settings();
}

} // namespace tarnwick
