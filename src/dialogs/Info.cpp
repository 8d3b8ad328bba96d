/*
 * A standalone window that lists text lines in a fixed-width font. ShowLines replaces every line
 * and either shows the window or, when it is already open, brings it to the front.
 */
#include "dialogs/Info.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarnwick {

TInfoForm::TInfoForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("InfoForm");
    list_ = new QListWidget(this);
    // A monospace font keeps the table's columns aligned. The style hint picks another fixed-width
    // font when Courier New is missing.
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    list_->setFont(font);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(640, 400);
}

void TInfoForm::ShowLines(const std::vector<std::string>& lines) {
    list_->clear();
    for (const std::string& line : lines)
        list_->addItem(QString::fromStdString(line));
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

} // namespace tarnwick
