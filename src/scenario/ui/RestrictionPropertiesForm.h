#pragma once

// The window of Restriction Properties: one section of the ALOW bit-sets at a time, 32 rows of
// marks for players 1 to 8, over the working copy in scenario/RestrictionProperties.

#include "scenario/RestrictionProperties.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarnwick {

class TRestrictionPropertiesForm : public QDialog {
    Q_OBJECT
public:
    TRestrictionPropertiesForm(QWidget* parent, const TMapData& map);
    const TRestrictionProperties& Values() const { return values_; }

    QGroupBox* GroupBox() const { return group_; }
    QLabel* LbText(int n) const { return names_[static_cast<std::size_t>(n)]; }
    QLabel* LbBits(int n) const { return bits_[static_cast<std::size_t>(n)]; }
    QCheckBox* UseDefaultData() const { return useDefault_; }
    QCheckBox* CbOrcNames() const { return orcNames_; }
    QPushButton* BtPrev() const { return prev_; }
    QPushButton* BtNext() const { return next_; }
    QPushButton* BtDuplicate() const { return duplicate_; }
    QPushButton* BtDefault() const { return default_; }
    // The width of one character of the player header: a click's player is found with it.
    int CharWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void BtPrevClick();
    void BtNextClick();
    void BtDuplicateClick();
    void BtDefaultClick();
    void CbOrcNamesClick();
    void UseDefaultDataClick();

private:
    QWidget* BuildColumn(int firstBit);
    void ShowPage();
    void ShowRow(int bit);
    void LbBitsMouseDown(int bit, int x);
    void UseOwnRestrictions();

    const TMapData& map_;
    TRestrictionProperties values_;
    QGroupBox* group_;
    std::array<QLabel*, kRestrictionBits> names_{};
    std::array<QLabel*, kRestrictionBits> bits_{};
    std::array<QLabel*, 2> headers_{};
    QCheckBox* useDefault_;
    QCheckBox* orcNames_;
    QPushButton* prev_;
    QPushButton* next_;
    QPushButton* duplicate_;
    QPushButton* default_;
};

} // namespace tarnwick
