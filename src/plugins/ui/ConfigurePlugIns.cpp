/*
 * Edits the plug-in list through a TPlugInConfiguration built from the manager. The list widget
 * shows its names and the four fields show the current entry; every move away from an entry
 * (another row, New, Close) first commits the fields back. Fill rebuilds the list and picks a row,
 * ListBoxSelect commits and switches entries, and ShowCurrent copies the chosen entry into the
 * fields. filling_ keeps row changes made by the code from committing, and editingRow_ lets a
 * rejected commit or a rename find the right line again.
 */
#include "plugins/ui/ConfigurePlugIns.h"

#include "plugins/PlugInRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TConfigurePlugInsForm::TConfigurePlugInsForm(QWidget* parent, TPlugInManager& plugIns,
                                             TUserDialogs& dialogs)
    : QDialog(parent), config_(plugIns), dialogs_(dialogs) {
    setWindowTitle("Configure PlugIn's");
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox");
    auto field = [this](const char* objectName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        return edit;
    };
    name_ = field("EdName");
    author_ = field("EdAuthor");
    note_ = field("EdNote");
    path_ = field("EdPath");
    browse_ = new QPushButton("...", this);
    browse_->setObjectName("BtBrowse");
    browse_->setFixedWidth(28);
    new_ = new QPushButton("&New", this);
    delete_ = new QPushButton("&Delete", this);
    close_ = new QPushButton("&Close", this);
    auto* fields = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Name", name_}, {"Author", author_}, {"Note", note_}, {"Path", path_}};
    for (int row = 0; row < 4; ++row) {
        fields->addWidget(new QLabel(rows[row].first, this), row, 0);
        fields->addWidget(rows[row].second, row, 1);
    }
    fields->addWidget(browse_, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 2);
    layout->addLayout(right, 3);
    resize(433, 189);
    connect(list_, &QListWidget::currentRowChanged, this, &TConfigurePlugInsForm::ListBoxSelect);
    connect(new_, &QPushButton::clicked, this, &TConfigurePlugInsForm::BtNewClick);
    connect(delete_, &QPushButton::clicked, this, &TConfigurePlugInsForm::BtDeleteClick);
    connect(browse_, &QPushButton::clicked, this, &TConfigurePlugInsForm::BtBrowseClick);
    // textEdited, unlike textChanged, fires only for the user's typing, so the setText calls in
    // ShowCurrent do not rename the line.
    connect(name_, &QLineEdit::textEdited, this, &TConfigurePlugInsForm::EdNameChange);
    connect(close_, &QPushButton::clicked, this, &TConfigurePlugInsForm::BtCloseClick);
}

QLineEdit* TConfigurePlugInsForm::Field(int index) const {
    const std::array<QLineEdit*, 4> fields = {name_, author_, note_, path_};
    return fields[static_cast<std::size_t>(index)];
}

void TConfigurePlugInsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Clears the current entry before Fill(0) picks the first line, so each showing starts from
    // the top of the list.
    config_.Select("");
    Fill(0);
}

bool TConfigurePlugInsForm::Commit() {
    // The configuration checks the four texts and answers with an error text, empty when it
    // accepted them; the error is shown here, and false tells the caller not to move on.
    const std::string error =
        config_.Commit({name_->text().toStdString(), author_->text().toStdString(),
                        note_->text().toStdString(), path_->text().toStdString()});
    if (error.empty())
        return true;
    ShowError(dialogs_, error);
    return false;
}

// Refills the list (the current entry's line may have been renamed) and selects a row.
void TConfigurePlugInsForm::Fill(int selectRow) {
    // Row changes while the list is rebuilt must not commit or switch entries, so ListBoxSelect
    // sees filling_ and returns.
    filling_ = true;
    list_->clear();
    for (const std::string& name : config_.Names())
        list_->addItem(QString::fromStdString(name));
    filling_ = false;
    if (list_->count() == 0) {
        config_.Select("");
        ShowCurrent();
        return;
    }
    // Clamped to the list: Fill(5) with three names selects row 2, and deleting the last line
    // moves the selection one line up.
    selectRow = std::clamp(selectRow, 0, list_->count() - 1);
    // setCurrentRow on the row that is already current emits no signal, so ListBoxSelect is called
    // directly to show the entry.
    if (list_->currentRow() == selectRow)
        ListBoxSelect();
    else
        list_->setCurrentRow(selectRow);
}

void TConfigurePlugInsForm::ListBoxSelect() {
    if (filling_)
        return;
    const std::string before = config_.Current();
    if (!Commit()) {
        // Back to the entry being edited, with the user's text still in the fields.
        filling_ = true;
        list_->setCurrentRow(editingRow_);
        filling_ = false;
        return;
    }
    // A rename shows at editingRow_, the line the fields came from, not at the newly clicked row.
    if (config_.Current() != before && list_->item(editingRow_) != nullptr)
        list_->item(editingRow_)->setText(QString::fromStdString(config_.Current()));
    const QListWidgetItem* selected = list_->currentItem();
    // Entries are found by the text of their line, so that text must match the name in the
    // configuration.
    config_.Select(selected != nullptr ? selected->text().toStdString() : "");
    editingRow_ = list_->currentRow();
    ShowCurrent();
}

// The entry's line shows the name as the user types it.
void TConfigurePlugInsForm::EdNameChange(const QString& text) {
    if (QListWidgetItem* line = list_->item(editingRow_))
        line->setText(text);
}

void TConfigurePlugInsForm::ShowCurrent() {
    const std::string& current = config_.Current();
    const TPlugInFields fields = config_.FieldsOf(current);
    name_->setText(QString::fromStdString(fields.Name));
    author_->setText(QString::fromStdString(fields.Author));
    note_->setText(QString::fromStdString(fields.Note));
    path_->setText(QString::fromStdString(fields.Path));
    const bool any = !current.empty();
    const bool fixed = config_.IsPredefined(current);
    for (QLineEdit* edit : {name_, author_, note_}) {
        edit->setEnabled(any);
        // Predefined entries keep name, author and note read-only in tooltip colours, but their
        // path stays editable and Browse stays on; only Delete is refused.
        edit->setReadOnly(fixed);
        QPalette colours = palette();
        if (fixed) {
            colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
            colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
        }
        edit->setPalette(colours);
    }
    path_->setEnabled(any);
    browse_->setEnabled(any);
    delete_->setEnabled(any && !fixed);
}

void TConfigurePlugInsForm::BtNewClick() {
    if (!Commit())
        return;
    config_.AddNew();
    Fill(static_cast<int>(config_.Names().size()) - 1);
}

void TConfigurePlugInsForm::BtDeleteClick() {
    if (config_.Current().empty() || config_.IsPredefined(config_.Current()))
        return;
    // Fill(row) then selects the line that took the deleted one's place, or the new last line.
    const int row = list_->currentRow();
    config_.DeleteCurrent();
    Fill(row);
}

void TConfigurePlugInsForm::BtBrowseClick() {
    if (const auto file = dialogs_.OpenFileName("Locate the PlugIn", kPlugInProgramFilter,
                                                path_->text().toStdString()))
        path_->setText(QString::fromStdString(*file));
}

void TConfigurePlugInsForm::BtCloseClick() {
    // The dialog ends Accepted even when Commit refused the fields; the error box has been shown
    // by then.
    Commit();
    done(QDialog::Accepted);
}

} // namespace tarnwick
