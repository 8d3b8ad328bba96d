#pragma once

#include <QDialog>

class QRadioButton;

namespace tarnwick {

// "Artificial Intelligence Properties": active or passive computer behaviour.
class TAIPropertiesForm : public QDialog {
    Q_OBJECT
public:
    explicit TAIPropertiesForm(QWidget* parent = nullptr);
    void SetPassive(bool passive);
    bool Passive() const;

private:
    QRadioButton* active_;
    QRadioButton* passive_;
};

} // namespace tarnwick
