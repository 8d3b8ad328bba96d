#pragma once

#include <QDockWidget>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnwick {

// The palette's width beside the map at first start.
inline constexpr int kPaletteWidth = 200;

// One unit item of the palette: what the Tools menu offers, in its group.
struct TPaletteUnit {
    int Type = 0;
    QString Group;  // the menu group, shown as a heading
    QString Name;   // the menu item's caption
    QString Also;   // what the filter also finds it by (the unit it is upgraded from)
    QImage Picture; // in the current player's colour; null when the type has none
    bool Usable = true;
    QString Reason; // why it is not usable for the current player
};

// The unit palette beside the map: every unit the Tools menu offers, with its picture, grouped
// as the menu groups them, and a filter. A click, or Enter on the keyboard, chooses the unit
// exactly as its menu item does (the main window triggers that item).
class TUnitPaletteForm : public QDockWidget {
    Q_OBJECT
public:
    explicit TUnitPaletteForm(QWidget* parent);

    // Fills the palette anew (names, pictures and states), keeping the filter.
    void SetUnits(std::vector<TPaletteUnit> units);
    // Only what is usable, and why not.
    void SetUsable(int type, bool usable, const QString& reason);
    // Marks the unit whose placing tool is current (none: no unit tool).
    void SetActive(std::optional<int> type);
    std::optional<int> Active() const { return active_; }
    // The dock's width that shows every name whole beside its picture, a scroll bar beside.
    int NamesWidth() const;

    QLineEdit* LeFilter() const { return filter_; }
    QTreeWidget* TvUnits() const { return units_; }
    // The item of a type, or null.
    QTreeWidgetItem* ItemOf(int type) const;

    std::function<void(int type)> UnitChosen;
    // The filter hid the active unit: its tool must not stay chosen unseen.
    std::function<void()> ActiveHidden;
    // A key the main window takes before its controls (the digits choosing the player).
    std::function<bool(int key)> WindowKey;
    std::function<void()> Closed;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeFilterTextChanged(const QString& text);
    void ApplyFilter(const QString& text);
    void LeFilterReturnPressed();
    void TvUnitsItemClicked(QTreeWidgetItem* item);
    void Choose(QTreeWidgetItem* item);
    QTreeWidgetItem* FirstShownUnit() const;

    QLineEdit* filter_ = nullptr;
    QTreeWidget* units_ = nullptr;
    std::vector<TPaletteUnit> entries_;
    std::optional<int> active_;
};

} // namespace tarnwick
