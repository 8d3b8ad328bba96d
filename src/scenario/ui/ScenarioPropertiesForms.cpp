/*
 * Provides three dialogs over working copies from ScenarioProperties. TMapPropertiesForm is filled
 * by Show and builds a fresh value in Values. The player and starting-conditions forms copy the
 * values in Show, update that copy as the user acts, and hand it back through Values. In the
 * player form, the AI lists depend on the displayed level and the Zer2uZo flag, so changes to
 * either refill them through FillAILists, and filling_ silences the AI slot meanwhile. The
 * starting-conditions form validates a field when the user leaves it, through focus-in, typing
 * into another field, OK or Duplicate. current_ records the field in use and validating_ stops
 * re-entry while an error message has the focus.
 */
#include "scenario/ui/ScenarioPropertiesForms.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// The index of each item is its button id and the stored Era value.
constexpr std::array<const char*, 4> kEraItems = {"&Forest", "&Winter", "Waste&land", "Swamp"};
constexpr std::array<const char*, 3> kLevelItems = {"Standard", "More (+Tides)",
                                                    "All (+Expansion)"};
constexpr std::array<const char*, 3> kResourceHeadings = {"Gold", "Lumber", "Oil"};

} // namespace

// ---- Map Properties ----

TMapPropertiesForm::TMapPropertiesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Map Properties");
    auto* box = new QGroupBox("Terrain Type", this);
    auto* column = new QVBoxLayout(box);
    type_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < kEraItems.size(); ++i) {
        auto* button = new QRadioButton(kEraItems[i], box);
        column->addWidget(button);
        type_->addButton(button, static_cast<int>(i));
    }
    auto* label = new QLabel("&Map Description:", this);
    description_ = new QLineEdit(this);
    // The length is limited in characters. Values limits it again before the bytes are made.
    description_->setMaxLength(kDescriptionChars);
    label->setBuddy(description_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addWidget(description_);
    layout->addWidget(OkCancelHelpButtons(this, help::kMapProperties));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TMapPropertiesForm::Show(const TMapProperties& values) {
    // An Era outside 0 to 3 has no button, so the previous choice is left as it is.
    if (QAbstractButton* button = type_->button(values.Era))
        button->setChecked(true);
    // Each stored byte becomes one character.
    description_->setText(QString::fromLatin1(values.Description.c_str()));
}

TMapProperties TMapPropertiesForm::Values() const {
    TMapProperties values;
    // checkedId is -1 when no button is checked, which is stored as 0, the first item.
    values.Era = std::max(0, type_->checkedId());
    // The game reads the description as bytes; characters beyond one byte become '?'.
    values.Description = description_->text().left(kDescriptionChars).toLatin1().toStdString();
    return values;
}

// ---- Player Properties ----

TPlayerPropertiesForm::TPlayerPropertiesForm(QWidget* parent, const TMapData& map)
    : QDialog(parent), map_(map) {
    setWindowTitle("Player Properties");
    auto* players = new QWidget(this);
    auto* grid = new QGridLayout(players);
    grid->addWidget(new QLabel("Race", players), 0, 1, 1, 2);
    grid->addWidget(new QLabel("Controller", players), 0, 3);
    grid->addWidget(new QLabel("A.I. Players", players), 0, 4);
    // Grid row 0 holds the headings, so player p sits on row p + 1.
    for (int p = 0; p < kPropertyPlayers; ++p) {
        const auto up = static_cast<std::size_t>(p);
        grid->addWidget(new QLabel(kPlayerRowLabels[up], players), p + 1, 0);
        races_[up] = new QButtonGroup(this);
        // Button id 0 is Human and 1 is Orc, the same numbers stored in Race.
        for (int race = 0; race < 2; ++race) {
            auto* button = new QRadioButton(race == 0 ? "Human" : "Orc", players);
            races_[up]->addButton(button, race);
            grid->addWidget(button, p + 1, 1 + race);
        }
        // idClicked fires only on user clicks, so the check-setting in Show does not write back
        // into values_.
        connect(races_[up], &QButtonGroup::idClicked, this,
                [this, up](int race) { values_.Race[up] = static_cast<std::uint8_t>(race); });
        controllers_[up] = new QComboBox(players);
        controllers_[up]->setObjectName(QString("CbCtrl%1").arg(p + 1));
        for (const char* item : kControllerItems)
            controllers_[up]->addItem(item);
        // activated is emitted only for user choices, not for the setCurrentIndex calls in Show.
        connect(controllers_[up], &QComboBox::activated, this,
                &TPlayerPropertiesForm::CbCtrlChange);
        grid->addWidget(controllers_[up], p + 1, 3);
        ais_[up] = new QComboBox(players);
        ais_[up]->setObjectName(QString("CbAI%1").arg(p + 1));
        // The items are added later by FillAILists, because they depend on the level.
        connect(ais_[up], &QComboBox::activated, this, &TPlayerPropertiesForm::CbAIChange);
        grid->addWidget(ais_[up], p + 1, 4);
    }
    auto* levelBox = new QGroupBox("Displayed A.I.s", this);
    auto* levelColumn = new QVBoxLayout(levelBox);
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        levels_[level] = new QRadioButton(kLevelItems[level], levelBox);
        connect(levels_[level], &QRadioButton::clicked, this, &TPlayerPropertiesForm::RgLevelClick);
        levelColumn->addWidget(levels_[level]);
    }
    zer2uzo_ = new QCheckBox("Zer2uZo Names", levelBox);
    connect(zer2uzo_, &QCheckBox::clicked, this, &TPlayerPropertiesForm::CbZer2uZoClick);
    levelColumn->addWidget(zer2uzo_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(players);
    layout->addWidget(levelBox);
    layout->addWidget(OkCancelHelpButtons(this, help::kPlayerProperties));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QRadioButton* TPlayerPropertiesForm::RaceButton(int player, int race) const {
    return qobject_cast<QRadioButton*>(races_[static_cast<std::size_t>(player)]->button(race));
}

void TPlayerPropertiesForm::Show(const TPlayerProperties& values) {
    values_ = values;
    // The displayed level is recomputed by RequiredLevel instead of being taken as passed in.
    values_.Level = values_.RequiredLevel();
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        // Neither button for a race other than Human or Orc.
        races_[p]->setExclusive(false);
        for (QAbstractButton* button : races_[p]->buttons())
            button->setChecked(false);
        races_[p]->setExclusive(true);
        if (QAbstractButton* button = races_[p]->button(values_.Race[p]))
            button->setChecked(true);
        controllers_[p]->setCurrentIndex(ControllerItemOf(values_.Controller[p]));
    }
    // Level must lie in 0 to 2 here, because it indexes the three level buttons.
    levels_[static_cast<std::size_t>(values_.Level)]->setChecked(true);
    FillAILists();
    UpdateLevelButtons();
}

void TPlayerPropertiesForm::FillAILists() {
    // While the lists are cleared and refilled, CbAIChange returns at once.
    filling_ = true;
    const auto items = values_.AIList(map_);
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        QComboBox* list = ais_[p];
        list->clear();
        for (const auto& [name, ai] : items)
            list->addItem(QString::fromStdString(name), ai);
        // Each item carries its AI value as data. If the player's AI is not in the list, findData
        // gives -1 and the box shows no item.
        list->setCurrentIndex(list->findData(static_cast<int>(values_.AI[p])));
    }
    filling_ = false;
}

void TPlayerPropertiesForm::UpdateLevelButtons() {
    for (std::size_t level = 0; level < levels_.size(); ++level)
        levels_[level]->setEnabled(values_.LevelAvailable(static_cast<int>(level)));
    // The current level is checked again, because ChooseAI may have moved it.
    levels_[static_cast<std::size_t>(values_.Level)]->setChecked(true);
}

void TPlayerPropertiesForm::CbCtrlChange() {
    // sender identifies which of the eight boxes was used. Its item index is converted back to a
    // controller value.
    for (std::size_t p = 0; p < kPropertyPlayers; ++p)
        if (sender() == controllers_[p] && controllers_[p]->currentIndex() >= 0)
            values_.Controller[p] =
                ControllerValueOf(static_cast<TControllerItem>(controllers_[p]->currentIndex()));
}

void TPlayerPropertiesForm::CbAIChange() {
    if (filling_)
        return;
    for (std::size_t p = 0; p < kPropertyPlayers; ++p) {
        if (sender() != ais_[p] || ais_[p]->currentIndex() < 0)
            continue;
        const int level = values_.Level;
        values_.ChooseAI(static_cast<int>(p), ais_[p]->currentData().toInt());
        // The list's contents depend on the level, so all lists are rebuilt only when ChooseAI
        // changed it.
        if (values_.Level != level)
            FillAILists();
    }
    UpdateLevelButtons();
}

void TPlayerPropertiesForm::RgLevelClick() {
    for (std::size_t level = 0; level < levels_.size(); ++level)
        if (sender() == levels_[level])
            values_.ChooseLevel(static_cast<int>(level));
    // The level may change the offered AIs, so the lists are refilled. UpdateLevelButtons then
    // checks whichever level values_ actually holds.
    FillAILists();
    UpdateLevelButtons();
}

void TPlayerPropertiesForm::CbZer2uZoClick() {
    values_.Zer2uZo = zer2uzo_->isChecked();
    // The lists are refilled for this flag only while level 2, "All (+Expansion)", is displayed.
    if (values_.Level == 2)
        FillAILists();
}

// ---- Starting Conditions ----

TStartingConditionsForm::TStartingConditionsForm(QWidget* parent, TUserDialogs& dialogs)
    : QDialog(parent), dialogs_(dialogs) {
    setWindowTitle("Starting Conditions");
    auto* box = new QGroupBox("Starting Resources", this);
    auto* grid = new QGridLayout(box);
    for (std::size_t r = 0; r < kResourceHeadings.size(); ++r)
        grid->addWidget(new QLabel(kResourceHeadings[r], box), 0, static_cast<int>(r) + 1);
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        // Fields are numbered row by row, three per player. For example, k = 7 gives player index
        // 2 and resource 1, lumber.
        const int player = static_cast<int>(k / 3), resource = static_cast<int>(k % 3);
        if (resource == 0)
            grid->addWidget(new QLabel(kPlayerRowLabels[k / 3], box), player + 1, 0);
        edits_[k] = new QLineEdit(box);
        edits_[k]->setObjectName(QString("Edit%1").arg(k + 1));
        // The filter sees each focus-in, which is where leaving the previous field is checked.
        edits_[k]->installEventFilter(this);
        // textEdited fires only on typing, not on the setText calls in Show, Duplicate or
        // validation.
        connect(edits_[k], &QLineEdit::textEdited, this, [this, k] { FieldEdited(k); });
        grid->addWidget(edits_[k], player + 1, resource + 1);
    }
    QDialogButtonBox* buttons =
        FieldDialogButtons(this, "&Duplicate", ok_, duplicate_, help::kStartingConditions);
    // OK and Duplicate go to slots that validate the current field before acting.
    connect(ok_, &QPushButton::clicked, this, &TStartingConditionsForm::BtOKClick);
    connect(duplicate_, &QPushButton::clicked, this, &TStartingConditionsForm::BtDuplicateClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TStartingConditionsForm::Show(const TStartingConditions& values) {
    values_ = values;
    // No field counts as current, so the first focus-in after Show validates nothing.
    current_ = edits_.size();
    for (std::size_t k = 0; k < edits_.size(); ++k)
        edits_[k]->setText(QString::number(values_.Values[k]));
}

bool TStartingConditionsForm::ValidateField(std::size_t k) {
    const std::optional<std::uint16_t> value = ParseResource(edits_[k]->text().toStdString());
    if (!value) {
        // The message box and setFocus both move the focus. validating_ keeps the resulting events
        // from validating again.
        validating_ = true;
        dialogs_.MessageDlg(kResourceError, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        edits_[k]->setFocus();
        validating_ = false;
        return false;
    }
    values_.Values[k] = *value;
    // The text is rewritten from the parsed number, so the field shows what is stored.
    edits_[k]->setText(QString::number(*value));
    return true;
}

// Typing in another field leaves the one before, even when no focus change told us.
void TStartingConditionsForm::FieldEdited(std::size_t k) {
    // validating_ stops a second check while an error message is being handled.
    if (current_ != k && current_ < edits_.size() && !validating_)
        ValidateField(current_);
    current_ = k;
}

bool TStartingConditionsForm::ValidateFocusedField() {
    // With no field current there is nothing to check, so the result is true.
    return current_ >= edits_.size() || ValidateField(current_);
}

bool TStartingConditionsForm::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        if (watched != edits_[k])
            continue;
        // A field is checked when the user moves on to another one (or presses OK or
        // Duplicate), never when the dialog is cancelled or another program is chosen.
        if (event->type() == QEvent::FocusIn && !WindowFocusChange(event)) {
            if (!validating_ && current_ < edits_.size() && current_ != k &&
                !ValidateField(current_))
                return false; // the focus went back to the wrong field
            // The field that gains focus becomes the one to validate when the user leaves it.
            current_ = k;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TStartingConditionsForm::BtOKClick() {
    if (ValidateFocusedField())
        accept();
}

void TStartingConditionsForm::BtDuplicateClick() {
    if (!ValidateFocusedField())
        return;
    values_.Duplicate();
    // This mirrors Duplicate in values_ on screen. k % 3 picks the same resource in the first row,
    // for example field 10 takes the text of field 1 (lumber).
    for (std::size_t k = 3; k < edits_.size(); ++k)
        edits_[k]->setText(edits_[k % 3]->text());
}

} // namespace tarnwick
