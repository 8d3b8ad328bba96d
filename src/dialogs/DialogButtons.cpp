/*
 * Builds the button rows of the dialogs. Each helper creates a QDialogButtonBox owned by the
 * dialog, adds labelled buttons with roles and connects those roles to accept, reject or the help
 * window. AddHelpButton is shared by the OK/Cancel and field variants and also makes a parented
 * dialog window-modal. CloseHelpButtons adds its Help button itself, so modality stays as it is.
 * WindowFocusChange sorts out focus events for the number-field checks.
 */
#include "dialogs/DialogButtons.h"

#include "dialogs/HelpBrowser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QPushButton>

namespace tarnwick {

void AddHelpButton(QDialogButtonBox* buttons, const char* helpTopic) {
    // Modal for the main window only: the guide beside it stays usable while the dialog is open.
    if (auto* dialog = qobject_cast<QDialog*>(buttons->window());
        dialog != nullptr && dialog->parentWidget() != nullptr)
        dialog->setWindowModality(Qt::WindowModal);
    // A HelpRole button emits helpRequested rather than accepted or rejected, so pressing it never
    // closes the dialog.
    buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    // helpTopic is captured as a raw pointer, so it must outlive the button box; the help::
    // constants are string literals.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, buttons,
                     [helpTopic] { THelpForm::ShowTopic(helpTopic); });
}

QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog, const char* helpTopic) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    AddHelpButton(buttons, helpTopic);
    // As the default button, OK is triggered by Enter.
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* FieldDialogButtons(QDialog* dialog, const char* action, QPushButton*& ok,
                                     QPushButton*& actionButton, const char* helpTopic) {
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    actionButton = buttons->addButton(action, QDialogButtonBox::ActionRole);
    AddHelpButton(buttons, helpTopic);
    ok->setDefault(true);
    // buttons() is read after all four buttons are added, so Help and the action button are
    // included.
    for (QAbstractButton* button : buttons->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    // Only rejected is connected; accepting is left to the caller's handler on `ok`.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* CloseHelpButtons(QDialog* dialog, const char* helpTopic) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton("&Close", QDialogButtonBox::RejectRole);
    buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, buttons,
                     [helpTopic] { THelpForm::ShowTopic(helpTopic); });
    return buttons;
}

// Precondition: `event` must be a focus event, since static_cast does not check its type.
bool WindowFocusChange(const QEvent* event) {
    const auto* focus = static_cast<const QFocusEvent*>(event);
    return focus->reason() == Qt::ActiveWindowFocusReason ||
           focus->reason() == Qt::PopupFocusReason;
}

} // namespace tarnwick
