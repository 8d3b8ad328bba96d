/*
 * Shows a fixed-size, frameless splash window centred on the primary screen, with the program
 * name, the version, a status line and a credit line; SetStatus replaces the status text and
 * Status reads it back.
 */
#include "editor/ui/MapEdSplash.h"

#include "editor/EditorSettings.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tarnwick {

TMapEdSplashForm::TMapEdSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // The four labels must fit this fixed size, so a longer caption or a larger font may clip.
    setFixedSize(206, 136);
    setStyleSheet("background: #1d3b23; color: #f0e6c8;");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(kProgramName, this);
    QFont big = name->font();
    big.setPixelSize(30);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QString("Version ") + kVersionText, this);
    version->setAlignment(Qt::AlignCenter);
    status_ = new QLabel("Loading...", this);
    status_->setAlignment(Qt::AlignCenter);
    auto* credit = new QLabel("A scenario editor for WarCraft II", this);
    credit->setAlignment(Qt::AlignCenter);
    QFont small = credit->font();
    small.setPixelSize(10);
    credit->setFont(small);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(status_);
    layout->addWidget(credit);
    // Subtracting the window's own centre from the screen's centre puts the two centres together;
    // with no primary screen the window stays where it is.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TMapEdSplashForm::SetStatus(const QString& text) {
    status_->setText(text);
    // repaint() draws at once rather than waiting for the event loop, so each status shows even
    // while start-up work keeps the loop busy.
    repaint();
}

QString TMapEdSplashForm::Status() const {
    return status_->text();
}

} // namespace tarnwick
