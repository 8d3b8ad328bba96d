#pragma once

#include "platform/UserDialogs.h"

class QWidget;

namespace tarnwick {

// Real message boxes and file choosers for the core's questions.
class TQtUserDialogs : public TUserDialogs {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }

    TModalResult MessageDlg(const std::string& text, TMsgDlgType kind,
                            TMsgDlgButtons buttons) override;
    int MyMessage(const std::string& caption, const std::string& text, const std::string& buttons,
                  int cancelIndex, int defaultIndex) override;
    std::optional<std::string> OpenFileName(const std::string& title, const std::string& filter,
                                            const std::string& start) override;
    std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                            const std::string& start) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace tarnwick
