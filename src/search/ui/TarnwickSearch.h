#pragma once

// "Find and Replace": the tool window over the unit and terrain search of search/. It gathers
// the criteria from its controls and hands them to the main window, which runs them.

#include "search/TerrainSearch.h"
#include "search/UnitSearch.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace tarnwick {

class TTarnwickSearchForm : public QWidget {
    Q_OBJECT
public:
    explicit TTarnwickSearchForm(QWidget* parent);

    // What the window asks of the main window.
    std::function<std::vector<std::pair<std::string, int>>()> TypeItems; // at the first showing
    std::function<void(TUnitAction, const TUnitCriteria&, const TUnitReplacement&)>
        UnitActionRequested;
    std::function<void(const TTerrainCriteria&, const TTerrainReplacement&)>
        TerrainReplaceRequested;
    std::function<void(bool)> GridToggled;
    // Find Next (forward) and Find Previous: the unit found, or none.
    std::function<std::optional<TFoundUnit>(const TUnitCriteria&, bool forward)> UnitFindRequested;

    // The parts that depend on the selection, refreshed at every showing and selection change.
    void SetSelectionState(int selectedUnits, bool terrainSelection);
    void SetMovementGrid(bool on);

    TUnitCriteria UnitCriteria() const;
    TUnitReplacement UnitReplacement() const;
    TTerrainCriteria TerrainCriteria() const;
    TTerrainReplacement TerrainReplacement() const;

    // The controls, by the names users see, for tests.
    struct TUnitSide {
        QComboBox* Type = nullptr;
        QComboBox* Owner = nullptr;
        QLabel* AmountLabel = nullptr;
        QScrollBar* Amount = nullptr;
        QLabel* AmountValue = nullptr;
        QCheckBox* Active = nullptr;
        QCheckBox* Passive = nullptr;
    };
    struct TTerrainSide {
        QComboBox* Type = nullptr;
        QComboBox* Movement = nullptr;
        QCheckBox* FlyingYes = nullptr;
        QCheckBox* FlyingNo = nullptr;
        QCheckBox* OthersYes = nullptr;
        QCheckBox* OthersNo = nullptr;
    };
    const TUnitSide& UnitSearchSide() const { return unitSearch_; }
    const TUnitSide& UnitReplaceSide() const { return unitReplace_; }
    const TTerrainSide& TerrainSearchSide() const { return terrainSearch_; }
    const TTerrainSide& TerrainReplaceSide() const { return terrainReplace_; }
    QTabWidget* Tabs() const { return tabs_; }
    QCheckBox* CbConfineUnits() const { return confineUnits_; }
    QCheckBox* CbKeepValid() const { return keepValid_; }
    QCheckBox* CbConfineTerrain() const { return confineTerrain_; }
    QCheckBox* CbDeleteIllegal() const { return deleteIllegal_; }
    QCheckBox* CbMovementGrid() const { return grid_; }
    QLabel* LbSelected() const { return selected_; }
    QLabel* LbFound() const { return found_; }
    // BtUnitReplace, BtDelete, BtSelect, BtFindNext, BtFindPrevious, BtReset, BtClose,
    // BtTerrainReplace, BtTerrainReset, BtTerrainClose.
    QPushButton* Button(const char* objectName) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window, as it closes the dialogs.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void BtUnitReplaceClick();
    void BtUnitDeleteClick();
    void BtUnitSelectClick();
    void BtFindNextClick();
    void BtFindPreviousClick();
    void BtResetClick();
    void BtTerrainReplaceClick();
    void CbReplaceTypeChange();

private:
    QWidget* BuildUnitsTab();
    QWidget* BuildTerrainTab();
    QWidget* BuildUnitSide(TUnitSide& side, const char* caption);
    QWidget* BuildTerrainSide(TTerrainSide& side, const char* caption, bool forReplace);
    void FillTypeLists();
    void ShowAmountOrState(TUnitSide& side);
    void FindUnit(bool forward);
    QPushButton* AddButton(QWidget* parent, const char* name, const char* caption,
                           void (TTarnwickSearchForm::*click)());

    QTabWidget* tabs_;
    TUnitSide unitSearch_, unitReplace_;
    TTerrainSide terrainSearch_, terrainReplace_;
    QCheckBox* confineUnits_ = nullptr;
    QCheckBox* keepValid_ = nullptr;
    QCheckBox* confineTerrain_ = nullptr;
    QCheckBox* deleteIllegal_ = nullptr;
    QCheckBox* grid_ = nullptr;
    QLabel* selected_ = nullptr;
    QLabel* found_ = nullptr;
    bool listsFilled_ = false;
    int selectedUnits_ = 0;
    bool terrainSelection_ = false;
};

} // namespace tarnwick
