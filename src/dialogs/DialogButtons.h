#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace tarnwick {

// The "&OK" (default), "&Cancel" and "&Help" (no action) buttons of the property dialogs,
// wired to accept and reject.
QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog);

// The buttons of a dialog of number fields: "&OK" (default), "&Cancel", one action button and
// "&Help" (no action). None takes the focus, so "&OK" and the action can check the field the
// user was typing in; the caller connects both. Cancel rejects the dialog.
QDialogButtonBox* FieldDialogButtons(QDialog* dialog, const char* action, QPushButton*& ok,
                                     QPushButton*& actionButton);

} // namespace tarnwick
