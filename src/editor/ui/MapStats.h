#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QPlainTextEdit;

namespace tarnwick {

// "Map Stats": unit counts per owner, selected units and the clipboard.
class TMapStatsForm : public QWidget {
    Q_OBJECT
public:
    TMapStatsForm(QWidget* parent, std::function<std::string()> text);
    void Fill();

private slots:
    void BtUpdateClick();

private:
    QPlainTextEdit* memo_;
    std::function<std::string()> text_;
};

} // namespace tarnwick
