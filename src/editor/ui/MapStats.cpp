/*
 * Shows, in a read-only tool window, the text that a function given by the caller returns. The
 * text is fetched again only when Fill runs, whether it is called from outside or by pressing
 * Update.
 */
#include "editor/ui/MapStats.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TMapStatsForm::TMapStatsForm(QWidget* parent, std::function<std::string()> text)
    : QWidget(parent, Qt::Tool), text_(std::move(text)) {
    setWindowTitle("Map Stats");
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    auto* update = new QPushButton("&Update", this);
    update->setDefault(true);
    connect(update, &QPushButton::clicked, this, &TMapStatsForm::BtUpdateClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addWidget(update);
    resize(260, 320);
}

void TMapStatsForm::Fill() {
    // Calls the function on every fill, so the box shows the map as it is at that moment.
    memo_->setPlainText(QString::fromStdString(text_()));
}

void TMapStatsForm::BtUpdateClick() {
    Fill();
}

} // namespace tarnwick
