/*
 * Shows the map's restriction bits one page at a time in two columns of 16 rows, each row a name
 * and a fixed-font string of marks for players 1 to 8, over a TRestrictionProperties working copy
 * read from the map when the dialog is built. A press on a marks label goes through eventFilter,
 * which turns the click's x into a player using the header's character width, toggles that bit and
 * redraws only that row. The paging, Duplicate, Default and Orc-names controls change the working
 * copy and then call ShowPage, which rewrites the title, the paging buttons and every row. The
 * dialog keeps a reference to the map, which row names are read from on every page.
 */
#include "scenario/ui/RestrictionPropertiesForm.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/HelpBrowser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// Each player number takes three characters, so player p's digit starts at character 3 x p.
constexpr const char* kPlayerHeader = "1  2  3  4  5  6  7  8";
// The length of kPlayerHeader: 8 digits and 14 spaces. The header's pixel width divided by this
// gives one character's width, because the header uses a fixed font and is sized to exactly this
// string.
constexpr int kHeaderChars = 22;
// The first column holds bits 0 to 15 and the second holds bits 16 to 31.
constexpr int kRowsPerColumn = 16;

// Red, blue, green, violet, orange, black, white, yellow.
constexpr std::array<QRgb, 8> kPlayerColours = {0xc00000, 0x0040d0, 0x00a000, 0x8000a0,
                                                0xf08000, 0x000000, 0xffffff, 0xf0f000};

// The coloured squares above the player numbers of a header: player p's square stands 3 x p
// characters from the header's left edge.
class TPlayerSquares : public QWidget {
public:
    TPlayerSquares(QWidget* parent, const QLabel& header) : QWidget(parent), header_(header) {
        // The height is half a text line plus 2, and the squares are 2 less than that. For
        // example, a 14 px line gives a 9 px strip with 7 px squares.
        setFixedHeight(header.fontMetrics().height() / 2 + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The header is read at every paint, so the squares follow its current width. For example,
        // a 176 px header gives w = 8, and player index 3 is drawn at x = 72, above the digit 4.
        const int w = header_.width() / kHeaderChars, side = height() - 2;
        for (int p = 0; p < 8; ++p) {
            painter.setPen(Qt::gray);
            painter.setBrush(QColor(kPlayerColours[static_cast<std::size_t>(p)]));
            painter.drawRect(3 * p * w, 0, side, side);
        }
    }

private:
    // This is the sibling header label in the same grid column, whose width places the squares.
    const QLabel& header_;
};

} // namespace

// values_ is read from the map before any widget exists, and the call to ShowPage at the end puts
// its first page on screen.
TRestrictionPropertiesForm::TRestrictionPropertiesForm(QWidget* parent, const TMapData& map)
    : QDialog(parent), map_(map), values_(TRestrictionProperties::Read(map)) {
    setWindowTitle("Restriction Properties");
    group_ = new QGroupBox(this);
    group_->setObjectName("GroupBox");
    auto* columns = new QHBoxLayout(group_);
    columns->addWidget(BuildColumn(0));
    columns->addWidget(BuildColumn(kRowsPerColumn));

    useDefault_ = new QCheckBox("&Use Default Data", this);
    useDefault_->setObjectName("UseDefaultData");
    // The box starts from the stored flag and is later re-synced by UseOwnRestrictions.
    useDefault_->setChecked(values_.UseDefault);
    connect(useDefault_, &QCheckBox::clicked, this,
            &TRestrictionPropertiesForm::UseDefaultDataClick);
    orcNames_ = new QCheckBox("Show O&rc descriptions", this);
    orcNames_->setObjectName("CbOrcNames");
    connect(orcNames_, &QCheckBox::clicked, this, &TRestrictionPropertiesForm::CbOrcNamesClick);

    prev_ = new QPushButton("<<", this);
    prev_->setObjectName("BtPrev");
    next_ = new QPushButton(">>", this);
    next_->setObjectName("BtNext");
    connect(prev_, &QPushButton::clicked, this, &TRestrictionPropertiesForm::BtPrevClick);
    connect(next_, &QPushButton::clicked, this, &TRestrictionPropertiesForm::BtNextClick);

    auto* buttons = new QDialogButtonBox(this);
    duplicate_ = buttons->addButton("Du&plicate", QDialogButtonBox::ActionRole);
    default_ = buttons->addButton("&Default", QDialogButtonBox::ActionRole);
    QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    AddHelpButton(buttons, help::kRestrictions);
    ok->setDefault(true);
    // This drops whatever the box was already wired to on this dialog. Then only OK accepts and
    // the box's rejected signal rejects, so the two action buttons only run their own slots.
    disconnect(buttons, nullptr, this, nullptr);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(duplicate_, &QPushButton::clicked, this, &TRestrictionPropertiesForm::BtDuplicateClick);
    connect(default_, &QPushButton::clicked, this, &TRestrictionPropertiesForm::BtDefaultClick);

    auto* options = new QHBoxLayout;
    options->addWidget(useDefault_);
    options->addWidget(orcNames_);
    options->addStretch();
    options->addWidget(prev_);
    options->addWidget(next_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addLayout(options);
    layout->addWidget(buttons);
    // The dialog's size follows the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowPage();
}

namespace {

// The widget keeps its space in the layout while hidden.
void KeepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// One column of 16 rows with its player header.
QWidget* TRestrictionPropertiesForm::BuildColumn(int firstBit) {
    // Every character has the same advance here, which CharWidth and the column alignment of the
    // marks depend on.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* column = new QWidget(group_);
    auto* grid = new QGridLayout(column);
    grid->setVerticalSpacing(0);
    auto* header = new QLabel(kPlayerHeader, column);
    header->setObjectName(firstBit == 0 ? "LbPlayer" : "LbPlayer2");
    header->setFont(fixed);
    header->setFixedWidth(header->fontMetrics().horizontalAdvance(kPlayerHeader));
    // Only headers_[0] is read by CharWidth. Both headers use the same font and text, so their
    // widths match.
    headers_[firstBit == 0 ? 0 : 1] = header;
    grid->addWidget(new TPlayerSquares(column, *header), 0, 1);
    grid->addWidget(new QLabel("Player:", column), 1, 0);
    grid->addWidget(header, 1, 1);
    for (int bit = firstBit; bit < firstBit + kRowsPerColumn; ++bit) {
        auto* name = new QLabel(column);
        name->setObjectName(QString("LbText%1").arg(bit));
        auto* marks = new QLabel(column);
        marks->setObjectName(QString("LbBits%1").arg(bit));
        marks->setFont(fixed);
        // Each marks string lines up under the player digits of the header above it.
        marks->setFixedWidth(header->width());
        marks->setCursor(Qt::PointingHandCursor);
        // Presses on this label reach eventFilter, which toggles a bit.
        marks->installEventFilter(this);
        KeepPlaceWhenHidden(name); // shorter pages must not move the buttons
        KeepPlaceWhenHidden(marks);
        // Rows 0 and 1 hold the coloured squares and the header, so bit rows start at grid row 2.
        const int row = bit - firstBit + 2;
        grid->addWidget(name, row, 0);
        grid->addWidget(marks, row, 1);
        names_[static_cast<std::size_t>(bit)] = name;
        bits_[static_cast<std::size_t>(bit)] = marks;
    }
    // The empty row after the last one takes any spare height, so the rows stay packed at the top.
    grid->setRowStretch(kRowsPerColumn + 2, 1);
    return column;
}

// This uses integer division, for example 176 px / 22 = 8 px.
int TRestrictionPropertiesForm::CharWidth() const {
    return headers_[0]->width() / kHeaderChars;
}

void TRestrictionPropertiesForm::ShowPage() {
    group_->setTitle(values_.CurrentPage().Caption);
    prev_->setEnabled(values_.CanGoBack());
    next_->setEnabled(values_.CanGoOn());
    const int rows = values_.RowCount();
    // Rows at or past RowCount are hidden but keep their place. Only the shown rows get their name
    // and marks rewritten.
    for (int bit = 0; bit < kRestrictionBits; ++bit) {
        const bool shown = bit < rows;
        names_[static_cast<std::size_t>(bit)]->setVisible(shown);
        bits_[static_cast<std::size_t>(bit)]->setVisible(shown);
        if (shown) {
            names_[static_cast<std::size_t>(bit)]->setText(
                QString::fromStdString(values_.RowName(map_, bit)));
            ShowRow(bit);
        }
    }
}

void TRestrictionPropertiesForm::ShowRow(int bit) {
    bits_[static_cast<std::size_t>(bit)]->setText(QString::fromStdString(values_.CellText(bit)));
}

bool TRestrictionPropertiesForm::eventFilter(QObject* watched, QEvent* event) {
    // Every press toggles: the second press of a quick double click arrives as a double click.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Returning true consumes the press, so the label never processes it.
        for (int bit = 0; bit < kRestrictionBits; ++bit)
            if (watched == bits_[static_cast<std::size_t>(bit)]) {
                LbBitsMouseDown(bit, static_cast<QMouseEvent*>(event)->position().toPoint().x());
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TRestrictionPropertiesForm::LbBitsMouseDown(int bit, int x) {
    // The x is in the marks label's own coordinates. Both columns use the same font, so one
    // character width serves them both.
    values_.Toggle(TRestrictionProperties::PlayerAt(x, CharWidth()), bit);
    ShowRow(bit);
    // Toggle may change UseDefault, so the check box is re-synced afterwards.
    UseOwnRestrictions();
}

// An edited cell means the scenario's own restrictions: the check box follows the flag.
void TRestrictionPropertiesForm::UseOwnRestrictions() {
    useDefault_->setChecked(values_.UseDefault);
}

void TRestrictionPropertiesForm::BtPrevClick() {
    // Paging past either end is prevented by ShowPage, which disables the button when CanGoBack or
    // CanGoOn is false.
    values_.SetPage(values_.Page() - 1);
    ShowPage();
}

void TRestrictionPropertiesForm::BtNextClick() {
    values_.SetPage(values_.Page() + 1);
    ShowPage();
}

void TRestrictionPropertiesForm::BtDuplicateClick() {
    // Duplicate can change UseDefault as well as the cells, so both the page and the box are
    // refreshed.
    values_.Duplicate();
    ShowPage();
    UseOwnRestrictions();
}

void TRestrictionPropertiesForm::BtDefaultClick() {
    values_.ResetToDefault();
    ShowPage();
}

void TRestrictionPropertiesForm::CbOrcNamesClick() {
    values_.OrcNames = orcNames_->isChecked();
    // The names depend on OrcNames, so the whole page is redrawn.
    ShowPage();
}

void TRestrictionPropertiesForm::UseDefaultDataClick() {
    // This only records the flag and redraws nothing.
    values_.UseDefault = useDefault_->isChecked();
}

} // namespace tarnwick
