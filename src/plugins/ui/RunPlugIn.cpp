/*
 * Runs one plug-in from a dialog without blocking the event loop. On first showing, StartRun is
 * posted: it opens and fills the exchange block for the editor's map, watches the host socket,
 * starts the program and limits messages to it. Socket notifiers feed ReceiveMessages, which
 * routes the start message to PlugInStarted and the close message to PlugInClosed. timer_ warns or
 * offers Close when the plug-in is slow, and watch_ polls for a program that ends without handing
 * back. waiting_ is true from the start of a run until an end path clears it, and every end path
 * goes through ReleaseBlock.
 */
#include "plugins/ui/RunPlugIn.h"

#include "editor/MapEditor.h"
#include "plugins/PlugInBlock.h"
#include "scenario/MapData.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnwick {

namespace {
constexpr const char* kCannotLoad = "Cannot load PlugIn. Please go to Configure in the PlugIn menu "
                                    "and see if the PlugIn path is correctly set.";
constexpr const char* kNoResponse = "The PlugIn does not respond. You may continue waiting or hit "
                                    "the Close button to abort.";
constexpr int kWatchMs = 100;
constexpr int kErrorLines = 6;
constexpr const char* kBlockResized =
    "The PlugIn changed the size of the exchange block. Its changes were not taken.";
} // namespace

// CustomizeWindowHint with only a title hint leaves the window without a close button, so Close on
// the panel is the way out.
TRunPlugInForm::TRunPlugInForm(QWidget* parent, TMapEditor& editor, TUserDialogs& dialogs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), editor_(editor),
      dialogs_(dialogs) {
    auto* caption = new QLabel("Status:", this);
    status_ = new QLabel(this);
    status_->setObjectName("LbStatus");
    status_->setWordWrap(true);
    errors_ = new QLabel(this);
    errors_->setObjectName("LbErrors");
    errors_->setWordWrap(true);
    errors_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errors_->hide();
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName("ButtonPanel");
    close_ = new QPushButton("Close", buttonPanel_);
    close_->setObjectName("BtClose");
    close_->setDefault(true);
    auto* row = new QHBoxLayout(buttonPanel_);
    row->addStretch();
    row->addWidget(close_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(status_, 1);
    layout->addWidget(errors_);
    layout->addWidget(buttonPanel_);
    layout->setSizeConstraint(QLayout::SetMinimumSize); // room for Close when it shows
    setMinimumSize(245, 86);
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer");
    timer_->setSingleShot(true);
    timer_->setInterval(kNoAnswerMs);
    watch_ = new QTimer(this);
    watch_->setInterval(kWatchMs);
    connect(close_, &QPushButton::clicked, this, &TRunPlugInForm::BtCloseClick);
    connect(timer_, &QTimer::timeout, this, &TRunPlugInForm::TimerTimeout);
    connect(watch_, &QTimer::timeout, this, &TRunPlugInForm::WatchTimeout);
}

TRunPlugInForm::~TRunPlugInForm() {
    ReleaseBlock();
}

QString TRunPlugInForm::StatusText() const {
    return status_->text();
}

void TRunPlugInForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Posting StartRun with zero delay lets the dialog paint before the block is made. A later
    // showing after a run that got a process or an open block starts nothing.
    if (!process_ && !blockOpen_)
        QTimer::singleShot(0, this, &TRunPlugInForm::StartRun);
}

void TRunPlugInForm::StartRun() {
    timer_->stop();
    buttonPanel_->hide();
    waiting_ = blockOpen_ = started_ = false;
    setWindowTitle(QString::fromStdString("PlugIn " + PlugInFileName(path_)));
    try {
        const TMapData& map = editor_.Map();
        // blockOpen_ is set as soon as the block exists, so ReleaseBlock still closes it when
        // FillPlugInBlock throws.
        block_ = interface_.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(map)));
        blockOpen_ = true;
        FillPlugInBlock(block_, map, interface_.Endpoint());
        notifier_ = new QSocketNotifier(interface_.MessageSocket(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TRunPlugInForm::MessageArrived);
    } catch (const std::exception& error) {
        StartFailed(QString("Error: ") + error.what());
        return;
    }
    waiting_ = true;
    status_->setText("Plugin loading - waiting for response");
    timer_->start();
    process_ = std::make_unique<TPlugInProcess>();
    // A false Start leaves process_ set, so showEvent will not begin another run.
    if (!process_->Start(path_, interface_.Name())) {
        timer_->stop(); // no "does not respond" behind the error box
        ShowError(dialogs_, kCannotLoad);
        StartFailed("Error: Cannot load PlugIn.");
        return;
    }
    interface_.AcceptOnlyFrom(process_->Pid());
    watch_->start();
}

void TRunPlugInForm::StartFailed(const QString& status) {
    timer_->stop();
    status_->setText(status);
    waiting_ = false;
    ReleaseBlock();
    buttonPanel_->show();
}

void TRunPlugInForm::MessageArrived() {
    ReceiveMessages();
    // A message still arriving: its connection is watched too, so it is read when it is whole.
    const int pending = interface_.PendingSocket();
    // A new notifier is made only when the pending connection changed; a connection that is
    // already watched keeps its notifier.
    if (pending >= 0 && (pendingNotifier_ == nullptr || pendingNotifier_->socket() != pending)) {
        if (pendingNotifier_ != nullptr) {
            pendingNotifier_->setEnabled(false);
            pendingNotifier_->deleteLater(); // may be the notifier that called
        }
        pendingNotifier_ = new QSocketNotifier(pending, QSocketNotifier::Read, this);
        connect(pendingNotifier_, &QSocketNotifier::activated, this,
                &TRunPlugInForm::MessageArrived);
    } else if (pending < 0 && pendingNotifier_ != nullptr) {
        pendingNotifier_->setEnabled(false);
        pendingNotifier_->deleteLater();
        pendingNotifier_ = nullptr;
    }
}

void TRunPlugInForm::ReceiveMessages() {
    // Drains every waiting message, since one notifier signal may stand for several.
    while (const auto message = interface_.ReceiveMessage()) {
        if (!waiting_) {
            interface_.Acknowledge(); // after an abort, or from a stray plug-in
            continue;
        }
        if (message->Message == WM_PLUGINSTARTED) {
            PlugInStarted();
            interface_.Acknowledge();
        } else if (message->Message == WM_PLUGINCLOSED) {
            // PlugInClosed sends the acknowledgement itself, with the real taken result, and ends
            // the dialog, so the loop stops here.
            PlugInClosed(message->WParam != 0, (message->LParam & kPlugInOffersUnits) != 0);
            return;
        } else {
            interface_.Acknowledge();
        }
    }
}

void TRunPlugInForm::PlugInStarted() {
    buttonPanel_->hide();
    started_ = true;
    status_->setText("Plugin started");
    // Restarted so that, kNoAnswerMs after the start message, TimerTimeout offers Close instead of
    // warning.
    timer_->start(); // a plug-in that never hands back can still be closed
}

void TRunPlugInForm::PlugInClosed(bool saveChanges, bool unitsOffered) {
    waiting_ = false;
    timer_->stop();
    watch_->stop();
    status_->setText("Plugin closed");
    bool taken = false;
    if (saveChanges) {
        raise();
        activateWindow();
        // The host's copy is read before Acknowledge, while the plug-in still waits in
        // CloseFromPlugIn; a size mismatch gives none and nothing is taken.
        if (const auto copy = interface_.ReadBlock())
            taken = TakeBackPlugInCommand(editor_, *copy, dialogs_, unitsOffered);
        else
            ShowError(dialogs_, kBlockResized);
    }
    interface_.Acknowledge(taken);
    process_->Release(); // it handed back: it may go on with its own work
    ReleaseBlock();
    // Example: saveChanges true but a resized block gives taken false, so the result is kAborted
    // (2).
    done(saveChanges && taken ? kTakenBack : kAborted);
}

void TRunPlugInForm::TimerTimeout() {
    timer_->stop();
    // After the start message, the timeout only offers Close; before it, the user is warned that
    // the plug-in does not respond and may keep waiting.
    if (started_) {
        if (waiting_)
            buttonPanel_->show(); // Close ends it; the scenario stays as it was
        return;
    }
    raise();
    activateWindow();
    dialogs_.MessageDlg(kNoResponse, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    if (waiting_)
        buttonPanel_->show();
}

// A plug-in that ends without handing the scenario back would leave the run waiting forever.
void TRunPlugInForm::WatchTimeout() {
    if (!waiting_ || !process_)
        return;
    // Messages are read first, so a plug-in that sent WM_PLUGINCLOSED and then exited ends as
    // closed, not as a failure.
    MessageArrived(); // a message may still be arriving, or wait in the socket
    ShowErrorOutput();
    if (!waiting_ || !process_->Ended())
        return;
    watch_->stop();
    StartFailed(QString("Error: The PlugIn ended without handing the scenario back (%1).")
                    .arg(QString::fromStdString(process_->HowItEnded())));
}

// The last lines the plug-in wrote to its error output: why it failed, in its own words.
void TRunPlugInForm::ShowErrorOutput() {
    QStringList lines =
        QString::fromLocal8Bit(process_->ErrorOutput()).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    while (lines.size() > kErrorLines)
        lines.removeFirst();
    errors_->setText("The PlugIn wrote:\n" + lines.join('\n'));
    errors_->show();
}

void TRunPlugInForm::BtCloseClick() {
    // Clearing waiting_ first makes WatchTimeout and ReceiveMessages treat the run as over;
    // nothing in the block is taken back.
    waiting_ = false;
    timer_->stop();
    watch_->stop();
    ReleaseBlock();
    done(kAborted);
}

void TRunPlugInForm::reject() {
    // Escape, which calls reject, is ignored while the plug-in still holds the scenario.
    if (!waiting_)
        BtCloseClick();
}

void TRunPlugInForm::closeEvent(QCloseEvent* event) {
    if (waiting_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TRunPlugInForm::ReleaseBlock() {
    // Notifiers are disabled before the sockets they watch are closed, and deleted later since one
    // of them may be running its signal.
    for (QSocketNotifier** watched : {&notifier_, &pendingNotifier_}) {
        if (*watched == nullptr)
            continue;
        (*watched)->setEnabled(false);
        (*watched)->deleteLater();
        *watched = nullptr;
    }
    // Every end of the run and the destructor come here; blockOpen_ limits CloseInterface to a
    // block this run opened.
    if (blockOpen_)
        interface_.CloseInterface();
    blockOpen_ = false;
    block_ = {};
}

} // namespace tarnwick
