#pragma once

#include "terrain/ResizeMap.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tarnwick {

// Player > "Map Size": the new size, where the old map sits in it (a 3 x 3 anchor grid or an
// offset in cells), the terrain of new cells, and which units would not fit, said before OK.
class TMapSizeForm : public QDialog {
    Q_OBJECT
public:
    // `leftOut` says which units a plan would remove ("" for none).
    TMapSizeForm(QWidget* parent, int oldSize,
                 std::function<std::string(const TResizePlan&)> leftOut);
    TResizePlan Plan() const;
    QComboBox* CbSize() const { return size_; }
    QToolButton* Anchor(int index) const { return anchors_[static_cast<std::size_t>(index)]; }
    QSpinBox* EdOffsetX() const { return offsetX_; }
    QSpinBox* EdOffsetY() const { return offsetY_; }
    QComboBox* CbFill() const { return fill_; }
    QLabel* LbRemoved() const { return removed_; }

private slots:
    void AnchorClick(int index);
    void CbSizeChange();
    void EdOffsetChange();

private:
    void PlaceAtAnchor();
    void UpdateRemoved();

    int oldSize_;
    int anchor_ = 4; // the centre, or -1 while the offset was typed
    std::function<std::string(const TResizePlan&)> leftOut_;
    QComboBox* size_;
    std::array<QToolButton*, 9> anchors_{};
    QSpinBox* offsetX_;
    QSpinBox* offsetY_;
    QComboBox* fill_;
    QLabel* removed_;
};

} // namespace tarnwick
