#pragma once

#include "terrain/Decorate.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QScrollBar;

namespace tarnwick {

// "Decorate Terrain": the share of decorated pictures per solid terrain.
class TDecorateTerrainForm : public QWidget {
    Q_OBJECT
public:
    explicit TDecorateTerrainForm(QWidget* parent);
    // Called by "&Decorate" with the options and whether only the selection is affected.
    std::function<void(const TDecorateOptions&, bool)> DecorateRequested;
    void SetSelectionExists(bool exists);
    TDecorateOptions Options() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void BtDecorateClick();
    void Refresh();

private:
    std::array<QCheckBox*, 6> groups_{};
    std::array<QScrollBar*, 6> shares_{};
    std::array<QLabel*, 6> plain_{}, decorated_{};
    QCheckBox* tree_;
    QCheckBox* rock_;
    QButtonGroup* modify_;
    QCheckBox* onlySelection_;
};

} // namespace tarnwick
