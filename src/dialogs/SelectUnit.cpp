/*
 * Shows one line per unit in a list where each click toggles a line, with All, None and Invert to
 * set every line at once. Fill replaces the lines and selects them all. Kept returns one flag per
 * line in Fill's order, true for each line still selected. OK accepts and Cancel rejects.
 */
#include "dialogs/SelectUnit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TSelectUnitForm::TSelectUnitForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Units");
    setSizeGripEnabled(true);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection); // each click toggles a line
    // A fixed-width font, with a monospace hint in case Courier New is missing, makes characters
    // line up from line to line.
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    list_->setFont(font);
    auto* all = new QPushButton("&All", this);
    auto* none = new QPushButton("&None", this);
    auto* invert = new QPushButton("&Invert", this);
    auto* ok = new QPushButton("&OK", this);
    auto* cancel = new QPushButton("&Cancel", this);
    ok->setDefault(true);
    connect(all, &QPushButton::clicked, this, &TSelectUnitForm::BtAllClick);
    connect(none, &QPushButton::clicked, this, &TSelectUnitForm::BtNoneClick);
    connect(invert, &QPushButton::clicked, this, &TSelectUnitForm::BtInvertClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {all, none, invert})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(420, 320);
}

void TSelectUnitForm::Fill(const std::vector<std::string>& lines) {
    list_->clear();
    for (const std::string& line : lines)
        list_->addItem(QString::fromStdString(line));
    // Every line starts selected, so OK with no changes keeps all of them.
    BtAllClick();
}

// kept[i] belongs to lines[i] of the last Fill; an empty list gives an empty vector.
std::vector<bool> TSelectUnitForm::Kept() const {
    std::vector<bool> kept;
    for (int i = 0; i < list_->count(); ++i)
        kept.push_back(list_->item(i)->isSelected());
    return kept;
}

void TSelectUnitForm::BtAllClick() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(true);
}

void TSelectUnitForm::BtNoneClick() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(false);
}

void TSelectUnitForm::BtInvertClick() {
    // Each line flips on its own, so Invert twice restores the selection.
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(!list_->item(i)->isSelected());
}

} // namespace tarnwick
