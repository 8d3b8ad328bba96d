#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace tarnwick {

QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    buttons->addButton("&Help", QDialogButtonBox::HelpRole); // no action
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* FieldDialogButtons(QDialog* dialog, const char* action, QPushButton*& ok,
                                     QPushButton*& actionButton) {
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    actionButton = buttons->addButton(action, QDialogButtonBox::ActionRole);
    buttons->addButton("&Help", QDialogButtonBox::HelpRole); // no action
    ok->setDefault(true);
    for (QAbstractButton* button : buttons->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace tarnwick
