#pragma once

#include <optional>
#include <string>

namespace tarnwick {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

enum class TMsgDlgButtons { mbOK, mbYesNo, mbYesCancel, mbYesNoCancel };

enum class TModalResult { mrNone, mrOk, mrYes, mrNo, mrCancel };

// Everything the core asks of the user goes through this interface: the Qt layer shows real
// dialogs, tests script the answers. A question proceeds only on mrYes.
class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;

    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType kind,
                                    TMsgDlgButtons buttons) = 0;

    // The multi-button question box: buttons separated by '|'. Returns the index of the
    // button chosen, or -1 when the box was closed without one.
    virtual int MyMessage(const std::string& caption, const std::string& text,
                          const std::string& buttons, int cancelIndex, int defaultIndex) = 0;

    virtual std::optional<std::string>
    OpenFileName(const std::string& title, const std::string& filter, const std::string& start) = 0;

    virtual std::optional<std::string>
    SaveFileName(const std::string& title, const std::string& filter, const std::string& start) = 0;
};

// Shows an error box with one OK button.
inline void ShowError(TUserDialogs& dialogs, const std::string& text) {
    dialogs.MessageDlg(text, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

} // namespace tarnwick
