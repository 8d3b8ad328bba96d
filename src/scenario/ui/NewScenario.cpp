/*
 * Builds the New Scenario dialog from two radio-button groups side by side, one for map size and
 * one for terrain. Each button's id in its group is its position in the list. The dialog's
 * accessors turn the checked ids into a map edge length and an era number.
 */
#include "scenario/ui/NewScenario.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"
#include <QButtonGroup>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

QButtonGroup* RadioGroup(QWidget* parent, QBoxLayout* into, const QString& caption,
                         const QStringList& items) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    // The button group is parented to the dialog rather than to the box, and each button's id is
    // its list index.
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        layout->addWidget(button);
        group->addButton(button, i);
    }
    into->addWidget(box);
    return group;
}

} // namespace

TNewScenarioForm::TNewScenarioForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("New Scenario");
    auto* columns = new QHBoxLayout;
    size_ = RadioGroup(
        this, columns, "Map Size",
        {"&Large (128x128)", "&Medium (96x96)", "&Small (64x64)", "&Extra Small (32x32)"});
    type_ =
        RadioGroup(this, columns, "Terrain Type", {"&Forest", "&Winter", "Waste&land", "Swam&p"});
    QDialogButtonBox* buttons = OkCancelHelpButtons(this, help::kNewScenario);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TNewScenarioForm::showEvent(QShowEvent* event) {
    // Every showing starts again from Large and Winter, the button at index 1 of the terrain
    // group, whatever was chosen the last time.
    size_->button(0)->setChecked(true);
    type_->button(1)->setChecked(true);
    QDialog::showEvent(event);
}

int TNewScenarioForm::MapSize() const {
    // Ids 0 to 3 give 128, 96, 64 and 32. When no button is checked, the id is -1; it is raised to
    // 0 and gives 128.
    return 128 - 32 * std::max(0, size_->checkedId());
}

int TNewScenarioForm::Era() const {
    // The era is the checked terrain's list index: Forest 0, Winter 1, Wasteland 2, Swamp 3. When
    // no button is checked, the result is 0.
    return std::max(0, type_->checkedId());
}

} // namespace tarnwick
