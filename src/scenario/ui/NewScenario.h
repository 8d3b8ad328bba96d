#pragma once

#include <QDialog>

class QButtonGroup;

namespace tarnwick {

// "New Scenario": map size and terrain type; reset to Large and Winter at each showing.
class TNewScenarioForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewScenarioForm(QWidget* parent = nullptr);
    int MapSize() const; // 128 - 32 x the size item
    int Era() const;     // the terrain type item
    QButtonGroup* RgSize() const { return size_; }
    QButtonGroup* RgType() const { return type_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* size_;
    QButtonGroup* type_;
};

} // namespace tarnwick
