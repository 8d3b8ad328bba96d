/*
 * Implements the unit palette dock: a filter line above a tree with one bold, unselectable heading
 * per group and one item per unit. SetUnits rebuilds the tree from a list it keeps in entries_.
 * Each item stores its unit type and its index into entries_, which ApplyFilter uses to match the
 * name or Also text. Clicks, Enter in the filter, and Enter or Space in the list all go through
 * Choose, which reports only enabled unit items through UnitChosen. active_ remembers the type
 * shown in bold and survives a rebuild because SetUnits reapplies it.
 */
#include "editor/ui/UnitPalette.h"

#include "dialogs/SquareIcon.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tarnwick {

namespace {

// Unit pictures become 32 x 32 icons, and the tree's icon size matches.
constexpr int kIconSide = 32;

// Item data role holding the unit type, read by ItemOf and Choose.
constexpr int kTypeRole = Qt::UserRole;
constexpr int kEntryRole = Qt::UserRole + 1; // the unit's index in the entries

bool Matches(const TPaletteUnit& unit, const QString& filter) {
    // An empty filter matches every unit; otherwise the match is a case-insensitive substring of
    // Name or, when set, Also.
    return filter.isEmpty() || unit.Name.contains(filter, Qt::CaseInsensitive) ||
           (!unit.Also.isEmpty() && unit.Also.contains(filter, Qt::CaseInsensitive));
}

} // namespace

TUnitPaletteForm::TUnitPaletteForm(QWidget* parent) : QDockWidget("Unit Palette", parent) {
    setObjectName("UnitPalette");
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    filter_ = new QLineEdit(body);
    filter_->setObjectName("LeFilter");
    filter_->setPlaceholderText("Filter units");
    filter_->setClearButtonEnabled(true);
    // Key presses in both the filter and the list pass through eventFilter below.
    filter_->installEventFilter(this);
    units_ = new QTreeWidget(body);
    units_->setObjectName("TvUnits");
    units_->setHeaderHidden(true);
    units_->setRootIsDecorated(false);
    units_->setIconSize(QSize(kIconSide, kIconSide));
    units_->installEventFilter(this);
    column->addWidget(filter_);
    column->addWidget(units_, 1);
    // Keeps the body at least three quarters of kPaletteWidth wide (150 pixels).
    body->setMinimumWidth(kPaletteWidth * 3 / 4);
    setWidget(body);
    // Giving focus to the dock gives it to the list.
    setFocusProxy(units_);
    connect(filter_, &QLineEdit::textChanged, this, &TUnitPaletteForm::LeFilterTextChanged);
    connect(filter_, &QLineEdit::returnPressed, this, &TUnitPaletteForm::LeFilterReturnPressed);
    connect(units_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { TvUnitsItemClicked(item); });
}

void TUnitPaletteForm::SetUnits(std::vector<TPaletteUnit> units) {
    entries_ = std::move(units);
    // Painting is paused for the rebuild and resumed at the end.
    units_->setUpdatesEnabled(false);
    units_->clear();
    // Keyed by group name; a heading is created with the first unit of its group, so headings
    // appear in the order their groups first occur in the list.
    std::map<QString, QTreeWidgetItem*> groups;
    QFont heading = units_->font();
    heading.setBold(true);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const TPaletteUnit& unit = entries_[index];
        // A reference into the map, so assigning the new heading stores it for later units of the
        // same group.
        QTreeWidgetItem*& group = groups[unit.Group];
        if (group == nullptr) {
            group = new QTreeWidgetItem(units_, QStringList(unit.Group));
            // Enabled but not selectable; Choose ignores headings because they have no parent.
            group->setFlags(Qt::ItemIsEnabled); // a heading, not a choice
            group->setFont(0, heading);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, QStringList(unit.Name));
        item->setData(0, kTypeRole, unit.Type);
        item->setData(0, kEntryRole, static_cast<int>(index));
        item->setIcon(0, SquareIcon(unit.Picture, kIconSide, Qt::transparent));
        // Unusable units stay listed but disabled, with the reason as their tooltip; Choose and
        // FirstShownUnit skip them.
        item->setFlags(Qt::ItemIsSelectable | (unit.Usable ? Qt::ItemIsEnabled : Qt::NoItemFlags));
        item->setToolTip(0, unit.Usable ? unit.Name : unit.Reason);
    }
    units_->expandAll();
    ApplyFilter(filter_->text());
    // Re-marks the previous active type after the rebuild; if that type no longer exists, the
    // selection is cleared.
    SetActive(active_);
    units_->setUpdatesEnabled(true);
}

// A linear search through every group; if a type appears twice, the first match wins.
QTreeWidgetItem* TUnitPaletteForm::ItemOf(int type) const {
    for (int g = 0; g < units_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = units_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->data(0, kTypeRole).toInt() == type)
                return group->child(i);
    }
    return nullptr;
}

void TUnitPaletteForm::SetUsable(int type, bool usable, const QString& reason) {
    QTreeWidgetItem* item = ItemOf(type);
    // Returns early when the item is missing or already in the requested state, so a new reason
    // for a unit that is still unusable leaves the old tooltip.
    if (item == nullptr || item->flags().testFlag(Qt::ItemIsEnabled) == usable)
        return;
    item->setFlags(Qt::ItemIsSelectable | (usable ? Qt::ItemIsEnabled : Qt::NoItemFlags));
    // A usable item's tooltip goes back to its caption.
    item->setToolTip(0, usable ? item->text(0) : reason);
}

void TUnitPaletteForm::SetActive(std::optional<int> type) {
    // Unbolds the previously active item, if it is still in the tree.
    if (QTreeWidgetItem* old = active_ ? ItemOf(*active_) : nullptr) {
        QFont font = old->font(0);
        font.setBold(false);
        old->setFont(0, font);
    }
    active_ = type;
    QTreeWidgetItem* item = type ? ItemOf(*type) : nullptr;
    // An absent or unknown type clears the selection but is still stored in active_.
    if (item == nullptr) {
        units_->clearSelection();
        return;
    }
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    units_->setCurrentItem(item);
    units_->scrollToItem(item);
}

void TUnitPaletteForm::LeFilterTextChanged(const QString& text) {
    ApplyFilter(text);
    // ActiveHidden fires only when the active item exists and the new filter has hidden it.
    if (active_ && ActiveHidden && ItemOf(*active_) != nullptr && ItemOf(*active_)->isHidden())
        ActiveHidden();
}

void TUnitPaletteForm::ApplyFilter(const QString& text) {
    // Surrounding spaces in the filter are ignored.
    const QString filter = text.trimmed();
    for (int g = 0; g < units_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = units_->topLevelItem(g);
        bool any = false;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            const bool shown = Matches(
                entries_[static_cast<std::size_t>(item->data(0, kEntryRole).toInt())], filter);
            item->setHidden(!shown);
            any = any || shown;
        }
        // A group with no matching unit is hidden along with its units.
        group->setHidden(!any);
    }
}

QTreeWidgetItem* TUnitPaletteForm::FirstShownUnit() const {
    for (int g = 0; g < units_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = units_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            // Only children are visited, so headings are never returned; hidden and disabled units
            // are skipped.
            if (!item->isHidden() && item->flags().testFlag(Qt::ItemIsEnabled))
                return item;
        }
    }
    return nullptr;
}

// Enter in the filter chooses the first usable unit it leaves.
void TUnitPaletteForm::LeFilterReturnPressed() {
    Choose(FirstShownUnit());
}

void TUnitPaletteForm::TvUnitsItemClicked(QTreeWidgetItem* item) {
    Choose(item);
}

void TUnitPaletteForm::Choose(QTreeWidgetItem* item) {
    // Ignores null items, headings (which have no parent) and disabled units.
    if (item == nullptr || item->parent() == nullptr || !item->flags().testFlag(Qt::ItemIsEnabled))
        return;
    if (UnitChosen)
        UnitChosen(item->data(0, kTypeRole).toInt());
}

int TUnitPaletteForm::NamesWidth() const {
    QFont bold = units_->font(); // the active unit's name is bold
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const TPaletteUnit& unit : entries_)
        widest = std::max(widest, metrics.horizontalAdvance(unit.Name));
    const QStyle* style = units_->style();
    // One row's width: indentation, icon, the widest bold name, focus-frame margins on both sides
    // and 8 pixels of spacing.
    const int item = units_->indentation() + units_->iconSize().width() + widest +
                     4 * style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8; // icon spacing
    // Adds the tree's frame on both sides and room for a vertical scroll bar.
    const int list = item + 2 * units_->frameWidth() +
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, units_);
    const QMargins margins = widget()->layout()->contentsMargins();
    // Never less than kPaletteWidth, so a computed 180 still gives 200.
    return std::max(kPaletteWidth,
                    list + margins.left() + margins.right() +
                        2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this));
}

// Down in the filter goes to the list; Enter or Space in the list chooses its current unit;
// the digits in the list choose the player as everywhere in the main window.
bool TUnitPaletteForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDockWidget::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    // Unmodified keys in the list go to WindowKey first, and any key it takes stops here.
    if (watched == units_ && press->modifiers() == Qt::NoModifier && WindowKey && WindowKey(key))
        return true;
    // Down in the filter moves the focus and the current item to the first usable shown unit
    // without choosing it.
    if (watched == filter_ && key == Qt::Key_Down) {
        units_->setFocus();
        if (QTreeWidgetItem* first = FirstShownUnit())
            units_->setCurrentItem(first);
        return true;
    }
    // Enter or Space, with any modifiers, chooses the list's current item.
    if (watched == units_ &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Choose(units_->currentItem());
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void TUnitPaletteForm::closeEvent(QCloseEvent* event) {
    // Closed fires after the base class has handled the close event.
    QDockWidget::closeEvent(event);
    if (Closed)
        Closed();
}

} // namespace tarnwick
