#pragma once

#include "editor/MapAnalysis.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QTableWidget;

namespace tarnwick {

// Player > "Map Analysis": a row per player with a start location (its cell, the nearest gold
// by land, the mines and gold within 20 steps, the reach by land, water and air) and a line per
// measure naming the spread. A click on a row shows that player's land distances on the map; a
// second click on it takes them away.
class TMapAnalysisForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapAnalysisForm(QWidget* parent);

    void Show(const TMapFairness& fairness);
    // A row was clicked: the player whose distances to show, or none.
    std::function<void(std::optional<int> player)> HeatChosen;

    QTableWidget* TbPlayers() const { return table_; }
    QLabel* LbVerdicts() const { return verdicts_; }

private slots:
    void TbPlayersCellClicked(int row);

private:
    TMapFairness fairness_;
    std::optional<int> heatPlayer_;
    QTableWidget* table_;
    QLabel* verdicts_;
};

} // namespace tarnwick
