/*
 * Keeps one step count, steps_, behind three views: a bar for 1..255 steps, a spin box in amount
 * units (steps times kAmountStep) and a label. Setup and bar moves go through ShowSteps, which
 * updates every view with signals blocked. Typing updates steps_, the bar and the label, and the
 * field is rewritten to the rounded amount once editing ends. Value returns steps_.
 */
#include "dialogs/GoldOilAmount.h"

#include "editor/UnitRoles.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace tarnwick {

namespace {
constexpr int kBarSteps = 255;    // the bar's quick choices
constexpr int kMostSteps = 65535; // what the file's value word holds

// The nearest whole step of an amount, within 1..65535.
int StepsOf(int amount) {
    // Rounds to the nearest step. With kAmountStep 2500, typing 3800 gives (3800 + 1250) / 2500 =
    // 2 steps, shown as 5000. A result of 0 is raised to 1.
    return std::clamp((amount + kAmountStep / 2) / kAmountStep, 1, kMostSteps);
}
} // namespace

TGoldOilAmountForm::TGoldOilAmountForm(QWidget* parent) : QDialog(parent) {
    lbDesc_ = new QLabel(this);
    lbAmount_ = new QLabel(this);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    // Same bounds as 1..kBarSteps.
    scrollBar_->setRange(1, 255);
    scrollBar_->setPageStep(10);
    scrollBar_->setMinimumWidth(240);
    edAmount_ = new QSpinBox(this);
    edAmount_->setObjectName("EdAmount");
    // The field's range is exactly the amounts of 1..65535 steps, so a typed value never rounds
    // above kMostSteps.
    edAmount_->setRange(kAmountStep, kMostSteps * kAmountStep);
    edAmount_->setSingleStep(kAmountStep);
    edAmount_->setGroupSeparatorShown(true);
    lbDesc_->setBuddy(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &TGoldOilAmountForm::ScrollBarChange);
    connect(edAmount_, &QSpinBox::valueChanged, this, &TGoldOilAmountForm::EdAmountChange);
    connect(edAmount_, &QSpinBox::editingFinished, this,
            &TGoldOilAmountForm::EdAmountEditingFinished);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kUnitDialogs);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lbDesc_, 0, 0);
    layout->addWidget(lbAmount_, 0, 1, Qt::AlignRight);
    layout->addWidget(scrollBar_, 1, 0, 1, 2);
    auto* typed = new QLabel("&Type an amount:", this);
    typed->setBuddy(edAmount_);
    layout->addWidget(typed, 2, 0);
    layout->addWidget(edAmount_, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

void TGoldOilAmountForm::Setup(bool gold, int value) {
    setWindowTitle(gold ? "Gold Mine Properties" : "Oil Properties");
    lbDesc_->setText(gold ? "&Gold amount:" : "&Oil amount:");
    // `value` is limited to 1..65535 steps before display, and the bar then shows at most 255 of
    // them.
    ShowSteps(std::clamp(value, 1, kMostSteps));
}

int TGoldOilAmountForm::Value() const {
    return steps_;
}

// The label, the bar (where its range reaches) and the typed field show `steps`.
void TGoldOilAmountForm::ShowSteps(int steps) {
    steps_ = steps;
    // Blocking both widgets stops the setValue calls below from re-entering ScrollBarChange or
    // EdAmountChange.
    const QSignalBlocker barBlock(scrollBar_), fieldBlock(edAmount_);
    // Past 255 steps the bar rests at its end, while the field and the label show the true amount.
    scrollBar_->setValue(std::min(steps, kBarSteps));
    edAmount_->setValue(steps * kAmountStep);
    lbAmount_->setText(QString::number(steps * kAmountStep));
}

void TGoldOilAmountForm::ScrollBarChange() {
    ShowSteps(scrollBar_->value());
}

// While typing, the label shows the rounded amount that OK will take; the field keeps the
// user's digits until the typing is over.
void TGoldOilAmountForm::EdAmountChange() {
    steps_ = StepsOf(edAmount_->value());
    // Only the bar is blocked: the field is not rewritten here, so the user's digits stay as
    // typed.
    const QSignalBlocker barBlock(scrollBar_);
    scrollBar_->setValue(std::min(steps_, kBarSteps));
    lbAmount_->setText(QString::number(steps_ * kAmountStep));
}

void TGoldOilAmountForm::EdAmountEditingFinished() {
    const QSignalBlocker fieldBlock(edAmount_);
    // Replaces the typed digits with the rounded amount, e.g. 3800 becomes 5000. The block keeps
    // EdAmountChange from running again.
    edAmount_->setValue(steps_ * kAmountStep);
}

} // namespace tarnwick
