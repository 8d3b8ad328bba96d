#pragma once

#include "platform/UserDialogs.h"

namespace tarnwick {

// Answers every message with OK, every question with its default and every file question with
// nothing: for benchmarks and command-line tools, which show nothing.
class TSilentDialogs : public TUserDialogs {
public:
    TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons) override {
        return TModalResult::mrOk;
    }
    int MyMessage(const std::string&, const std::string&, const std::string&, int,
                  int defaultIndex) override {
        return defaultIndex;
    }
    std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                            const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                            const std::string&) override {
        return std::nullopt;
    }
};

} // namespace tarnwick
