/*
 * Builds the Test Map options dialog, seeding two line edits from the given settings. A Browse
 * button fills the folder field from a directory picker. A Test button hands the current trimmed
 * values to the callback passed in, without closing the dialog. Test is enabled only while the
 * command field has non-blank text, and the constructor runs that check once so the starting state
 * matches the seeded command.
 */
#include "dialogs/TestMapOptions.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TTestMapForm::TTestMapForm(QWidget* parent, const TTestMapSettings& settings, TTest test)
    : QDialog(parent), run_(std::move(test)) {
    setWindowTitle("Test Map");
    setObjectName("TestMapForm");
    command_ = new QLineEdit(QString::fromStdString(settings.Command), this);
    command_->setObjectName("EdCommand");
    command_->setMinimumWidth(420);
    command_->setPlaceholderText("dosbox -c \"mount c %d\" -c \"c:\" -c \"war2\"");
    folder_ = new QLineEdit(QString::fromStdString(settings.Folder), this);
    folder_->setObjectName("EdFolder");
    // An empty folder field shows the default folder as its placeholder, but Settings() still
    // returns the empty string for it.
    folder_->setPlaceholderText(QString::fromStdString(DefaultTestMapFolder().string()));
    auto* browse = new QPushButton("&Browse...", this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow("&Command:", command_);
    auto* folderLabel = new QLabel("&Folder:", this);
    folderLabel->setBuddy(folder_);
    form->addRow(folderLabel, folderRow);
    auto* hint = new QLabel("%f is the test copy of the map, %d the WarCraft II directory. The "
                            "copy is called TESTMAP.PUD; an empty folder is one of your own.",
                            this);
    hint->setWordWrap(true);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kTestMap);
    // The Test button joins the standard box with ActionRole, so clicking it runs the callback but
    // neither accepts nor rejects the dialog.
    test_ = buttons->addButton("&Test", QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &TTestMapForm::BtBrowseClick);
    connect(test_, &QPushButton::clicked, this, &TTestMapForm::BtTestClick);
    connect(command_, &QLineEdit::textChanged, this, &TTestMapForm::EdCommandChange);
    // Called by hand because textChanged fires only on later edits; without it, a dialog opened
    // with an empty command would start with Test enabled.
    EdCommandChange();
}

TTestMapSettings TTestMapForm::Settings() const {
    // Both fields are trimmed, so a command of only spaces comes back empty; the same trim decides
    // whether Test is enabled.
    return {command_->text().trimmed().toStdString(), folder_->text().trimmed().toStdString()};
}

void TTestMapForm::BtBrowseClick() {
    // The picker starts at the folder field's current text; a cancelled picker returns an empty
    // string, which leaves the field as it was.
    const QString chosen =
        QFileDialog::getExistingDirectory(this, "Folder of the test copy", folder_->text());
    if (!chosen.isEmpty())
        folder_->setText(chosen);
}

void TTestMapForm::BtTestClick() {
    // With no callback, Test does nothing; the settings passed are the live field values, not
    // anything saved.
    if (run_)
        run_(Settings());
}

void TTestMapForm::EdCommandChange() {
    test_->setEnabled(!command_->text().trimmed().isEmpty());
}

} // namespace tarnwick
