// The toolbar of the main window as a table: 22 buttons, their hints, their exclusive groups and
// the menu item each one mirrors. A button only triggers its item; the item's state is shown.

#include "editor/ui/MapEdMain.h"

#include "dialogs/HelpBrowser.h"
#include "editor/ui/ToolbarGlyphs.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace tarnwick {

namespace {

struct TToolButtonInfo {
    const char* Name;
    const char* Hint;
    int Group;        // 0: none
    const char* Item; // the menu item it mirrors ("" none)
    bool GapAfter;
    const char* HelpTopic = nullptr; // the guide's page it opens
};

constexpr std::array<TToolButtonInfo, 22> kToolButtons = {{
    {"BtNew", "New", 0, "New1", false},
    {"BtOpen", "Open", 0, "Open1", false},
    {"BtSave", "Save", 0, "Save1", true},
    {"BtLight", "Light", 1, "Light1", false},
    {"BtDark", "Dark", 1, "Dark1", true},
    {"BtPlain", "Plain", 2, "Plain1", false},
    {"BtFiller", "Filler", 2, "Filler1", false},
    {"BtRandom", "Random", 2, "Random1", true},
    {"BtSize1", "1 x 1", 3, "Size11", false},
    {"BtSize3", "3 x 3", 3, "Size31", false},
    {"BtSize5", "5 x 5", 3, "Size51", true},
    {"BtSelect", "Select", 4, "Select1", false},
    {"BtWater", "Water", 4, "Water1", false},
    {"BtDirt", "Dirt", 4, "Dirt1", false},
    {"BtGrass", "Grass", 4, "Grass1", false},
    {"BtTree", "Tree", 4, "Tree1", false},
    {"BtRock", "Rock", 4, "Rock1", false},
    {"BtHWall", "Human Wall", 4, "HumanWall1", false},
    {"BtOWall", "Orc Wall", 4, "OrcWall1", false},
    {"BtCustom", "Custom Brush", 4, "Custom1", false},
    {"BtMovement", "Movement Properties", 4, "Movement1", true},
    {"BtHelp", "Help", 0, "", false, help::kContents},
}};

constexpr int kGroups = 5;
constexpr int kButtonSize = 25;
constexpr int kGlyphSize = 15;
constexpr int kGap = 6;

// An exclusive group refuses to uncheck its checked button, which leaves a tool shown as active
// after a tool without a button was chosen; the group lets go for that one step.
void SetButtonChecked(QToolButton* button, bool checked) {
    if (button->isChecked() == checked)
        return;
    QButtonGroup* group = button->group();
    const bool release = !checked && group != nullptr && group->exclusive();
    if (release)
        group->setExclusive(false);
    button->setChecked(checked);
    if (release)
        group->setExclusive(true);
}

} // namespace

void TMapEdForm::BuildToolbar() {
    auto* row = new QHBoxLayout(toolbarPanel_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    std::array<QButtonGroup*, kGroups> groups{};
    for (int g = 1; g < kGroups; ++g) {
        groups[static_cast<std::size_t>(g)] = new QButtonGroup(this);
        groups[static_cast<std::size_t>(g)]->setExclusive(true);
    }
    for (std::size_t tag = 0; tag < kToolButtons.size(); ++tag) {
        const TToolButtonInfo& info = kToolButtons[tag];
        auto* button = new QToolButton(toolbarPanel_);
        button->setObjectName(info.Name);
        button->setToolTip(info.Hint);
        button->setProperty("tag", static_cast<int>(tag));
        button->setAutoRaise(true);
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setIconSize(QSize(kGlyphSize, kGlyphSize));
        if (info.Group != 0) {
            button->setCheckable(true);
            groups[static_cast<std::size_t>(info.Group)]->addButton(button);
        }
        connect(button, &QToolButton::clicked, this, &TMapEdForm::SpeedButtonClick);
        toolButtons_[tag] = button;
        row->addWidget(button);
        if (info.GapAfter)
            row->addSpacing(kGap);
    }
    row->addStretch();
}

void TMapEdForm::RefreshToolbarGlyphs(int era) {
    const QImage strip = ButtonStrip(era);
    for (std::size_t tag = 0; tag < kToolButtons.size(); ++tag)
        toolButtons_[tag]->setIcon(QIcon(
            QPixmap::fromImage(strip.copy(16 * static_cast<int>(tag), 0, kGlyphSize, kGlyphSize))));
}

// Every button shows its menu item's enabled and checked state.
void TMapEdForm::SyncToolbar() {
    for (std::size_t tag = 0; tag < kToolButtons.size(); ++tag) {
        const char* item = kToolButtons[tag].Item;
        if (*item == '\0')
            continue;
        QAction* a = Action(item);
        QToolButton* b = toolButtons_[tag];
        b->setEnabled(a->isEnabled());
        if (b->isCheckable())
            SetButtonChecked(b, a->isChecked());
    }
}

void TMapEdForm::SpeedButtonClick() {
    auto* button = qobject_cast<QToolButton*>(sender());
    if (button == nullptr)
        return;
    const auto tag = static_cast<std::size_t>(button->property("tag").toInt());
    const char* item = tag < kToolButtons.size() ? kToolButtons[tag].Item : "";
    if (tag < kToolButtons.size() && kToolButtons[tag].HelpTopic != nullptr)
        THelpForm::ShowTopic(kToolButtons[tag].HelpTopic);
    else if (*item != '\0')
        Action(item)->trigger();
    else
        UpdateMenus();
}

} // namespace tarnwick
