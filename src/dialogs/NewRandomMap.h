#pragma once

#include "editor/RandomMap.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tarnwick {

// What a preview of the chosen options shows: the map's picture and its analysis verdicts, or
// why no map could be made.
struct TRandomMapPreview {
    bool Made = false;
    QImage Picture;
    QStringList Lines;
};

// File > "New Random Map...": the generator's choices with a live preview of the map and its
// fairness verdicts; "&Another" draws a new seed. OK is offered only for a map that was made.
class TNewRandomMapForm : public QDialog {
    Q_OBJECT
public:
    using TPreviewer = std::function<TRandomMapPreview(const TRandomMapOptions&)>;
    TNewRandomMapForm(QWidget* parent, TPreviewer previewer);

    TRandomMapOptions Options() const;
    // Draws the preview again (the dialog does it as it opens and after every change).
    void Refresh();

    QComboBox* CbSize() const { return size_; }
    QSpinBox* SePlayers() const { return players_; }
    QComboBox* CbStyle() const { return style_; }
    QComboBox* CbSymmetry() const { return symmetry_; }
    QComboBox* CbEra() const { return era_; }
    QSpinBox* SeMines() const { return mines_; }
    QLabel* LbPreview() const { return preview_; }
    QLabel* LbVerdicts() const { return verdicts_; }
    QPushButton* BtAnother() const { return another_; }
    QPushButton* BtOk() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void BtAnotherClick();
    void ChoiceChange();

private:
    TPreviewer previewer_;
    std::uint32_t seed_;
    QComboBox *size_, *style_, *symmetry_, *era_;
    QSpinBox *players_, *mines_;
    QLabel *seedLabel_, *preview_, *verdicts_;
    QPushButton* another_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace tarnwick
