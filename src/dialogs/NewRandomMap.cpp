/*
 * Collects the random map generator's options and shows a live preview of the map they give. Each
 * combo or spin box change, a new seed from Another, and each showing of the dialog end in
 * Refresh. Refresh builds TRandomMapOptions from the widgets and the held seed and hands them to
 * the previewer. It then shows the picture and verdict lines and enables OK only for a map that
 * was made. The seed is drawn when the dialog is built and changes only through Another, so other
 * changes keep it.
 */
#include "dialogs/NewRandomMap.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace tarnwick {

namespace {

// Side of the square preview label in pixels; pictures are scaled to fit it, keeping their shape.
constexpr int kPreviewSide = 256;
// Map sides by size-combo index; Options looks them up by the combo's current index, so this order
// must match the items built from it.
constexpr std::array<int, 4> kSizes = {32, 64, 96, 128};
constexpr std::array<const char*, 4> kStyles = {"Land", "Islands", "Lakes", "Forest"};
// Options passes the combo index itself as the era, so the order of these names is the order of
// era numbers.
constexpr std::array<const char*, 4> kEras = {"Forest", "Winter", "Wasteland", "Swamp"};

QComboBox* Choices(QWidget* parent, const char* name, const QStringList& items, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

QSpinBox* Number(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

TNewRandomMapForm::TNewRandomMapForm(QWidget* parent, TPreviewer previewer)
    : QDialog(parent), previewer_(std::move(previewer)),
      seed_(QRandomGenerator::global()->generate()) {
    setWindowTitle("New Random Map");
    setObjectName("NewRandomMapForm");
    // Auto takes list index 0 and kSymmetryNames fills in from its index 1 on. So list index k
    // stands for kSymmetryNames[k], and entry 0 is never listed.
    QStringList sizes, styles, symmetries = {"Auto"}, eras;
    for (int size : kSizes)
        sizes << QString("%1 x %1").arg(size);
    for (const char* style : kStyles)
        styles << style;
    // Captions lose their '&' marks, which a combo box would show as they are.
    for (std::size_t k = 1; k < kSymmetryNames.size(); ++k)
        symmetries << QString(kSymmetryNames[k].Caption).remove('&');
    for (const char* era : kEras)
        eras << era;
    // Starts on 64 x 64, kSizes[1].
    size_ = Choices(this, "CbSize", sizes, 1);
    players_ = Number(this, "SePlayers", 2, 8, 2);
    style_ = Choices(this, "CbStyle", styles, 0);
    symmetry_ = Choices(this, "CbSymmetry", symmetries, 0);
    era_ = Choices(this, "CbEra", eras, 0);
    mines_ = Number(this, "SeMines", 1, 4, 1);
    seedLabel_ = new QLabel(this);
    seedLabel_->setObjectName("LbSeed");
    seedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* form = new QFormLayout;
    form->addRow("&Size:", size_);
    form->addRow("&Players:", players_);
    form->addRow("S&tyle:", style_);
    form->addRow("S&ymmetry:", symmetry_);
    form->addRow("&Era:", era_);
    form->addRow("&Mines per player:", mines_);
    form->addRow("Seed:", seedLabel_);
    preview_ = new QLabel(this);
    preview_->setObjectName("LbPreview");
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    verdicts_ = new QLabel(this);
    verdicts_->setObjectName("LbVerdicts");
    verdicts_->setWordWrap(true);
    verdicts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* row = new QHBoxLayout;
    row->addLayout(form);
    row->addWidget(preview_);
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kRandomMaps);
    another_ = buttons->addButton("&Another", QDialogButtonBox::ActionRole);
    another_->setObjectName("BtAnother");
    // OK is found by its role among the box's buttons so that Refresh can enable and disable it.
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            ok_ = qobject_cast<QPushButton*>(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(verdicts_);
    layout->addWidget(buttons);
    connect(another_, &QPushButton::clicked, this, &TNewRandomMapForm::BtAnotherClick);
    // Every option change redraws the preview; none of them draws a new seed.
    for (QComboBox* box : {size_, style_, symmetry_, era_})
        connect(box, &QComboBox::currentIndexChanged, this, &TNewRandomMapForm::ChoiceChange);
    for (QSpinBox* box : {players_, mines_})
        connect(box, &QSpinBox::valueChanged, this, &TNewRandomMapForm::ChoiceChange);
}

TRandomMapOptions TNewRandomMapForm::Options() const {
    TRandomMapOptions options;
    // std::max turns the -1 of a combo with no current item into index 0.
    options.Size = kSizes[static_cast<std::size_t>(std::max(0, size_->currentIndex()))];
    options.Players = players_->value();
    options.Style = static_cast<TMapStyle>(std::max(0, style_->currentIndex()));
    // Auto leaves Symmetry at its default in TRandomMapOptions. Any other index picks the same
    // entry of kSymmetryNames; e.g. list index 2 is kSymmetryNames[2].
    if (symmetry_->currentIndex() > 0)
        options.Symmetry =
            kSymmetryNames[static_cast<std::size_t>(symmetry_->currentIndex())].Symmetry;
    options.Era = std::max(0, era_->currentIndex());
    options.Seed = seed_;
    options.MinesPerPlayer = mines_->value();
    return options;
}

void TNewRandomMapForm::Refresh() {
    seedLabel_->setText(QString::number(seed_));
    // With no previewer the empty preview has Made false, so no picture shows and OK stays
    // disabled.
    const TRandomMapPreview preview = previewer_ ? previewer_(Options()) : TRandomMapPreview{};
    // A null pixmap clears the last picture when no map could be made.
    preview_->setPixmap(preview.Made ? QPixmap::fromImage(preview.Picture.scaled(
                                           kPreviewSide, kPreviewSide, Qt::KeepAspectRatio))
                                     : QPixmap());
    verdicts_->setText(preview.Lines.join("\n"));
    // Options that give no map cannot be accepted.
    ok_->setEnabled(preview.Made);
}

void TNewRandomMapForm::showEvent(QShowEvent* event) {
    // The base class runs first; the preview is then drawn on each showing rather than at
    // construction.
    QDialog::showEvent(event);
    Refresh();
}

void TNewRandomMapForm::BtAnotherClick() {
    // Only the seed changes; the other options stay as chosen.
    seed_ = QRandomGenerator::global()->generate();
    Refresh();
}

void TNewRandomMapForm::ChoiceChange() {
    Refresh();
}

} // namespace tarnwick
