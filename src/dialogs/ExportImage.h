#pragma once

#include "editor/ui/MapPicture.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarnwick {

// File > "Export Image": the zoom and what the picture shows; the text under them says which
// area is drawn and how large the picture gets, or why it cannot be drawn (OK is then disabled).
class TExportImageForm : public QDialog {
    Q_OBJECT
public:
    // What the options would draw, and whether they can be drawn (else the text says why).
    using TDescribe = std::function<std::pair<std::string, bool>(const TPictureOptions&)>;
    TExportImageForm(QWidget* parent, TPictureOptions start, TDescribe describe);
    TPictureOptions Options() const;
    QComboBox* CbZoom() const { return zoom_; }
    QCheckBox* CbUnits() const { return units_; }
    QCheckBox* CbGrid() const { return grid_; }
    QCheckBox* CbMarks() const { return marks_; }
    QLabel* LbPicture() const { return picture_; }
    QPushButton* BtOk() const { return ok_; }

private slots:
    void OptionChange();

private:
    TPictureOptions start_;
    TDescribe describe_;
    QComboBox* zoom_;
    QCheckBox* units_;
    QCheckBox* grid_;
    QCheckBox* marks_;
    QLabel* picture_;
    QPushButton* ok_ = nullptr;
};

} // namespace tarnwick
