/*
 * A test window for plug-in authors. Open makes and fills the exchange block for the given map and
 * accepts messages from any program of this user. Launch starts a chosen program with the block's
 * name, and MessageArrived shows each message in the status line and acknowledges it without
 * reading anything back. The block stays open across plug-in runs until Close, closing the window,
 * Escape or the destructor calls CloseInterfaceClick.
 */
#include "plugins/ui/TarnwickPlugIn.h"

#include "plugins/PlugInBlock.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnwick {

// Unlike the run dialog, this window keeps its system menu and close button.
TTarnwickPlugInForm::TTarnwickPlugInForm(QWidget* parent, const TMapData& map,
                                         TUserDialogs& dialogs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      map_(map), dialogs_(dialogs) {
    setWindowTitle("Interface closed");
    auto* open = new QPushButton("Open Interface", this);
    auto* close = new QPushButton("Close Interface", this);
    auto* launch = new QPushButton("Launch a PlugIn...", this);
    status_ = new QLabel("PlugIn status", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(open);
    layout->addWidget(close);
    layout->addWidget(launch);
    layout->addWidget(status_);
    setMinimumSize(286, 122);
    connect(open, &QPushButton::clicked, this, &TTarnwickPlugInForm::OpenInterfaceClick);
    connect(close, &QPushButton::clicked, this, &TTarnwickPlugInForm::CloseInterfaceClick);
    connect(launch, &QPushButton::clicked, this, &TTarnwickPlugInForm::LaunchClick);
}

TTarnwickPlugInForm::~TTarnwickPlugInForm() {
    // CloseInterface does nothing on a closed block, so this may follow an earlier close.
    CloseInterfaceClick();
}

QString TTarnwickPlugInForm::StatusText() const {
    return status_->text();
}

void TTarnwickPlugInForm::OpenInterfaceClick() {
    try {
        const auto block =
            interface_.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(map_)));
        // A block that cannot be filled is closed before the error reaches the outer handler, so
        // no half-filled block stays open.
        try {
            FillPlugInBlock(block, map_, interface_.Endpoint());
        } catch (...) {
            interface_.CloseInterface();
            throw;
        }
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return;
    }
    // Authors start their plug-in by hand here: any program of this user may talk.
    interface_.AcceptOnlyFrom(0);
    notifier_ = new QSocketNotifier(interface_.MessageSocket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTarnwickPlugInForm::MessageArrived);
    setWindowTitle("Interface opened and ready");
}

void TTarnwickPlugInForm::CloseInterfaceClick() {
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    interface_.CloseInterface();
    setWindowTitle("Interface closed");
}

void TTarnwickPlugInForm::LaunchClick() {
    const auto file = dialogs_.OpenFileName("Select PlugIn", kPlugInProgramFilter, "");
    if (!file)
        return;
    // Each launch replaces process_ with a new one.
    process_ = std::make_unique<TPlugInProcess>();
    if (!process_->Start(*file, interface_.Name()))
        ShowError(dialogs_, "Error launching " + *file);
}

void TTarnwickPlugInForm::MessageArrived() {
    while (const auto message = interface_.ReceiveMessage()) {
        if (message->Message == WM_PLUGINSTARTED)
            status_->setText("Plugin opened connection");
        else if (message->Message == WM_PLUGINCLOSED)
            status_->setText(message->WParam != 0 ? "Plugin closed connection - changes saved"
                                                  : "Plugin closed connection - changes not saved");
        // With the default taken, the plug-in's CloseFromPlugIn returns true even though nothing
        // was read back.
        interface_.Acknowledge(); // nothing is taken back; the block stays open
    }
    // A half-read message has no notifier here; it is polled every 10 ms until it is complete.
    if (interface_.PendingSocket() >= 0) // a message still arriving
        QTimer::singleShot(10, this, &TTarnwickPlugInForm::MessageArrived);
}

void TTarnwickPlugInForm::closeEvent(QCloseEvent* event) {
    // Both closing the window and Escape release the block and its socket.
    CloseInterfaceClick();
    QDialog::closeEvent(event);
}

void TTarnwickPlugInForm::reject() {
    CloseInterfaceClick();
    QDialog::reject();
}

} // namespace tarnwick
