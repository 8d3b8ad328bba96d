/*
 * Turns the core's dialog requests into Qt message boxes and file choosers. Filter strings from
 * the core, made of label|pattern pairs joined by '|', are rewritten by QtFileFilter before they
 * reach QFileDialog. Message text passes through Text so that carriage returns become line breaks.
 * Every dialog gets the widget given to SetParent as its parent; until SetParent is called that
 * parent is null and the dialogs have no owner window.
 */
#include "app/QtUserDialogs.h"

#include "editor/ui/MyMessage.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace tarnwick {

namespace {

// Each '\r' becomes '\n', so "a\rb" shows on two lines.
QString Text(const std::string& text) {
    QString out = QString::fromStdString(text);
    out.replace('\r', '\n');
    return out;
}

} // namespace

// Reads the parts two at a time, label then patterns; a trailing label with no pattern part after
// it is dropped by the i + 1 < size test.
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    bool all = false;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Each pattern is added in lower case and, when that differs, in upper case as well, so
        // "*.pud" yields "*.pud *.PUD"; "*.*" or "*" becomes "*" and records that the list already
        // matches every file.
        for (QString pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            if (pattern == "*.*" || pattern == "*") {
                patterns << "*";
                all = true;
                continue;
            }
            patterns << pattern.toLower();
            if (pattern.toUpper() != pattern.toLower())
                patterns << pattern.toUpper();
        }
        QString label = parts[i];
        // Whatever the label has from its first '(' onward is cut off and replaced by the
        // generated list, so "Scenarios (*.pud)" becomes "Scenarios (*.pud *.PUD)".
        const int open = label.indexOf('(');
        filters << (open >= 0 ? label.left(open).trimmed() : label) + " (" + patterns.join(' ') +
                       ")";
    }
    // The all-files entry is added only when no pair already produced "*".
    if (!all)
        filters << "All files (*)";
    // ";;" is the separator Qt expects between filter entries.
    return filters.join(";;");
}

TModalResult TQtUserDialogs::MessageDlg(const std::string& text, TMsgDlgType kind,
                                        TMsgDlgButtons buttons) {
    QMessageBox box(parent_);
    switch (kind) {
    case TMsgDlgType::mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle("Warning");
        break;
    case TMsgDlgType::mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle("Error");
        break;
    case TMsgDlgType::mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle("Information");
        break;
    case TMsgDlgType::mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle("Confirm");
        break;
    }
    box.setText(Text(text));
    switch (buttons) {
    case TMsgDlgButtons::mbOK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgDlgButtons::mbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMsgDlgButtons::mbYesCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        break;
    case TMsgDlgButtons::mbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Any result other than Ok, Yes or No maps to mrCancel, including Cancel and closing the box.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return TModalResult::mrOk;
    case QMessageBox::Yes:
        return TModalResult::mrYes;
    case QMessageBox::No:
        return TModalResult::mrNo;
    default:
        return TModalResult::mrCancel;
    }
}

// The answer is whatever the form's Result() holds after its modal loop ends.
int TQtUserDialogs::MyMessage(const std::string& caption, const std::string& text,
                              const std::string& buttons, int cancelIndex, int defaultIndex) {
    TMyMessageForm box(parent_, QString::fromStdString(caption), Text(text),
                       QString::fromStdString(buttons), cancelIndex, defaultIndex);
    box.exec();
    return box.Result();
}

std::optional<std::string> TQtUserDialogs::OpenFileName(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& start) {
    const QString file =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(title),
                                     QString::fromStdString(start), QtFileFilter(filter));
    // A cancelled chooser returns an empty string, which is reported as no file.
    if (file.isEmpty())
        return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> TQtUserDialogs::SaveFileName(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& start) {
    QFileDialog dialog(parent_, QString::fromStdString(title), QString::fromStdString(start),
                       QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The first pattern's extension is added to a name typed without one, before the
    // overwrite question is asked.
    const QString first = QString::fromStdString(filter).section('|', 1, 1);
    // Only the first pair's pattern is used, and only when it names a concrete extension: "*.pud"
    // gives the suffix "pud", while "*.*" or "*" give none.
    if (first.startsWith("*.") && first != "*.*")
        dialog.setDefaultSuffix(first.mid(2));
    // Both a cancelled dialog and an accepted one with no selection give no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace tarnwick
