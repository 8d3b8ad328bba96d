#pragma once

#include "editor/Recovery.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace tarnwick {

// Keeps the recovery copy of the open scenario: written after each interval with changes, when
// the user has not touched the mouse or keyboard for a moment and no button is held (never in
// the middle of a stroke); removed when the scenario no longer needs it. SIGTERM and SIGHUP
// write it at once and ask the program to end.
class TAutoSaver : public QObject {
    Q_OBJECT
public:
    struct THooks {
        std::function<bool()> Modified;
        std::function<std::uint64_t()> Changes;
        std::function<std::vector<std::uint8_t>()> PudBytes;
        std::function<std::string()> FileName;
        std::function<void()> EndRequested;              // after SIGTERM or SIGHUP
        std::function<void(const std::string&)> Problem; // a copy could not be written
    };
    // An interval of 0 writes no copies (the signals still end the program cleanly).
    TAutoSaver(QObject* parent, THooks hooks, int intervalSeconds);
    ~TAutoSaver() override;

    TRecoveryWriter& Writer() { return writer_; }
    // The scenario was saved, replaced, or its changes were let go: its copy goes.
    void Forget();
    // Writes the copy at once when the scenario is modified (the program is about to end).
    void WriteNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void SignalArrived();
    void InstallSignalHandlers();
    void RestoreSignalHandlers();

    THooks hooks_;
    int intervalMs_;
    TRecoveryWriter writer_;
    QTimer timer_;
    QElapsedTimer sinceInput_, sinceCopy_;
    std::uint64_t copiedChanges_ = 0;
    bool copied_ = false; // the copy on disk is this scenario's
    QSocketNotifier* signalNotifier_ = nullptr;
};

} // namespace tarnwick
