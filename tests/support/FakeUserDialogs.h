/*
 * Stands in for TUserDialogs in the tests. Each message box call is appended to `messages` before
 * it is answered, and each answer is popped from the front of a queue the test fills beforehand,
 * one queue per kind of call. When a queue is empty a default applies: mrOk for a box with exactly
 * mbOK and mrYes for any other set, the default index for MyMessage, and no file for either
 * chooser. Tests read `messages` or Texts() afterwards, and onMessage lets them act while a box is
 * up.
 */
#pragma once

#include "platform/UserDialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::testing {

// Records every message the core shows and answers with scripted results (OK, or the first
// button of the set, when nothing is scripted).
class TFakeUserDialogs : public TUserDialogs {
public:
    struct TMessage {
        std::string text;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
    };

    std::vector<TMessage> messages;
    std::deque<TModalResult> answers;
    std::deque<int> myMessageAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<std::string> fileTitles;               // the titles of the file choosers shown
    std::vector<std::string> fileStarts;               // and where each started
    int lastCancelIndex = -1, lastDefaultIndex = -1;   // of the last multi-button box
    std::function<void(const std::string&)> onMessage; // called while a message is shown

    TModalResult MessageDlg(const std::string& text, TMsgDlgType kind,
                            TMsgDlgButtons buttons) override {
        messages.push_back({text, kind, buttons});
        if (onMessage)
            onMessage(text);
        if (!answers.empty()) {
            TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        }
        // Only the exact mbOK set gives mrOk, so a Yes/No or Yes/No/Cancel box with nothing queued
        // is answered Yes.
        return buttons == TMsgDlgButtons::mbOK ? TModalResult::mrOk : TModalResult::mrYes;
    }

    int MyMessage(const std::string& caption, const std::string& text, const std::string& buttons,
                  int cancelIndex, int defaultIndex) override {
        // The caption, text and button list are folded into one line, for example "Caption: Text
        // [A,B]", so Texts() covers both kinds of box.
        messages.push_back({caption + ": " + text + " [" + buttons + "]",
                            TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbOK});
        lastCancelIndex = cancelIndex;
        lastDefaultIndex = defaultIndex;
        // A queued answer wins over defaultIndex, and cancelIndex is only recorded, never
        // returned.
        if (!myMessageAnswers.empty()) {
            int answer = myMessageAnswers.front();
            myMessageAnswers.pop_front();
            return answer;
        }
        return defaultIndex;
    }

    std::optional<std::string> OpenFileName(const std::string& title, const std::string&,
                                            const std::string& start) override {
        fileTitles.push_back(title);
        fileStarts.push_back(start);
        return NextFile();
    }
    std::optional<std::string> SaveFileName(const std::string& title, const std::string&,
                                            const std::string& start) override {
        fileTitles.push_back(title);
        fileStarts.push_back(start);
        return NextFile();
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TMessage& m : messages)
            texts.push_back(m.text);
        return texts;
    }

private:
    // Both choosers draw from this one queue, so open and save answers must be queued in the order
    // the dialogs appear.
    std::optional<std::string> NextFile() {
        if (fileAnswers.empty())
            return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

} // namespace tarnwick::testing
