/*
 * A tool window in which each of six terrains can be switched on and given a decorated share from
 * 0 to 100, along with tree, rock and a choice of which tiles to modify. Refresh keeps each row's
 * labels and enabled state in step with its checkbox and scrollbar; it runs on every click or
 * scroll and on each show. Decorate packs the controls into TDecorateOptions through Options and
 * passes them, with the selection flag, to DecorateRequested; the form itself does no decorating.
 */
#include "terrain/ui/DecorateTerrain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarnwick {

namespace {
// Row order here is the index order of TDecorateOptions::Groups and Shares.
constexpr std::array<const char*, 6> kTerrains = {"Light Water", "Dark Water",  "Light Dirt",
                                                  "Dark Dirt",   "Light Grass", "Dark Grass"};
// Starting decorated share of each terrain, in percent: 15 shows as 85% plain and 15% decorated.
constexpr int kInitialShare = 15;
} // namespace

TDecorateTerrainForm::TDecorateTerrainForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle("Decorate Terrain");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Plain", this), 0, 2);
    grid->addWidget(new QLabel("Decorated", this), 0, 3);
    for (std::size_t i = 0; i < kTerrains.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        groups_[i] = new QCheckBox(kTerrains[i], this);
        shares_[i] = new QScrollBar(Qt::Horizontal, this);
        // The value is the decorated percentage; one page step moves it by 10.
        shares_[i]->setRange(0, 100);
        shares_[i]->setValue(kInitialShare);
        shares_[i]->setPageStep(10);
        shares_[i]->setMinimumWidth(120);
        plain_[i] = new QLabel(this);
        decorated_[i] = new QLabel(this);
        grid->addWidget(groups_[i], row, 0);
        grid->addWidget(shares_[i], row, 1);
        grid->addWidget(plain_[i], row, 2);
        grid->addWidget(decorated_[i], row, 3);
        connect(groups_[i], &QCheckBox::clicked, this, &TDecorateTerrainForm::Refresh);
        connect(shares_[i], &QScrollBar::valueChanged, this, &TDecorateTerrainForm::Refresh);
    }
    tree_ = new QCheckBox("Tree", this);
    rock_ = new QCheckBox("Rock", this);
    grid->addWidget(tree_, 7, 0);
    grid->addWidget(rock_, 8, 0);
    auto* modifyBox = new QGroupBox("Modify", this);
    auto* modifyLayout = new QVBoxLayout(modifyBox);
    modify_ = new QButtonGroup(this);
    // Button ids 0 to 2, in this order, are cast to TDecorateOptions::TModify in Options.
    const char* modes[] = {"Undecorated Tiles", "Decorated Tiles", "All Tiles"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(modes[i], modifyBox);
        modify_->addButton(button, i);
        modifyLayout->addWidget(button);
    }
    // Because "All Tiles" starts checked, the exclusive group always has one checked button and
    // checkedId is never -1.
    modify_->button(2)->setChecked(true);
    onlySelection_ = new QCheckBox("Only affect Selected Terrain", this);
    auto* decorate = new QPushButton("&Decorate", this);
    auto* close = new QPushButton("&Close", this);
    connect(decorate, &QPushButton::clicked, this, &TDecorateTerrainForm::BtDecorateClick);
    // Close only hides the form, so every setting is kept for the next show.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(decorate);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(modifyBox);
    layout->addWidget(onlySelection_);
    layout->addLayout(buttons);
    Refresh();
}

// An unchecked terrain greys out its row but keeps its share. The texts are percentages padded to
// width 3 that always add to 100; a share of 40, for example, shows 60% plain and 40% decorated.
void TDecorateTerrainForm::Refresh() {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const bool on = groups_[i]->isChecked();
        shares_[i]->setEnabled(on);
        plain_[i]->setEnabled(on);
        decorated_[i]->setEnabled(on);
        plain_[i]->setText(QString::asprintf("%3d%%", 100 - shares_[i]->value()));
        decorated_[i]->setText(QString::asprintf("%3d%%", shares_[i]->value()));
    }
}

// Without a selection the option is also unchecked, so a later Decorate never asks for
// selection-only.
void TDecorateTerrainForm::SetSelectionExists(bool exists) {
    onlySelection_->setEnabled(exists);
    if (!exists)
        onlySelection_->setChecked(false);
}

void TDecorateTerrainForm::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}

TDecorateOptions TDecorateTerrainForm::Options() const {
    TDecorateOptions options;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        options.Groups[i] = groups_[i]->isChecked();
        options.Shares[i] = shares_[i]->value();
    }
    options.Tree = tree_->isChecked();
    options.Rock = rock_->isChecked();
    options.Modify = static_cast<TDecorateOptions::TModify>(modify_->checkedId());
    return options;
}

void TDecorateTerrainForm::BtDecorateClick() {
    // The selection flag is passed beside the options rather than inside them.
    if (DecorateRequested)
        DecorateRequested(Options(), onlySelection_->isChecked());
}

} // namespace tarnwick
