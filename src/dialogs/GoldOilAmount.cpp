#include "dialogs/GoldOilAmount.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace tarnwick {

namespace {
constexpr int kAmountStep = 2500;
}

TGoldOilAmountForm::TGoldOilAmountForm(QWidget* parent) : QDialog(parent) {
    lbDesc_ = new QLabel(this);
    lbAmount_ = new QLabel(this);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setRange(1, 255);
    scrollBar_->setPageStep(10);
    scrollBar_->setMinimumWidth(240);
    lbDesc_->setBuddy(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this, &TGoldOilAmountForm::ScrollBarChange);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kUnitDialogs);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lbDesc_, 0, 0);
    layout->addWidget(lbAmount_, 0, 1, Qt::AlignRight);
    layout->addWidget(scrollBar_, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

void TGoldOilAmountForm::Setup(bool gold, int value) {
    setWindowTitle(gold ? "Gold Mine Properties" : "Oil Properties");
    lbDesc_->setText(gold ? "&Gold amount:" : "&Oil amount:");
    scrollBar_->blockSignals(true);
    scrollBar_->setValue(std::clamp(value, 1, 255));
    scrollBar_->blockSignals(false);
    lbAmount_->setText(QString::number(value * kAmountStep));
}

int TGoldOilAmountForm::Position() const {
    return scrollBar_->value();
}

void TGoldOilAmountForm::ScrollBarChange() {
    lbAmount_->setText(QString::number(scrollBar_->value() * kAmountStep));
}

} // namespace tarnwick
