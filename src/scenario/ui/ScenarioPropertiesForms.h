#pragma once

// The windows of Map Properties, Player Properties and Starting Conditions: thin views of the
// working copies in scenario/ScenarioProperties, which hold every rule.

#include "scenario/ScenarioProperties.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnwick {

class TMapData;
class TUserDialogs;

// "Map Properties": terrain type and description.
class TMapPropertiesForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPropertiesForm(QWidget* parent);
    void Show(const TMapProperties& values);
    TMapProperties Values() const;
    QButtonGroup* RgType() const { return type_; }
    QLineEdit* EdDesc() const { return description_; }

private:
    QButtonGroup* type_;
    QLineEdit* description_;
};

// "Player Properties": race, controller and computer program of players 1 to 8.
class TPlayerPropertiesForm : public QDialog {
    Q_OBJECT
public:
    TPlayerPropertiesForm(QWidget* parent, const TMapData& map);
    void Show(const TPlayerProperties& values);
    const TPlayerProperties& Values() const { return values_; }
    QRadioButton* RaceButton(int player, int race) const;
    QComboBox* CbCtrl(int player) const { return controllers_[static_cast<std::size_t>(player)]; }
    QComboBox* CbAI(int player) const { return ais_[static_cast<std::size_t>(player)]; }
    QRadioButton* LevelButton(int level) const { return levels_[static_cast<std::size_t>(level)]; }
    QCheckBox* CbZer2uZo() const { return zer2uzo_; }

private slots:
    void CbCtrlChange();
    void CbAIChange();
    void RgLevelClick();
    void CbZer2uZoClick();

private:
    void FillAILists();
    void UpdateLevelButtons();

    const TMapData& map_;
    TPlayerProperties values_;
    std::array<QButtonGroup*, kPropertyPlayers> races_{};
    std::array<QComboBox*, kPropertyPlayers> controllers_{};
    std::array<QComboBox*, kPropertyPlayers> ais_{};
    std::array<QRadioButton*, 3> levels_{};
    QCheckBox* zer2uzo_;
    bool filling_ = false;
};

// "Starting Conditions": gold, lumber and oil of players 1 to 8.
class TStartingConditionsForm : public QDialog {
    Q_OBJECT
public:
    TStartingConditionsForm(QWidget* parent, TUserDialogs& dialogs);
    void Show(const TStartingConditions& values);
    const TStartingConditions& Values() const { return values_; }
    QLineEdit* Edit(int k) const { return edits_[static_cast<std::size_t>(k - 1)]; } // 1..24
    QPushButton* BtDuplicate() const { return duplicate_; }
    QPushButton* BtOK() const { return ok_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtOKClick();
    void BtDuplicateClick();

private:
    // Validates field k (0..23); false after the message, with the focus back in the field.
    bool ValidateField(std::size_t k);
    bool ValidateFocusedField();
    void FieldEdited(std::size_t k);

    TUserDialogs& dialogs_;
    TStartingConditions values_;
    std::array<QLineEdit*, 3 * kPropertyPlayers> edits_{};
    QPushButton* ok_;
    QPushButton* duplicate_;
    bool validating_ = false;
    std::size_t current_ = 3 * kPropertyPlayers; // the field the user is in (none: past the end)
};

} // namespace tarnwick
