/*
 * Builds a dialog with two radio buttons in one group. SetPassive checks one of them, and Passive
 * reads the choice back after the dialog closes.
 */
#include "dialogs/AIProperties.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnwick {

TAIPropertiesForm::TAIPropertiesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Artificial Intelligence Properties");
    auto* group = new QGroupBox("Artificial Intelligence", this);
    active_ = new QRadioButton("&Active", group);
    passive_ = new QRadioButton("&Passive", group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(active_);
    groupLayout->addWidget(passive_);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kUnitDialogs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Checking one button unchecks the other, because Qt radio buttons with the same parent are
// auto-exclusive.
void TAIPropertiesForm::SetPassive(bool passive) {
    (passive ? passive_ : active_)->setChecked(true);
}

// Only the passive button is read, so returns false (active) when neither button was checked.
bool TAIPropertiesForm::Passive() const {
    return passive_->isChecked();
}

} // namespace tarnwick
