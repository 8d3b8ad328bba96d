#pragma once

class QDialog;
class QEvent;
class QDialogButtonBox;
class QPushButton;

namespace tarnwick {

// A "&Help" button that opens the guide at the topic of the dialog it belongs to.
void AddHelpButton(QDialogButtonBox* buttons, const char* helpTopic);

// The "&OK" (default), "&Cancel" and "&Help" buttons of the property dialogs, wired to accept,
// reject and the guide's topic.
QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog, const char* helpTopic);

// The buttons of a dialog of number fields: "&OK" (default), "&Cancel", one action button and
// "&Help" (the guide's topic). None takes the focus, so "&OK" and the action can check the field
// the user was typing in; the caller connects both. Cancel rejects the dialog.
QDialogButtonBox* FieldDialogButtons(QDialog* dialog, const char* action, QPushButton*& ok,
                                     QPushButton*& actionButton, const char* helpTopic);

// The "&Close" and "&Help" buttons of a tool window that stays open beside the map (its
// modality is left as it is).
QDialogButtonBox* CloseHelpButtons(QDialog* dialog, const char* helpTopic);

// A focus event of the window's activation (another program chosen, or back from it), not of
// the user moving within the dialog: number fields are not checked then.
bool WindowFocusChange(const QEvent* event);

} // namespace tarnwick
