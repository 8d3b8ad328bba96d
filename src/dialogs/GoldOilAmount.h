#pragma once

#include <QDialog>

class QLabel;
class QScrollBar;
class QSpinBox;

namespace tarnwick {

// "Gold Mine Properties" and "Oil Properties": the amount in steps of 2500, chosen on the bar
// (1 to 255 steps) or typed in gold or oil (up to what the file's value word holds, 65535
// steps; a typed amount is rounded to the nearest step, at least one).
class TGoldOilAmountForm : public QDialog {
    Q_OBJECT
public:
    explicit TGoldOilAmountForm(QWidget* parent = nullptr);
    // Sets caption and label for gold or oil and shows `value` x 2500 with the bar at the value
    // limited to 1..255.
    void Setup(bool gold, int value);
    // The amount in steps of 2500 (1..65535), as typed or chosen on the bar.
    int Value() const;
    QLabel* LbAmount() const { return lbAmount_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    QSpinBox* EdAmount() const { return edAmount_; }

private slots:
    void ScrollBarChange();
    void EdAmountChange();
    void EdAmountEditingFinished();

private:
    void ShowSteps(int steps);

    QLabel* lbDesc_;
    QLabel* lbAmount_;
    QScrollBar* scrollBar_;
    QSpinBox* edAmount_;
    int steps_ = 1;
};

} // namespace tarnwick
