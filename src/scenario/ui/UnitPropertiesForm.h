#pragma once

// The windows of Unit Properties and Upgrade Properties: a grid of edit fields, five unit types
// or upgrades side by side, over the working copies in scenario/UnitProperties, which hold every
// rule.

#include "scenario/UnitProperties.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tarnwick {

class TMapData;
class TUserDialogs;

// The grid both windows share; `heading` names the unit type or upgrade of a column.
class TDataGridForm : public QDialog {
    Q_OBJECT
public:
    using THeading = std::function<std::string(int entry)>;

    QLineEdit* Edit(int k) const { return edits_[static_cast<std::size_t>(k - 1)]; }  // from 1
    QLabel* LbCol(int c) const { return headings_[static_cast<std::size_t>(c - 1)]; } // 1..5
    QScrollBar* ScrollBar() const { return scroll_; }
    QCheckBox* CbUseDefaultData() const { return useDefault_; }
    QPushButton* BtOK() const { return ok_; }
    QPushButton* BtDefault() const { return default_; }

protected:
    TDataGridForm(QWidget* parent, TUserDialogs& dialogs);
    // Builds the window over a working copy that lives as long as the window, and shows it at
    // scroll position 0.
    void Build(TPropertyGrid& grid, THeading heading, const char* title, const char* helpTopic,
               const char* note);
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ScrollBarChange(int position);
    void CbUseDefaultDataClick();
    void BtDefaultClick();
    void BtOKClick();

private:
    void ShowPosition(int position);
    // Checks field k (0-based) and stores it; false after the message, with the focus back in it.
    bool ValidateField(std::size_t k);
    bool ValidateCurrentField();
    void FieldEdited(std::size_t k);

    TUserDialogs& dialogs_;
    TPropertyGrid* grid_ = nullptr;
    THeading heading_;
    std::vector<QLabel*> headings_;
    std::vector<QLineEdit*> edits_;
    QScrollBar* scroll_ = nullptr;
    QCheckBox* useDefault_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* default_ = nullptr;
    std::size_t current_ = 0; // the field the user is in (none: past the end)
    bool validating_ = false;
};

// "Unit Properties": UDTA fields of the shown unit types.
class TUnitPropertiesForm : public TDataGridForm {
    Q_OBJECT
public:
    TUnitPropertiesForm(QWidget* parent, TUserDialogs& dialogs, const TMapData& map);
    const TUnitProperties& Values() const { return values_; }

private:
    TUnitProperties values_;
};

// "Upgrade Properties": UGRD fields of the 52 upgrades.
class TUpgradePropertiesForm : public TDataGridForm {
    Q_OBJECT
public:
    TUpgradePropertiesForm(QWidget* parent, TUserDialogs& dialogs, const TMapData& map);
    const TUpgradeProperties& Values() const { return values_; }

private:
    TUpgradeProperties values_;
};

} // namespace tarnwick
