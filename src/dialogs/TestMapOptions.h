#pragma once

#include "editor/TestMap.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace tarnwick {

// Options > "Test Map...": the command that starts the game on a map (%f the map file, %d the
// game directory) and the folder the test copy goes to; "Test" tries them at once.
class TTestMapForm : public QDialog {
    Q_OBJECT
public:
    using TTest = std::function<void(const TTestMapSettings&)>;
    TTestMapForm(QWidget* parent, const TTestMapSettings& settings, TTest test);
    TTestMapSettings Settings() const;
    QLineEdit* EdCommand() const { return command_; }
    QLineEdit* EdFolder() const { return folder_; }
    QPushButton* BtTest() const { return test_; }

private slots:
    void BtBrowseClick();
    void BtTestClick();
    void EdCommandChange();

private:
    TTest run_;
    QLineEdit* command_;
    QLineEdit* folder_;
    QPushButton* test_;
};

} // namespace tarnwick
