/*
 * Builds the Find and Replace tool window: a Units tab and a Terrain tab, each with a search side
 * and a replace side made of combo boxes, check boxes and, for units, an amount bar. The form only
 * reads its controls into TUnitCriteria, TUnitReplacement, TTerrainCriteria and
 * TTerrainReplacement. The buttons pass these values to UnitActionRequested, UnitFindRequested and
 * TerrainReplaceRequested, and do nothing while a callback is unset. The unit type lists and the
 * terrain replace type list are filled at the first show through TypeItems. The selection count
 * and the movement-grid state come in through SetSelectionState and SetMovementGrid.
 */
#include "search/ui/TarnwickSearch.h"

#include "editor/UnitRoles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// Top of the amount bar. The label shows the position times kAmountStep, while the criteria take
// the raw position.
constexpr int kLastAmount = 255;

// Ticking one box of a pair unticks the other.
void MakeExclusive(QCheckBox* a, QCheckBox* b) {
    // Reacts to clicked, which follows user clicks and not setChecked, so the reset and
    // CbReplaceTypeChange can set boxes without one unticking the other. Unticking a box leaves
    // its partner alone.
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

// If both boxes are ticked, Yes wins; MakeExclusive keeps clicks from ticking both.
TYesNo YesNoOf(const QCheckBox* yes, const QCheckBox* no) {
    if (yes->isChecked())
        return TYesNo::Yes;
    return no->isChecked() ? TYesNo::No : TYesNo::Any;
}

int DataOf(const QComboBox* list) {
    // An empty list, as the unit type lists are before the first show, reads as -1, the same as "-
    // ignore -".
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

void Fill(QComboBox* list, const std::vector<std::pair<std::string, int>>& items) {
    // Replaces all items. Each item's int is stored as its data so that DataOf can read it back.
    list->clear();
    for (const auto& [name, value] : items)
        list->addItem(QString::fromStdString(name), value);
}

} // namespace

TTarnwickSearchForm::TTarnwickSearchForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Find and Replace");
    tabs_ = new QTabWidget(this);
    tabs_->addTab(BuildUnitsTab(), "Units");
    tabs_->addTab(BuildTerrainTab(), "Terrain");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Button() finds the button by this object name. click may be any member taking no arguments,
// including QWidget::hide for the Close buttons.
QPushButton* TTarnwickSearchForm::AddButton(QWidget* parent, const char* name, const char* caption,
                                            void (TTarnwickSearchForm::*click)()) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, click);
    return button;
}

QPushButton* TTarnwickSearchForm::Button(const char* objectName) const {
    // Searches all children recursively and gives nullptr for an unknown name.
    return findChild<QPushButton*>(objectName);
}

// ---- Units tab ----

QWidget* TTarnwickSearchForm::BuildUnitSide(TUnitSide& side, const char* caption) {
    auto* box = new QGroupBox(caption);
    auto* grid = new QGridLayout(box);
    side.Type = new QComboBox(box);
    side.Type->setMinimumContentsLength(24);
    side.Owner = new QComboBox(box);
    for (const auto& [name, owner] : kOwnerItems)
        side.Owner->addItem(name, owner);
    side.AmountLabel = new QLabel("Amount:", box);
    side.Amount = new QScrollBar(Qt::Horizontal, box);
    side.Amount->setRange(0, kLastAmount);
    side.Amount->setMinimumWidth(160);
    side.AmountValue = new QLabel(kIgnoreItem, box);
    side.Active = new QCheckBox("Active", box);
    side.Passive = new QCheckBox("Passive", box);
    MakeExclusive(side.Active, side.Passive);
    // The lambda holds side by reference, and both sides are members of the form, so they live as
    // long as the connection. Position 0 shows "- ignore -"; position 3 shows 3 * kAmountStep.
    connect(side.Amount, &QScrollBar::valueChanged, this, [&side](int position) {
        side.AmountValue->setText(position == 0 ? QString(kIgnoreItem)
                                                : QString::number(position * kAmountStep));
    });
    // Each type change decides again whether the amount bar or the Active/Passive pair is shown.
    connect(side.Type, &QComboBox::currentIndexChanged, this,
            [this, &side] { ShowAmountOrState(side); });
    grid->addWidget(new QLabel("Type:", box), 0, 0);
    grid->addWidget(side.Type, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Owner:", box), 1, 0);
    grid->addWidget(side.Owner, 1, 1, 1, 3);
    grid->addWidget(side.AmountLabel, 2, 0);
    grid->addWidget(side.Amount, 2, 1, 1, 2);
    grid->addWidget(side.AmountValue, 2, 3);
    grid->addWidget(side.Active, 3, 1);
    grid->addWidget(side.Passive, 3, 2);
    // Sets the first visibility from the list as it is now, which for the unit type lists is still
    // empty.
    ShowAmountOrState(side);
    return box;
}

// The amount bar stands in for Active/Passive while a resource type is chosen.
void TTarnwickSearchForm::ShowAmountOrState(TUnitSide& side) {
    // Hiding changes only what is visible; UnitCriteria and UnitReplacement still read every
    // control, and Matches and ReplacedValue decide which values count.
    const bool resource = IsResourceType(DataOf(side.Type));
    side.AmountLabel->setVisible(resource);
    side.Amount->setVisible(resource);
    side.AmountValue->setVisible(resource);
    side.Active->setVisible(!resource);
    side.Passive->setVisible(!resource);
}

QWidget* TTarnwickSearchForm::BuildUnitsTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(BuildUnitSide(unitSearch_, "Search for:"));
    confineUnits_ = new QCheckBox("Confine Search to Selected Units", tab);
    layout->addWidget(confineUnits_);
    // SetSelectionState sets its text from the stored count.
    selected_ = new QLabel(tab);
    layout->addWidget(selected_);
    layout->addWidget(BuildUnitSide(unitReplace_, "Replace with:"));
    keepValid_ = new QCheckBox("If Position is invalid, don't replace", tab);
    // Ticked by default, matching the default of TUnitReplacement::KeepValid.
    keepValid_->setChecked(true);
    layout->addWidget(keepValid_);
    auto* finding = new QHBoxLayout;
    finding->addWidget(AddButton(tab, "BtFindPrevious", "Find &Previous",
                                 &TTarnwickSearchForm::BtFindPreviousClick));
    finding->addWidget(
        AddButton(tab, "BtFindNext", "Find &Next", &TTarnwickSearchForm::BtFindNextClick));
    found_ = new QLabel(tab);
    found_->setObjectName("LbFound");
    finding->addWidget(found_, 1);
    layout->addLayout(finding);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        AddButton(tab, "BtUnitReplace", "&Replace", &TTarnwickSearchForm::BtUnitReplaceClick));
    buttons->addWidget(
        AddButton(tab, "BtDelete", "&Delete", &TTarnwickSearchForm::BtUnitDeleteClick));
    buttons->addWidget(
        AddButton(tab, "BtSelect", "&Select", &TTarnwickSearchForm::BtUnitSelectClick));
    buttons->addWidget(AddButton(tab, "BtReset", "Rese&t", &TTarnwickSearchForm::BtResetClick));
    // Close only hides the window, so the choices remain for the next show.
    buttons->addWidget(AddButton(tab, "BtClose", "&Close", &QWidget::hide));
    layout->addLayout(buttons);
    return tab;
}

// ---- Terrain tab ----

QWidget* TTarnwickSearchForm::BuildTerrainSide(TTerrainSide& side, const char* caption,
                                               bool forReplace) {
    auto* box = new QGroupBox(caption);
    auto* grid = new QGridLayout(box);
    side.Type = new QComboBox(box);
    side.Movement = new QComboBox(box);
    // Only the movement list is filled here. BuildTerrainTab fills the search type list right
    // afterwards, and the replace one is filled at the first show.
    Fill(side.Movement, MovementItems(forReplace));
    side.FlyingYes = new QCheckBox("Yes", box);
    side.FlyingNo = new QCheckBox("No", box);
    side.OthersYes = new QCheckBox("Yes", box);
    side.OthersNo = new QCheckBox("No", box);
    MakeExclusive(side.FlyingYes, side.FlyingNo);
    MakeExclusive(side.OthersYes, side.OthersNo);
    grid->addWidget(new QLabel("Type:", box), 0, 0);
    grid->addWidget(side.Type, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Movement:", box), 1, 0);
    grid->addWidget(side.Movement, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Flying Units Allowed", box), 2, 0);
    grid->addWidget(side.FlyingYes, 2, 1);
    grid->addWidget(side.FlyingNo, 2, 2);
    grid->addWidget(new QLabel("Other Units Allowed", box), 3, 0);
    grid->addWidget(side.OthersYes, 3, 1);
    grid->addWidget(side.OthersNo, 3, 2);
    return box;
}

QWidget* TTarnwickSearchForm::BuildTerrainTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(BuildTerrainSide(terrainSearch_, "Search for:", false));
    for (int k = 0; k < static_cast<int>(kTileItems.size()); ++k)
        terrainSearch_.Type->addItem(kTileItems[static_cast<std::size_t>(k)], k == 0 ? -1 : k);
    confineTerrain_ = new QCheckBox("Confine Search to selected Terrain", tab);
    layout->addWidget(confineTerrain_);
    layout->addWidget(BuildTerrainSide(terrainReplace_, "Replace with:", true));
    // Connected while the replace type list is still empty, so adding its first item at the first
    // show fires this with -1 and leaves the controls enabled.
    connect(terrainReplace_.Type, &QComboBox::currentIndexChanged, this,
            &TTarnwickSearchForm::CbReplaceTypeChange);
    deleteIllegal_ = new QCheckBox("Delete units at invalid positions", tab);
    // Ticked by default, matching the default of TTerrainReplacement::DeleteIllegalUnits.
    deleteIllegal_->setChecked(true);
    layout->addWidget(deleteIllegal_);
    grid_ = new QCheckBox("Show Movement Grid", tab);
    // Only user clicks reach GridToggled. SetMovementGrid uses setChecked, which does not emit
    // clicked, so setting the box from outside does not call back.
    connect(grid_, &QCheckBox::clicked, this, [this](bool on) {
        if (GridToggled)
            GridToggled(on);
    });
    layout->addWidget(grid_);
    layout->addWidget(new QLabel("Surrounding tiles will not be adjusted", tab));
    layout->addWidget(
        new QLabel("Only Type by Type replacement will match partial (boundary) tiles", tab));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton(tab, "BtTerrainReplace", "&Replace",
                                 &TTarnwickSearchForm::BtTerrainReplaceClick));
    buttons->addWidget(
        AddButton(tab, "BtTerrainReset", "Rese&t", &TTarnwickSearchForm::BtResetClick));
    buttons->addWidget(AddButton(tab, "BtTerrainClose", "&Close", &QWidget::hide));
    layout->addLayout(buttons);
    return tab;
}

// A replacement type fixes the movement to the tile's own; "- ignore -" frees the controls.
void TTarnwickSearchForm::CbReplaceTypeChange() {
    // A chosen type makes ReplaceTerrain use the new tile's own movement word and ignore the
    // boxes, so the controls are set to match and disabled. Going back to ignore enables them
    // again but keeps their values.
    const bool byType = DataOf(terrainReplace_.Type) >= 0;
    if (byType) {
        terrainReplace_.Movement->setCurrentIndex(
            terrainReplace_.Movement->findData(kDefaultForType));
        for (QCheckBox* box : {terrainReplace_.FlyingYes, terrainReplace_.FlyingNo,
                               terrainReplace_.OthersYes, terrainReplace_.OthersNo})
            box->setChecked(false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             terrainReplace_.Movement, terrainReplace_.FlyingYes, terrainReplace_.FlyingNo,
             terrainReplace_.OthersYes, terrainReplace_.OthersNo})
        control->setEnabled(!byType);
}

// ---- state ----

void TTarnwickSearchForm::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the window; Escape with modifiers and every other key go to the
    // base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TTarnwickSearchForm::showEvent(QShowEvent* event) {
    // The lists are filled first. Then the selection text is redrawn from the state stored last,
    // which may have been set while the window was hidden.
    FillTypeLists();
    SetSelectionState(selectedUnits_, terrainSelection_);
    QWidget::showEvent(event);
}

// The lists are built once, from the names of the game data in use then.
void TTarnwickSearchForm::FillTypeLists() {
    // The flag is set even when TypeItems is unset, so the unit type lists then stay empty for
    // good.
    if (listsFilled_)
        return;
    listsFilled_ = true;
    const auto items = TypeItems ? TypeItems() : std::vector<std::pair<std::string, int>>{};
    Fill(unitSearch_.Type, items);
    Fill(unitReplace_.Type, items);
    // The replace type list is filled only here, so it is empty before the first show.
    for (int k = 0; k < static_cast<int>(kTileItems.size()); ++k)
        terrainReplace_.Type->addItem(kTileItems[static_cast<std::size_t>(k)], k == 0 ? -1 : k);
}

void TTarnwickSearchForm::SetSelectionState(int selectedUnits, bool terrainSelection) {
    selectedUnits_ = selectedUnits;
    terrainSelection_ = terrainSelection;
    selected_->setText(QString("(Currently there are %1 units selected)").arg(selectedUnits));
    confineTerrain_->setEnabled(terrainSelection);
    // A confinement left ticked is cleared when the terrain selection disappears.
    if (!terrainSelection)
        confineTerrain_->setChecked(false);
}

void TTarnwickSearchForm::SetMovementGrid(bool on) {
    grid_->setChecked(on);
}

TUnitCriteria TTarnwickSearchForm::UnitCriteria() const {
    TUnitCriteria c;
    c.Type = DataOf(unitSearch_.Type);
    c.Owner = DataOf(unitSearch_.Owner);
    // Takes the raw bar position, not the amount shown in the label.
    c.Amount = unitSearch_.Amount->value();
    c.Active = unitSearch_.Active->isChecked();
    c.Passive = unitSearch_.Passive->isChecked();
    c.Confine = confineUnits_->isChecked();
    return c;
}

TUnitReplacement TTarnwickSearchForm::UnitReplacement() const {
    TUnitReplacement r;
    r.Type = DataOf(unitReplace_.Type);
    r.Owner = DataOf(unitReplace_.Owner);
    r.Amount = unitReplace_.Amount->value();
    r.Active = unitReplace_.Active->isChecked();
    r.Passive = unitReplace_.Passive->isChecked();
    r.KeepValid = keepValid_->isChecked();
    return r;
}

TTerrainCriteria TTarnwickSearchForm::TerrainCriteria() const {
    TTerrainCriteria c;
    c.Group = DataOf(terrainSearch_.Type);
    c.Movement = DataOf(terrainSearch_.Movement);
    c.Flying = YesNoOf(terrainSearch_.FlyingYes, terrainSearch_.FlyingNo);
    c.Others = YesNoOf(terrainSearch_.OthersYes, terrainSearch_.OthersNo);
    // A ticked box confines only while it is enabled, which SetSelectionState allows only when
    // there is a terrain selection.
    c.Confine = confineTerrain_->isEnabled() && confineTerrain_->isChecked();
    return c;
}

TTerrainReplacement TTarnwickSearchForm::TerrainReplacement() const {
    TTerrainReplacement r;
    r.Group = DataOf(terrainReplace_.Type);
    r.Movement = DataOf(terrainReplace_.Movement);
    r.Flying = YesNoOf(terrainReplace_.FlyingYes, terrainReplace_.FlyingNo);
    r.Others = YesNoOf(terrainReplace_.OthersYes, terrainReplace_.OthersNo);
    r.DeleteIllegalUnits = deleteIllegal_->isChecked();
    return r;
}

// ---- buttons ----

void TTarnwickSearchForm::BtUnitReplaceClick() {
    if (UnitActionRequested)
        UnitActionRequested(TUnitAction::Replace, UnitCriteria(), UnitReplacement());
}

void TTarnwickSearchForm::BtUnitDeleteClick() {
    if (UnitActionRequested)
        UnitActionRequested(TUnitAction::Delete, UnitCriteria(), UnitReplacement());
}

void TTarnwickSearchForm::BtFindNextClick() {
    FindUnit(true);
}

void TTarnwickSearchForm::BtFindPreviousClick() {
    FindUnit(false);
}

// Selects the next (or previous) unit that meets the search and says which of how many it is.
void TTarnwickSearchForm::FindUnit(bool forward) {
    if (!UnitFindRequested)
        return;
    const std::optional<TFoundUnit> found = UnitFindRequested(UnitCriteria(), forward);
    // For example, the second of five hits shows "2 of 5".
    found_->setText(found ? QString("%1 of %2").arg(found->Number).arg(found->Count)
                          : QString("No unit found."));
}

void TTarnwickSearchForm::BtUnitSelectClick() {
    if (UnitActionRequested)
        UnitActionRequested(TUnitAction::Select, UnitCriteria(), UnitReplacement());
}

// The units tab's controls back to "find everything, change nothing".
void TTarnwickSearchForm::BtResetClick() {
    // Type and owner go back to index 0, the ignore item. keepValid_ is left as it is.
    for (TUnitSide* side : {&unitSearch_, &unitReplace_}) {
        side->Type->setCurrentIndex(0);
        side->Owner->setCurrentIndex(0);
        // Moving the bar back to 0 also brings its label back to "- ignore -" through
        // valueChanged.
        side->Amount->setValue(0);
        side->Active->setChecked(false);
        side->Passive->setChecked(false);
    }
    confineUnits_->setChecked(false);
}

void TTarnwickSearchForm::BtTerrainReplaceClick() {
    if (TerrainReplaceRequested)
        TerrainReplaceRequested(TerrainCriteria(), TerrainReplacement());
}

} // namespace tarnwick
