/*
 * TDataGridForm shows a TPropertyGrid as rows of fields, with kGridColumns line edits per row, and
 * scrolls sideways over its entries. TUnitPropertiesForm and TUpgradePropertiesForm read their
 * grid from the map and call Build from their constructors with a heading function. The grid holds
 * the values and rules. The form passes typed text in through Enter and reads FieldText, EntryAt
 * and Scroll back after each scroll or reset. A field is validated when the user leaves it by
 * focus-in, by typing elsewhere, by scrolling or by OK. current_ marks the field in use and
 * validating_ blocks re-entry during an error message.
 */
#include "scenario/ui/UnitPropertiesForm.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

constexpr const char* kUnitNote = "For advanced unit properties get War2Unit or UDTAed and "
                                  "configure them in the PlugIn's menu.";
constexpr const char* kUpgradeNote = "For advanced upgrade properties get War2Unit or UDTAed and "
                                     "configure them in the PlugIn's menu.";
// Every heading label and edit has this width, so the columns line up.
constexpr int kHeadingWidth = 96; // room for a two-word name per line

} // namespace

TDataGridForm::TDataGridForm(QWidget* parent, TUserDialogs& dialogs)
    : QDialog(parent), dialogs_(dialogs) {}

void TDataGridForm::Build(TPropertyGrid& grid, THeading heading, const char* title,
                          const char* helpTopic, const char* note) {
    // Only a pointer to the grid is kept, and each subclass passes its own values_, so the grid
    // lives as long as the form.
    grid_ = &grid;
    heading_ = std::move(heading);
    setWindowTitle(title);
    auto* table = new QGridLayout;
    for (int c = 0; c < kGridColumns; ++c) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("LbCol%1").arg(c + 1));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setFixedWidth(kHeadingWidth);
        label->setWordWrap(true);
        table->addWidget(label, 0, c + 1);
        headings_.push_back(label);
    }
    for (int row = 0; row < grid.Rows(); ++row) {
        table->addWidget(new QLabel(grid.Field(row).Label, this), row + 1, 0);
        for (int c = 0; c < kGridColumns; ++c) {
            auto* edit = new QLineEdit(this);
            // Edits are stored row by row, so index k is row k / kGridColumns and column k %
            // kGridColumns. ShowPosition and ValidateField use this mapping.
            const std::size_t k = edits_.size();
            edit->setObjectName(QString("Edit%1").arg(k + 1));
            edit->setFixedWidth(kHeadingWidth);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this, k] { FieldEdited(k); });
            table->addWidget(edit, row + 1, c + 1);
            edits_.push_back(edit);
        }
    }
    // No field counts as current until the user enters one.
    current_ = edits_.size();
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("ScrollBar");
    scroll_->setRange(0, grid.MaxScroll());
    // One page step moves by a whole screen of columns.
    scroll_->setPageStep(kGridColumns);
    // The scroll bar never takes the focus, so the field being typed in is validated in
    // ScrollBarChange, not by a focus change.
    scroll_->setFocusPolicy(Qt::NoFocus);
    connect(scroll_, &QScrollBar::valueChanged, this, &TDataGridForm::ScrollBarChange);
    table->addWidget(scroll_, grid.Rows() + 1, 1, 1, kGridColumns);

    auto* noteLabel = new QLabel(note, this);
    noteLabel->setWordWrap(true);
    useDefault_ = new QCheckBox("&Use Default Data", this);
    useDefault_->setObjectName("CbUseDefaultData");
    connect(useDefault_, &QCheckBox::clicked, this, &TDataGridForm::CbUseDefaultDataClick);

    QDialogButtonBox* buttons = FieldDialogButtons(this, "&Default", ok_, default_, helpTopic);
    connect(ok_, &QPushButton::clicked, this, &TDataGridForm::BtOKClick);
    connect(default_, &QPushButton::clicked, this, &TDataGridForm::BtDefaultClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(table);
    layout->addWidget(noteLabel);
    layout->addWidget(useDefault_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    useDefault_->setChecked(grid.UseDefault());
    ShowPosition(0);
}

void TDataGridForm::ShowPosition(int position) {
    // EntryAt and FieldText are read after the grid has taken the new scroll position. A column
    // with no entry gives a negative index and an empty heading.
    grid_->SetScroll(position);
    for (int c = 0; c < kGridColumns; ++c) {
        const int entry = grid_->EntryAt(c);
        headings_[static_cast<std::size_t>(c)]->setText(
            entry < 0 ? QString() : QString::fromStdString(heading_(entry)));
    }
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        const int row = static_cast<int>(k) / kGridColumns,
                  column = static_cast<int>(k) % kGridColumns;
        edits_[k]->setText(QString::fromStdString(grid_->FieldText(row, column)));
    }
    // The grid's scroll may differ from the requested position. The bar is moved with its signals
    // blocked, so ScrollBarChange does not run again.
    if (scroll_->value() != grid_->Scroll()) {
        const QSignalBlocker quiet(scroll_);
        scroll_->setValue(grid_->Scroll());
    }
}

bool TDataGridForm::ValidateField(std::size_t k) {
    const int row = static_cast<int>(k) / kGridColumns, column = static_cast<int>(k) % kGridColumns;
    // Enter both checks and stores the text. On success, Text is what the field should now show.
    const TFieldEntry entry = grid_->Enter(row, column, edits_[k]->text().toStdString());
    if (!entry.Valid) {
        validating_ = true;
        dialogs_.MessageDlg(entry.Error, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        edits_[k]->setFocus();
        // The failing field stays current, so the next check targets it again.
        current_ = k;
        validating_ = false;
        return false;
    }
    edits_[k]->setText(QString::fromStdString(entry.Text));
    return true;
}

// Typing in another field leaves the one before, even when no focus change told us. An edit
// takes effect only without the game's default data, so it unticks "Use Default Data".
void TDataGridForm::FieldEdited(std::size_t k) {
    // validating_ stops a second check while an error message has the focus.
    if (current_ != k && current_ < edits_.size() && !validating_)
        ValidateField(current_);
    current_ = k;
    if (useDefault_->isChecked()) {
        useDefault_->setChecked(false);
        grid_->SetUseDefault(false);
    }
}

bool TDataGridForm::ValidateCurrentField() {
    return current_ >= edits_.size() || ValidateField(current_);
}

bool TDataGridForm::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        if (watched != edits_[k])
            continue;
        // A field is checked when the user moves on to another one (or presses OK or scrolls),
        // never when the dialog is cancelled or another program is chosen.
        if (event->type() == QEvent::FocusIn && !WindowFocusChange(event)) {
            if (!validating_ && current_ < edits_.size() && current_ != k &&
                !ValidateField(current_))
                return false; // the focus went back to the wrong field
            // The field that gains focus becomes the one to check when the user leaves it.
            current_ = k;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The field being typed in belongs to the columns shown before the scroll.
void TDataGridForm::ScrollBarChange(int position) {
    // The bar is put back to the grid's position with its signals blocked, so the invalid field's
    // columns stay on screen without re-entering this slot.
    if (!ValidateCurrentField()) {
        const QSignalBlocker quiet(scroll_);
        scroll_->setValue(grid_->Scroll());
        return;
    }
    ShowPosition(position);
}

void TDataGridForm::CbUseDefaultDataClick() {
    grid_->SetUseDefault(useDefault_->isChecked());
}

void TDataGridForm::BtDefaultClick() {
    grid_->ResetToDefault();
    // After a reset, the view returns to the first columns.
    ShowPosition(0);
}

void TDataGridForm::BtOKClick() {
    // OK closes only when the field in use is valid or no field is current.
    if (ValidateCurrentField())
        accept();
}

// ---- the two windows ----

TUnitPropertiesForm::TUnitPropertiesForm(QWidget* parent, TUserDialogs& dialogs,
                                         const TMapData& map)
    : TDataGridForm(parent, dialogs), values_(TUnitProperties::Read(map)) {
    // The heading function holds the map by reference and is called on each scroll, so the map has
    // to outlive the dialog.
    Build(
        values_, [&map](int type) { return TUnitProperties::Heading(map, type); },
        "Unit Properties", help::kUnitProperties, kUnitNote);
}

TUpgradePropertiesForm::TUpgradePropertiesForm(QWidget* parent, TUserDialogs& dialogs,
                                               const TMapData& map)
    : TDataGridForm(parent, dialogs), values_(TUpgradeProperties::Read(map)) {
    Build(
        values_, [&map](int upgrade) { return TUpgradeProperties::Heading(map, upgrade); },
        "Upgrade Properties", help::kUpgradeProperties, kUpgradeNote);
}

} // namespace tarnwick
