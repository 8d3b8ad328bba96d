#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

namespace tarnwick {

// The multi-button question box: a centred, wrapped text and one row of equally wide buttons.
// The result is the index of the pressed button (Escape presses the cancel button), or -1 when
// the window was closed.
class TMyMessageForm : public QDialog {
    Q_OBJECT
public:
    TMyMessageForm(QWidget* parent, const QString& caption, const QString& text,
                   const QString& buttons, int cancelIndex, int defaultIndex);
    int Result() const { return result_; }
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void Layout();

    QLabel* text_;
    std::vector<QPushButton*> buttons_;
    int cancelIndex_;
    int result_ = -1;
};

} // namespace tarnwick
