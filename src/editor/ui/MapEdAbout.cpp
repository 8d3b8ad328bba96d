/*
 * The About dialog stacks the program name in bold type at twice the normal point size, a version
 * line and the credits, all centred, above a Back button that accepts the dialog. The version line
 * is left empty by the constructor and filled only when the dialog is shown.
 */
#include "editor/ui/MapEdAbout.h"

#include "editor/EditorSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TMapEdAboutForm::TMapEdAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Tarnwick");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(kProgramName, this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    version_ = new QLabel(this);
    auto* credits =
        new QLabel("A scenario editor for WarCraft II (expansion edition).\n"
                   "WarCraft is a trademark of its owner; this program is not made by it.",
                   this);
    auto* back = new QPushButton("Back", this);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(version_),
                       static_cast<QWidget*>(credits)})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    layout->addWidget(back, 0, Qt::AlignHCenter);
}

void TMapEdAboutForm::showEvent(QShowEvent* event) {
    // The text is set again on every show. Until the dialog first appears, the label has no text.
    version_->setText(QString("Version %1, commit %2").arg(kVersionText, kCommitText));
    QDialog::showEvent(event);
}

} // namespace tarnwick
