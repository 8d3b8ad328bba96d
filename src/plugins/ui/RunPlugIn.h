#pragma once

#include "platform/UserDialogs.h"
#include "plugins/PlugInRun.h"
#include "plugins/TarnwickInterface.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace tarnwick {

class TMapEditor;

// One run of a plug-in: makes and fills the exchange block, starts the program, waits for its
// two messages without blocking the editor's event loop, and takes its changes back. Ends with
// 1 when the changes were taken, 2 when the plug-in closed without saving or the user aborted.
class TRunPlugInForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTakenBack = 1, kAborted = 2;
    static constexpr int kNoAnswerMs = 5000;

    TRunPlugInForm(QWidget* parent, TMapEditor& editor, TUserDialogs& dialogs);
    ~TRunPlugInForm() override;
    void SetPlugInPath(const std::string& path) { path_ = path; }

    QString StatusText() const;
    QPushButton* CloseButton() const { return close_; }
    QWidget* ButtonPanel() const { return buttonPanel_; }
    QLabel* ErrorLabel() const { return errors_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartRun();
    void StartFailed(const QString& status);
    void MessageArrived();
    void ReceiveMessages();
    void PlugInStarted();
    void PlugInClosed(bool saveChanges, bool unitsOffered);
    void TimerTimeout();
    void WatchTimeout();
    void ShowErrorOutput();
    void BtCloseClick();
    void ReleaseBlock();

    TMapEditor& editor_;
    TUserDialogs& dialogs_;
    std::string path_;
    TTarnwickInterface interface_;
    std::span<std::uint8_t> block_;
    std::unique_ptr<TPlugInProcess> process_;
    bool waiting_ = false;
    bool blockOpen_ = false;
    bool started_ = false;
    QLabel* status_;
    QLabel* errors_;
    QWidget* buttonPanel_;
    QPushButton* close_;
    QTimer* timer_;
    QTimer* watch_;
    QSocketNotifier* notifier_ = nullptr;
    QSocketNotifier* pendingNotifier_ = nullptr; // the connection of a message still arriving
};

} // namespace tarnwick
