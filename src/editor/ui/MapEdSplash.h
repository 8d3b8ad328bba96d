#pragma once

#include <QWidget>

class QLabel;

namespace tarnwick {

// The window shown while the editor starts: name, version and what is being done.
class TMapEdSplashForm : public QWidget {
    Q_OBJECT
public:
    TMapEdSplashForm();
    void SetStatus(const QString& text);
    QString Status() const;

private:
    QLabel* status_;
};

// Help > About...
class TMapEdAboutForm;

} // namespace tarnwick
