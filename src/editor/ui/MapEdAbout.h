#pragma once

#include <QDialog>

class QLabel;

namespace tarnwick {

// Help > About...: name, version and credits; "Back" closes it.
class TMapEdAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapEdAboutForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* version_;
};

} // namespace tarnwick
