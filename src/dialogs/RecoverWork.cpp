/*
 * Lists the recovery copies, one row each with a picture and text, and lets the user open, keep or
 * discard them. Every row carries its index into entries_ under kEntryRole, so rows can leave the
 * list without shifting the indices given to the callbacks. Pictures may arrive later through
 * SetPicture, which updates the entry, its row if still listed, and the buttons. Keep and Discard
 * drop the chosen row, and the dialog accepts once the list is empty. Open accepts only when
 * OpenRequested reports success.
 */
#include "dialogs/RecoverWork.h"

#include "dialogs/SquareIcon.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// Icons are squares of this side, and the list's icon size matches.
constexpr int kPictureSide = 128;
constexpr int kEntryRole = Qt::UserRole;

// Name and time, plus a third "Damaged:" line only when a problem is known.
QString RowText(const TRecoverEntry& entry) {
    return entry.Name + "\n" + entry.Time +
           (entry.Problem.isEmpty() ? QString() : "\nDamaged: " + entry.Problem);
}

} // namespace

TRecoverWorkForm::TRecoverWorkForm(QWidget* parent, std::vector<TRecoverEntry> entries)
    : QDialog(parent), entries_(std::move(entries)) {
    setWindowTitle("Recover Unsaved Work");
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        "The editor ended without saving these scenarios. Open one to go on with it, keep it "
        "for later, or discard it.",
        this));
    list_ = new QListWidget(this);
    list_->setObjectName("LbCopies");
    list_->setIconSize(QSize(kPictureSide, kPictureSide));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* row = new QListWidgetItem(SquareIcon(entries_[i].Picture, kPictureSide, Qt::black),
                                        RowText(entries_[i]), list_);
        // Stores the entry index so a row still names its entry after rows above it are removed.
        row->setData(kEntryRole, static_cast<int>(i));
    }
    column->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton("&Open", QDialogButtonBox::AcceptRole);
    keep_ = buttons->addButton("&Keep for Later", QDialogButtonBox::RejectRole);
    discard_ = buttons->addButton("&Discard", QDialogButtonBox::DestructiveRole);
    open_->setObjectName("BtOpen");
    keep_->setObjectName("BtKeep");
    discard_->setObjectName("BtDiscard");
    open_->setDefault(true);
    column->addWidget(buttons);
    // The buttons act on the chosen row; the box itself closes nothing.
    connect(open_, &QPushButton::clicked, this, &TRecoverWorkForm::BtOpenClick);
    connect(keep_, &QPushButton::clicked, this, &TRecoverWorkForm::BtKeepClick);
    connect(discard_, &QPushButton::clicked, this, &TRecoverWorkForm::BtDiscardClick);
    connect(list_, &QListWidget::currentRowChanged, this, &TRecoverWorkForm::LbCopiesChange);
    list_->setCurrentRow(0);
    // Also called directly, so the buttons start right even for an empty list, where setCurrentRow
    // emits nothing.
    LbCopiesChange();
    resize(480, 360);
}

QListWidgetItem* TRecoverWorkForm::RowOfEntry(int index) const {
    // A linear search by stored index, since row numbers shift as rows are dropped.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->data(kEntryRole).toInt() == index)
            return list_->item(row);
    }
    return nullptr; // kept or discarded already
}

void TRecoverWorkForm::SetPicture(int index, const QImage& picture, const QString& problem) {
    // Indices outside entries_ are ignored and not counted as arrived.
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    TRecoverEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry.Picture = picture;
    entry.Problem = problem;
    // Counted per call: an index sent twice counts twice toward AllPicturesArrived.
    ++arrived_;
    if (QListWidgetItem* row = RowOfEntry(index)) {
        row->setIcon(SquareIcon(entry.Picture, kPictureSide, Qt::black));
        row->setText(RowText(entry));
    }
    // A problem just found may disable Open for the chosen row.
    LbCopiesChange();
}

int TRecoverWorkForm::ChosenEntry() const {
    const QListWidgetItem* row = list_->currentItem();
    return row != nullptr ? row->data(kEntryRole).toInt() : -1;
}

void TRecoverWorkForm::LbCopiesChange() {
    const int entry = ChosenEntry();
    // Open needs a chosen copy with no problem; Keep and Discard need only a chosen row.
    open_->setEnabled(entry >= 0 && entries_[static_cast<std::size_t>(entry)].Problem.isEmpty());
    keep_->setEnabled(entry >= 0);
    discard_->setEnabled(entry >= 0);
}

void TRecoverWorkForm::DropChosenRow() {
    // takeItem hands the row over to the caller, so it is deleted here.
    delete list_->takeItem(list_->currentRow());
    if (list_->count() == 0)
        accept();
    else
        LbCopiesChange();
}

void TRecoverWorkForm::BtOpenClick() {
    const int entry = ChosenEntry();
    // Repeats the checks of LbCopiesChange, so this slot itself never opens a copy with a problem.
    if (entry < 0 || !open_->isEnabled())
        return;
    // One scenario is open at a time: the others stay for the next start.
    if (OpenRequested && OpenRequested(entry))
        accept();
}

void TRecoverWorkForm::BtKeepClick() {
    // Keeping only removes the row; no callback runs, and the copy stays for the next start.
    if (ChosenEntry() >= 0)
        DropChosenRow();
}

void TRecoverWorkForm::BtDiscardClick() {
    const int entry = ChosenEntry();
    if (entry < 0)
        return;
    // The entry goes through the callback first; the row then leaves whether or not a callback is
    // set.
    if (DiscardRequested)
        DiscardRequested(entry);
    DropChosenRow();
}

} // namespace tarnwick
