#pragma once

class QDialog;
class QDialogButtonBox;

namespace tarnwick {

// The "&OK" (default), "&Cancel" and "&Help" (no action) buttons of the property dialogs,
// wired to accept and reject.
QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog);

} // namespace tarnwick
