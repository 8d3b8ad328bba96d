/*
 * Lets the user pick a new map size, place the old map inside it and choose the fill for new
 * cells, showing live which units would be dropped. Two inputs set the placement: the 3 × 3 anchor
 * grid, whose offsets come from AnchorOffset, and the offset spin boxes, which clear the anchor to
 * -1 when typed into. Every change ends in UpdateRemoved, which builds a TResizePlan from the
 * widgets and asks the leftOut callback for the text.
 */
#include "dialogs/MapSize.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// The arrows of the anchor grid, row by row: where the old map goes.
constexpr std::array<const char*, 9> kAnchorGlyphs = {
    "\u2196", "\u2191", "\u2197", "\u2190", "\u25CF", "\u2192", "\u2199", "\u2193", "\u2198"};

// Upper-cases the first letter only; the name must not be empty, since text[0] is read.
QString Capitalised(const char* name) {
    QString text = name;
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

TMapSizeForm::TMapSizeForm(QWidget* parent, int oldSize,
                           std::function<std::string(const TResizePlan&)> leftOut)
    : QDialog(parent), oldSize_(oldSize), leftOut_(std::move(leftOut)) {
    setWindowTitle("Map Size");
    setObjectName("MapSizeForm");
    setWindowModality(Qt::WindowModal);
    size_ = new QComboBox(this);
    for (const int size : kGameMapSizes)
        size_->addItem(QString("%1 x %1").arg(size), size);
    // Starts on the old size, found by item data rather than by text.
    size_->setCurrentIndex(size_->findData(oldSize));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Button i sits at row i / 3, column i % 3, matching the row-by-row order of kAnchorGlyphs and
    // kResizeAnchors; e.g. i = 5 lands at row 1, column 2.
    for (int i = 0; i < 9; ++i) {
        auto* button = new QToolButton(this);
        button->setText(kAnchorGlyphs[static_cast<std::size_t>(i)]);
        button->setToolTip(Capitalised(kResizeAnchors[static_cast<std::size_t>(i)]));
        button->setCheckable(true);
        button->setFixedSize(28, 28);
        connect(button, &QToolButton::clicked, this, [this, i] { AnchorClick(i); });
        grid->addWidget(button, i / 3, i % 3);
        anchors_[static_cast<std::size_t>(i)] = button;
    }
    offsetX_ = new QSpinBox(this);
    offsetY_ = new QSpinBox(this);
    for (QSpinBox* box : {offsetX_, offsetY_}) {
        box->setRange(-127, 127);
        // Any value change counts as a typed offset and drops the anchor.
        connect(box, &QSpinBox::valueChanged, this, &TMapSizeForm::EdOffsetChange);
    }
    fill_ = new QComboBox(this);
    for (const TResizeFillEntry& entry : kResizeFills)
        fill_->addItem(Capitalised(entry.Name), static_cast<int>(entry.Fill));
    fill_->setCurrentIndex(1); // grass
    removed_ = new QLabel(this);
    removed_->setObjectName("LbRemoved");
    removed_->setWordWrap(true);
    removed_->setMinimumWidth(320);

    auto* form = new QFormLayout;
    form->addRow("&Size:", size_);
    form->addRow("Old map's place:", grid);
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(offsetX_);
    offsets->addWidget(offsetY_);
    auto* offsetLabel = new QLabel("&Offset (cells):", this);
    offsetLabel->setBuddy(offsetX_);
    form->addRow(offsetLabel, offsets);
    form->addRow("&New cells:", fill_);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // grows with the list of removed units
    layout->addLayout(form);
    layout->addWidget(removed_);
    layout->addWidget(OkCancelHelpButtons(this, help::kMapSize));
    // Connected only after the combo is filled and set, so building the dialog does not call
    // CbSizeChange.
    connect(size_, &QComboBox::currentIndexChanged, this, &TMapSizeForm::CbSizeChange);
    // Sets the offsets for the starting anchor, the centre, and fills in the removed-units text
    // before the dialog shows.
    PlaceAtAnchor();
}

TResizePlan TMapSizeForm::Plan() const {
    TResizePlan plan;
    // The plan reads the widgets alone; the anchor only serves to fill in the offsets.
    plan.Size = size_->currentData().toInt();
    plan.OffsetX = offsetX_->value();
    plan.OffsetY = offsetY_->value();
    plan.Fill = static_cast<TResizeFill>(fill_->currentData().toInt());
    return plan;
}

void TMapSizeForm::AnchorClick(int index) {
    anchor_ = index;
    PlaceAtAnchor();
}

// An anchored placement is recomputed for the new size. A typed offset stays as it is, and only
// the text is redone.
void TMapSizeForm::CbSizeChange() {
    if (anchor_ >= 0)
        PlaceAtAnchor();
    else
        UpdateRemoved();
}

void TMapSizeForm::EdOffsetChange() {
    anchor_ = -1; // a typed offset is no anchor's
    for (QToolButton* button : anchors_)
        button->setChecked(false);
    UpdateRemoved();
}

void TMapSizeForm::PlaceAtAnchor() {
    // anchor_ is always 0..8 here. The constructor starts at 4, AnchorClick passes a grid index,
    // and CbSizeChange calls this only while anchored.
    const auto [x, y] = AnchorOffset(oldSize_, size_->currentData().toInt(), anchor_);
    {
        // Blocked so writing the offsets does not reach EdOffsetChange, which would clear the
        // anchor just chosen. The braces end the blocking before UpdateRemoved.
        const QSignalBlocker blockX(offsetX_), blockY(offsetY_);
        offsetX_->setValue(x);
        offsetY_->setValue(y);
    }
    // The buttons are checkable but in no exclusive group, so the others are cleared by hand.
    for (int i = 0; i < 9; ++i)
        anchors_[static_cast<std::size_t>(i)]->setChecked(i == anchor_);
    UpdateRemoved();
}

void TMapSizeForm::UpdateRemoved() {
    // Without a callback, every plan reads as removing no unit.
    const std::string text = leftOut_ ? leftOut_(Plan()) : std::string();
    removed_->setText(text.empty() ? QString("No unit will be removed.")
                                   : QString::fromStdString(text));
}

} // namespace tarnwick
