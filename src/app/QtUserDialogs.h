#pragma once

#include "platform/UserDialogs.h"

#include <QString>

#include <string>

class QWidget;

namespace tarnwick {

// "Name (*.ext)|*.ext|All files (*.*)|*.*" as Qt's "Name (*.ext *.EXT);;All files (*)": each
// extension in either case (desktop file choosers match case-sensitively), and an entry for all
// files when the list has none.
QString QtFileFilter(const std::string& filter);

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
