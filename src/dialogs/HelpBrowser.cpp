/*
 * Runs the program's single help window. ShowTopic creates it on first use, loads the topic and
 * brings it forward. The window is kept when closed and is deleted only when the application is
 * about to quit. Open splits a "page#place" topic, looks for the page under HelpDirectory and
 * shows a notice instead when the file is absent. Back and Forward follow the browser's history,
 * and their enabled state is refreshed on every history change.
 */
#include "dialogs/HelpBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace tarnwick {

namespace {
// The help window has no parent widget, so this pointer is its only owner.
THelpForm* theHelpForm = nullptr;
}

std::filesystem::path HelpDirectory() {
    // A set and non-empty variable wins; an empty one falls through to the default location.
    if (const char* dir = std::getenv("TARNWICK_HELP_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    // The parent of the executable's folder plus share/tarnwick/help, e.g. prefix/bin gives
    // prefix/share/tarnwick/help.
    return (program.parent_path() / "share" / "tarnwick" / "help").lexically_normal();
}

THelpForm::THelpForm() : QWidget(nullptr, Qt::Window) {
    setWindowTitle("Tarnwick Help");
    setObjectName("HelpForm");
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false); // the guide never leaves the computer
    back_ = new QPushButton("&Back", this);
    forward_ = new QPushButton("&Forward", this);
    contents_ = new QPushButton("&Contents", this);
    missing_ = new QLabel(this);
    missing_->setWordWrap(true);
    missing_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(contents_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(missing_);
    layout->addWidget(browser_);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, &THelpForm::ContentsButtonClick);
    // Each history change refreshes Back and Forward.
    connect(browser_, &QTextBrowser::historyChanged, this, &THelpForm::UpdateButtons);
    resize(760, 620);
    // No page is loaded yet, so both buttons start disabled.
    UpdateButtons();
}

THelpForm* THelpForm::Instance() {
    return theHelpForm;
}

void THelpForm::ShowTopic(const char* topic) {
    if (theHelpForm == nullptr) {
        theHelpForm = new THelpForm;
        // Closing only hides the window, so theHelpForm stays valid and the browsing history
        // survives.
        theHelpForm->setAttribute(Qt::WA_DeleteOnClose, false);
        theHelpForm->setAttribute(Qt::WA_QuitOnClose, false); // never keeps the program running
        // The window has no parent to delete it, so it is deleted at quit time and the pointer is
        // cleared.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete theHelpForm;
            theHelpForm = nullptr;
        });
    }
    // Open runs before show; a missing page leaves the notice visible in the shown window.
    theHelpForm->Open(topic);
    theHelpForm->show();
    theHelpForm->raise();
    theHelpForm->activateWindow();
}

void THelpForm::Open(const char* topic) {
    const std::filesystem::path dir = HelpDirectory();
    const QString text = QString::fromUtf8(topic);
    // "units.html#unit-dialogs" gives page "units.html" and place "unit-dialogs"; without '#',
    // place is empty.
    const QString page = text.section('#', 0, 0), place = text.section('#', 1);
    const std::filesystem::path file = dir / page.toStdString();
    // For a missing page the browser keeps whatever it showed before, with the notice above it.
    if (!std::filesystem::is_regular_file(file)) {
        missing_->setText(QString("The help pages are not installed: \"%1\" was not found.")
                              .arg(QString::fromStdString(file.string())));
        missing_->show();
        return;
    }
    missing_->hide();
    // The search paths let the browser find pages and images that are named relatively.
    browser_->setSearchPaths({QString::fromStdString(dir.string())});
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    if (!place.isEmpty())
        url.setFragment(place);
    browser_->setSource(url);
}

// Rebuilds a topic in the form ShowTopic takes: the file name without its folder, plus "#fragment"
// when there is one.
QString THelpForm::CurrentTopic() const {
    const QUrl source = browser_->source();
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    return source.hasFragment() ? page + '#' + source.fragment() : page;
}

void THelpForm::ContentsButtonClick() {
    Open(help::kContents);
}

void THelpForm::UpdateButtons() {
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
}

} // namespace tarnwick
