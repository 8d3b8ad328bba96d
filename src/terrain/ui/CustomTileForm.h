#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QComboBox;

namespace tarnwick {

class TMapData;
class TUserDialogs;

// "Custom Brush": any single tile by type, corner or side boxes and variant.
class TCustomTileForm : public QWidget {
    Q_OBJECT
public:
    TCustomTileForm(QWidget* parent, TUserDialogs& dialogs);
    void SetMap(const TMapData* map) { map_ = map; }
    // Called with the picked tile; with nothing when the picked brush is given up.
    std::function<void(std::uint16_t)> TilePicked;
    std::function<void()> BrushDropped;

    int Group() const { return group_; }
    QCheckBox* Box(const char* name) const;
    // Picks the preview cell at pixel (px, py); returns whether a tile was picked.
    bool PickAt(int px, int py);
    // Gives up the highlighted cell (another tool was chosen).
    void GiveUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void TypeListChange();
    void BoxClick();
    void BtInvertClick();

private:
    void Recompute();
    int Mask() const;

    const TMapData* map_ = nullptr;
    TUserDialogs& dialogs_;
    QComboBox* type_;
    std::array<QCheckBox*, 8> boxes_{}; // N, NE, E, SE, S, SW, W, NW
    int group_ = 0;
    std::optional<int> highlighted_;
    QRect preview_;
};

// "Movement Properties": the cell under the pointer and the movement brush.
class TMovementPropertiesForm : public QWidget {
    Q_OBJECT
public:
    explicit TMovementPropertiesForm(QWidget* parent);
    void ShowCell(int x, int y, std::uint16_t sqm);
    void ShowBrush(std::uint16_t value);
    std::uint16_t Brush() const { return brush_; }
    std::function<void(std::uint16_t)> BrushChanged;
    std::function<void(bool)> GridToggled;
    std::function<void()> Closed;
    void SetGrid(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Changed();

    QGroupBox* cellGroup_;
    QLabel* cellType_;
    QCheckBox* cellNoFlyers_;
    QCheckBox* cellNoOthers_;
    QComboBox* brushType_;
    QCheckBox* brushNoFlyers_;
    QCheckBox* brushNoOthers_;
    QCheckBox* grid_;
    std::uint16_t brush_ = 0;
    bool updating_ = false;
};

} // namespace tarnwick
