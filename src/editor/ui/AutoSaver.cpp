/*
 * Keeps a recovery copy of the scenario and answers ending signals. A 250 ms timer checks whether
 * a copy is due, and an application-wide event filter restarts a quiet clock on each input event.
 * SIGTERM and SIGHUP go through a self-pipe: the handler writes a byte, and a socket notifier on
 * the read end calls SignalArrived on the Qt thread, which writes the copy and asks the program to
 * end. All savers share one pipe and one set of handlers; the savers stack lets only the newest
 * one answer, and the last one to go restores the previous handlers.
 */
#include "editor/ui/AutoSaver.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <exception>
#include <vector>

namespace tarnwick {

namespace {

// Checks run four times a second, so a quiet moment after the interval is found soon.
constexpr int kTickMs = 250;
constexpr int kQuietBeforeCopyMs = 700; // no mouse or key for this long
constexpr std::array<int, 2> kEndingSignals = {SIGTERM, SIGHUP};

// The signal handler only writes a byte into a pipe (made once, kept for the process); the
// editor's thread reads it. The newest saver alive answers; with none, the signals have their
// default effect again.
int signalPipe[2] = {-1, -1};
// Filled by the first saver's sigaction calls and put back by the last saver.
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
// Ordered by creation; back() is the newest saver, the only one whose notifier is enabled.
std::vector<TAutoSaver*> savers;

extern "C" void NoteEndingSignal(int) {
    const char byte = 1;
    // Only write() is called, and the pipe is non-blocking, so a full pipe drops the byte instead
    // of stopping the handler; the result is ignored.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// With an interval of 0, neither the timer nor the filter is installed, but the signal handlers
// still are.
TAutoSaver::TAutoSaver(QObject* parent, THooks hooks, int intervalSeconds)
    : QObject(parent), hooks_(std::move(hooks)), intervalMs_(intervalSeconds * 1000),
      writer_(RecoveryDirectory(), static_cast<long>(::getpid())) {
    // Both clocks start here, so the first copy waits one full interval.
    sinceInput_.start();
    sinceCopy_.start();
    if (intervalMs_ > 0) {
        connect(&timer_, &QTimer::timeout, this, &TAutoSaver::Tick);
        timer_.start(kTickMs);
        qApp->installEventFilter(this);
    }
    InstallSignalHandlers();
}

TAutoSaver::~TAutoSaver() {
    RestoreSignalHandlers();
    writer_.Finish();
}

void TAutoSaver::InstallSignalHandlers() {
    // The pipe is made once per process. If it fails, signalNotifier_ stays null, and
    // RestoreSignalHandlers then does nothing.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no pipe: the default handling stays
    // The previous newest stops reading so that a signal is answered once.
    if (!savers.empty())
        savers.back()->signalNotifier_->setEnabled(false);
    savers.push_back(this);
    signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(signalNotifier_, &QSocketNotifier::activated, this, &TAutoSaver::SignalArrived);
    // Only the first saver installs handlers; a later one would overwrite previousActions with
    // this file's own handler.
    if (savers.size() > 1)
        return;
    struct sigaction action {};
    action.sa_handler = NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
}

void TAutoSaver::RestoreSignalHandlers() {
    if (signalNotifier_ == nullptr)
        return;
    // Checked before the erase, while back() still tells whether this saver was the newest.
    const bool newest = savers.back() == this;
    savers.erase(std::find(savers.begin(), savers.end(), this));
    delete signalNotifier_;
    signalNotifier_ = nullptr;
    if (!savers.empty()) {
        // Removing the newest passes answering to the one before it; removing an older one changes
        // nothing.
        if (newest)
            savers.back()->signalNotifier_->setEnabled(true);
        return;
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

void TAutoSaver::SignalArrived() {
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so signals that came together give one write.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    WriteNow();
    if (hooks_.EndRequested)
        hooks_.EndRequested();
}

bool TAutoSaver::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event->type()))
        sinceInput_.restart();
    return QObject::eventFilter(watched, event);
}

void TAutoSaver::Tick() {
    // Any error from the writer's Finish is reported on each tick before anything else is done.
    if (const std::string error = writer_.Finish(); !error.empty() && hooks_.Problem)
        hooks_.Problem(error);
    if (!hooks_.Modified()) {
        // The scenario is back at its saved state, so the copy on disk no longer belongs to it.
        if (copied_)
            Forget(); // undone back to the saved state
        return;
    }
    const std::uint64_t changes = hooks_.Changes();
    // A copy is skipped when it already holds this change count, when the interval since the last
    // copy or Forget has not passed, when input came within 700 ms, or while a mouse button is
    // held.
    if ((copied_ && changes == copiedChanges_) || sinceCopy_.elapsed() < intervalMs_ ||
        sinceInput_.elapsed() < kQuietBeforeCopyMs ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    try {
        writer_.Write(hooks_.PudBytes(), hooks_.FileName());
    } catch (const std::exception&) {
        // copied_ and sinceCopy_ stay as they were, so the next tick tries again.
        return; // no map to copy; tried again next time
    }
    copied_ = true;
    copiedChanges_ = changes;
    sinceCopy_.restart();
}

void TAutoSaver::Forget() {
    writer_.Remove();
    copied_ = false;
    // Restarting the clock makes the next copy wait a full interval after the copy is dropped.
    sinceCopy_.restart();
}

void TAutoSaver::WriteNow() {
    if (!hooks_.Modified())
        return;
    try {
        writer_.WriteNow(hooks_.PudBytes(), hooks_.FileName());
        // The state is recorded only after a successful write.
        copied_ = true;
        copiedChanges_ = hooks_.Changes();
    } catch (const std::exception&) {
        // The last copy written stays.
    }
}

} // namespace tarnwick
