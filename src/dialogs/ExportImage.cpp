/*
 * Builds the export options dialog from a starting TPictureOptions and redescribes the picture
 * whenever an option changes. Options copies start_ and overwrites only the zoom and the three
 * flags, so every other field passes through unchanged. OptionChange runs once from the
 * constructor and again on every change. It feeds the current options to describe_, shows the
 * returned text and enables OK only when the picture is drawable.
 */
#include "dialogs/ExportImage.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

TExportImageForm::TExportImageForm(QWidget* parent, TPictureOptions start, TDescribe describe)
    : QDialog(parent), start_(start), describe_(std::move(describe)) {
    setWindowTitle("Export Image");
    setObjectName("ExportImageForm");
    setWindowModality(Qt::WindowModal);
    zoom_ = new QComboBox(this);
    for (const TPictureZoom& zoom : kPictureZooms)
        zoom_->addItem(QString("%1 %").arg(zoom.Text));
    // start.Zoom is an index into kPictureZooms, matching the order in which the items were added
    // above.
    zoom_->setCurrentIndex(start.Zoom);
    units_ = new QCheckBox("&Units", this);
    units_->setChecked(start.Units);
    marks_ = new QCheckBox("&Marks of start locations and special units", this);
    marks_->setChecked(start.Marks);
    grid_ = new QCheckBox("Movement &grid", this);
    grid_->setChecked(start.Grid);
    picture_ = new QLabel(this);
    picture_->setObjectName("LbPicture");
    picture_->setWordWrap(true);
    picture_->setMinimumWidth(340);
    auto* form = new QFormLayout;
    form->addRow("&Zoom:", zoom_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(units_);
    layout->addWidget(marks_);
    layout->addWidget(grid_);
    layout->addWidget(picture_);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kExportImage);
    // OkCancelHelpButtons returns only the box, so OK is found again by its accept role to be
    // enabled or disabled later.
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            ok_ = qobject_cast<QPushButton*>(button);
    layout->addWidget(buttons);
    // Connected only after the start values are set, so those setters trigger no OptionChange
    // before everything exists.
    connect(zoom_, &QComboBox::currentIndexChanged, this, &TExportImageForm::OptionChange);
    for (QCheckBox* box : {units_, marks_, grid_})
        connect(box, &QCheckBox::toggled, this, &TExportImageForm::OptionChange);
    // First run fills the text and the OK state; the window is not yet visible, so no resize
    // happens.
    OptionChange();
}

TPictureOptions TExportImageForm::Options() const {
    TPictureOptions options = start_;
    options.Zoom = zoom_->currentIndex();
    options.Units = units_->isChecked();
    options.Marks = marks_->isChecked();
    options.Grid = grid_->isChecked();
    return options;
}

void TExportImageForm::OptionChange() {
    // Marks apply only when units are drawn. Unchecking Units disables the box but keeps its
    // checked state.
    marks_->setEnabled(units_->isChecked());
    // Without a describe function the text is empty and the picture counts as drawable.
    const auto [text, drawable] = describe_ ? describe_(Options()) : std::pair(std::string(), true);
    picture_->setText(QString::fromStdString(text));
    if (ok_ != nullptr)
        ok_->setEnabled(drawable);
    // A longer text wraps onto more lines: the window grows to show them all.
    if (QLayout* column = layout(); column != nullptr && isVisible()) {
        // activate recomputes the layout so that the height accounts for the newly wrapped text at
        // the current width.
        column->activate();
        const int needed = column->hasHeightForWidth() ? column->totalHeightForWidth(width())
                                                       : sizeHint().height();
        // The window only grows here and never shrinks.
        if (needed > height())
            resize(width(), needed);
    }
}

} // namespace tarnwick
