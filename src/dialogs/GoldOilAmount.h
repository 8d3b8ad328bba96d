#pragma once

#include <QDialog>

class QLabel;
class QScrollBar;

namespace tarnwick {

// "Gold Mine Properties" and "Oil Properties": the amount in steps of 2500.
class TGoldOilAmountForm : public QDialog {
    Q_OBJECT
public:
    explicit TGoldOilAmountForm(QWidget* parent = nullptr);
    // Sets caption and label for gold or oil and shows `value` x 2500 with the bar at the value
    // limited to 1..255.
    void Setup(bool gold, int value);
    int Position() const;
    QLabel* LbAmount() const { return lbAmount_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }

private slots:
    void ScrollBarChange();

private:
    QLabel* lbDesc_;
    QLabel* lbAmount_;
    QScrollBar* scrollBar_;
};

} // namespace tarnwick
