/*
 * Two tool windows that pass their results to the editor through std::function callbacks rather
 * than signals. The custom brush form turns a brush type and a set of corner or side boxes into a
 * tile group. It paints that group's sixteen pictures as a 4 x 4 preview and reports the clicked
 * cell as group * 16 + cell. Any change to the type or the boxes first drops the highlighted pick
 * and the current brush. The movement form shows the flags of the cell under the pointer read-only
 * and turns edits of its brush controls into a new movement value.
 */
#include "terrain/ui/CustomTileForm.h"

#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "terrain/CustomBrush.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

namespace {

// Preview cell pitch: a 32-pixel picture plus a 1-pixel black line, so the 4 x 4 preview is 4 * 33
// + 1 = 133 pixels square.
constexpr int kCell = 33;
// Shown by PickAt when the chosen cell is a destroyed wall slot; only a Yes answer lets the pick
// go on.
constexpr const char* kDestroyedWallQuestion =
    "WarCraft 2 will crash if you use a \"Destroyed Wall\" tile and attack it.\rIf you want to use "
    "this tile make sure to "
    "change it's movement properties to something other than \"Wall\".\rDo you really want to use "
    "this tile ?";

// The eight boxes around the preview and their corner and side bits.
struct TBox {
    const char* name;
    int corner; // 0: not a corner box
    int side;   // 0: not a side box
};
// Order matches boxes_ and the grid places in the constructor. Corner bits are NW 1, NE 2, SW 4,
// SE 8; side bits are S 1, E 2, N 4, W 8. Each box has exactly one nonzero bit, and that bit
// decides whether the box shows for a type.
constexpr std::array<TBox, 8> kBoxes = {{
    {"N", 0, 4},
    {"NE", 2, 0},
    {"E", 0, 2},
    {"SE", 8, 0},
    {"S", 0, 1},
    {"SW", 4, 0},
    {"W", 0, 8},
    {"NW", 1, 0},
}};

} // namespace

TCustomTileForm::TCustomTileForm(QWidget* parent, TUserDialogs& dialogs)
    : QWidget(parent, Qt::Tool), dialogs_(dialogs) {
    setWindowTitle("Custom Brush");
    type_ = new QComboBox(this);
    for (const TCustomBrushType& t : kCustomBrushTypeList)
        type_->addItem(t.Name);
    // No type is selected until the first show, and the slot is connected only after this line, so
    // TypeListChange and the first Recompute run from showEvent rather than during construction.
    type_->setCurrentIndex(-1);
    connect(type_, &QComboBox::currentIndexChanged, this, &TCustomTileForm::TypeListChange);
    auto* grid = new QGridLayout;
    // Grid rows and columns of the eight boxes in kBoxes order, ringing the Invert button at the
    // centre (1, 1).
    const std::array<std::pair<int, int>, 8> places = {
        {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}};
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        boxes_[i] = new QCheckBox(kBoxes[i].name, this);
        boxes_[i]->setObjectName(kBoxes[i].name);
        connect(boxes_[i], &QCheckBox::clicked, this, &TCustomTileForm::BoxClick);
        grid->addWidget(boxes_[i], places[i].first, places[i].second);
    }
    auto* invert = new QPushButton("&Invert", this);
    connect(invert, &QPushButton::clicked, this, &TCustomTileForm::BtInvertClick);
    grid->addWidget(invert, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Type", this));
    layout->addWidget(type_);
    layout->addLayout(grid);
    // Empty space under the boxes where paintEvent draws the 133-pixel preview at the bottom of
    // the window.
    layout->addSpacing(4 * kCell + 4);
    // The width must hold the preview at x = 10 plus its margins, so it is at least 4 * 33 + 24 =
    // 156 pixels.
    setFixedWidth(std::max(sizeHint().width(), 4 * kCell + 24));
    setFixedHeight(sizeHint().height());
}

// Finds a box by its compass name from kBoxes, such as "SE"; returns null for any other name.
QCheckBox* TCustomTileForm::Box(const char* name) const {
    for (QCheckBox* box : boxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

// Builds the bit mask from the checked boxes of the current type. A child's isVisible is false
// while the form itself is hidden, so in that case every box is read; boxes of the other kind add
// 0 anyway. Example: a side type with N and E checked gives 4 | 2 = 6, and a corner type with NW
// and SE checked gives 1 | 8 = 9. With no type selected, the corner bits are used.
int TCustomTileForm::Mask() const {
    const int entry = type_->currentIndex();
    const bool sides = entry >= 0 && kCustomBrushTypeList[static_cast<std::size_t>(entry)].Sides;
    int mask = 0;
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (boxes_[i]->isVisible() || !isVisible())
            if (boxes_[i]->isChecked())
                mask |= sides ? kBoxes[i].side : kBoxes[i].corner;
    return mask;
}

// The old highlight and the picked brush belong to the previous group, so both are dropped before
// group_ changes; the preview then repaints with the new group's pictures.
void TCustomTileForm::Recompute() {
    GiveUp();
    if (BrushDropped)
        BrushDropped();
    group_ = CustomBrushGroup(type_->currentIndex(), Mask());
    update();
}

void TCustomTileForm::GiveUp() {
    highlighted_.reset();
    update();
}

// Shows only the boxes whose bit is nonzero for the new type's kind; hidden boxes keep their
// checked state.
void TCustomTileForm::TypeListChange() {
    const int entry = type_->currentIndex();
    const bool sides = entry >= 0 && kCustomBrushTypeList[static_cast<std::size_t>(entry)].Sides;
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        boxes_[i]->setVisible(sides ? kBoxes[i].side != 0 : kBoxes[i].corner != 0);
    Recompute();
}

void TCustomTileForm::BoxClick() {
    Recompute();
}

// Flips all eight boxes, hidden ones included, so switching kind afterwards also sees the flipped
// states.
void TCustomTileForm::BtInvertClick() {
    for (QCheckBox* box : boxes_)
        box->setChecked(!box->isChecked());
    Recompute();
}

// Selecting the first type on first show fires TypeListChange, which sets the visible boxes and
// the first group.
void TCustomTileForm::showEvent(QShowEvent* event) {
    if (type_->currentIndex() < 0)
        type_->setCurrentIndex(0);
    QWidget::showEvent(event);
}

// px and py are relative to the preview's top left. The explicit negative check is needed because
// integer division rounds -1 / 33 to 0. Example: (70, 40) gives column 2, row 1 and cell v = 6;
// with group_ 5 the tile is 5 * 16 + 6 = 86.
bool TCustomTileForm::PickAt(int px, int py) {
    const int c = px / kCell, r = py / kCell;
    if (px < 0 || py < 0 || c > 3 || r > 3 || map_ == nullptr)
        return false;
    const int v = c + 4 * r;
    // A declined warning leaves the previous highlight and brush as they were.
    if (IsDestroyedWallSlot(map_->Terrain(), type_->currentIndex(), group_, v) &&
        dialogs_.MessageDlg(kDestroyedWallQuestion, TMsgDlgType::mtWarning,
                            TMsgDlgButtons::mbYesCancel) != TModalResult::mrYes)
        return false;
    highlighted_ = v;
    update();
    if (TilePicked)
        TilePicked(static_cast<std::uint16_t>(group_ * 16 + v));
    return true;
}

void TCustomTileForm::mousePressEvent(QMouseEvent* event) {
    // preview_ is only set by paintEvent, so clicks are mapped against the last painted position;
    // PickAt rejects points outside the 4 x 4 cells.
    const QPoint p = event->position().toPoint() - preview_.topLeft();
    PickAt(p.x(), p.y());
}

void TCustomTileForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Placed from the window's current height so the preview stays at the bottom; the black fill
    // shows through as the one-pixel lines between cells.
    preview_ = QRect(10, height() - 4 * kCell - 6, 4 * kCell + 1, 4 * kCell + 1);
    painter.fillRect(preview_, Qt::black);
    if (map_ == nullptr || map_->Terrain().TilesBmp() == nullptr)
        return;
    const TMyBitmap& tiles = *map_->Terrain().TilesBmp();
    // The QImage uses the bitmap's pixel buffer in place, so the tiles bitmap must outlive this
    // paint. Pictures are cut at x = 0 and the row returned for each tile.
    QImage image(tiles.Pixels(), tiles.Width(), tiles.Height(), tiles.RowLength(),
                 QImage::Format_Indexed8);
    QList<QRgb> colors;
    for (std::uint32_t c : tiles.Colors())
        colors.append(0xFF000000u | c);
    image.setColorTable(colors);
    for (int v = 0; v < 16; ++v) {
        const int c = v % 4, r = v / 4;
        auto [tx, ty] =
            map_->Terrain().GetTilePosInBmp(static_cast<std::uint16_t>(group_ * 16 + v));
        if (ty < 0)
            ty = 32; // the blank picture
        const QPoint at = preview_.topLeft() + QPoint(kCell * c + 1, kCell * r + 1);
        painter.drawImage(at, image, QRect(0, ty, 32, 32));
        // The outline is inset so it stays inside the 32-pixel picture.
        if (highlighted_ == v) {
            painter.setPen(QPen(Qt::white, 2));
            painter.drawRect(QRect(at, QSize(32, 32)).adjusted(1, 1, -1, -1));
        }
    }
}

// The cell checkboxes are disabled because they only show the cell under the pointer; all three
// brush controls route to Changed.
TMovementPropertiesForm::TMovementPropertiesForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle("Movement Properties");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Left Button: Apply,   Right: Pick up", this));
    cellGroup_ = new QGroupBox("Tile at (0,0)", this);
    auto* cell = new QVBoxLayout(cellGroup_);
    cellType_ = new QLabel("unknown", cellGroup_);
    cellNoFlyers_ = new QCheckBox("No Flyers", cellGroup_);
    cellNoOthers_ = new QCheckBox("No Others", cellGroup_);
    cellNoFlyers_->setEnabled(false);
    cellNoOthers_->setEnabled(false);
    cell->addWidget(cellType_);
    cell->addWidget(cellNoFlyers_);
    cell->addWidget(cellNoOthers_);
    auto* brushGroup = new QGroupBox("Current Brush", this);
    auto* brush = new QVBoxLayout(brushGroup);
    brushType_ = new QComboBox(brushGroup);
    for (const TMovementType& t : kMovementTypes)
        brushType_->addItem(t.Name);
    brushNoFlyers_ = new QCheckBox("No Flyers", brushGroup);
    brushNoOthers_ = new QCheckBox("No Others", brushGroup);
    brush->addWidget(brushType_);
    brush->addWidget(brushNoFlyers_);
    brush->addWidget(brushNoOthers_);
    grid_ = new QCheckBox("Show Movement Grid", this);
    layout->addWidget(cellGroup_);
    layout->addWidget(brushGroup);
    layout->addWidget(grid_);
    connect(brushType_, &QComboBox::currentIndexChanged, this, &TMovementPropertiesForm::Changed);
    connect(brushNoFlyers_, &QCheckBox::clicked, this, &TMovementPropertiesForm::Changed);
    connect(brushNoOthers_, &QCheckBox::clicked, this, &TMovementPropertiesForm::Changed);
    connect(grid_, &QCheckBox::clicked, this, [this](bool on) {
        if (GridToggled)
            GridToggled(on);
    });
    // Room for the longest name from the start, and a size that never changes: the window must
    // not grow over the map while the pointer moves or the list opens.
    int widest = QFontMetrics(cellType_->font()).horizontalAdvance("unknown");
    for (const TMovementType& t : kMovementTypes)
        widest = std::max(widest, QFontMetrics(cellType_->font()).horizontalAdvance(t.Name));
    cellType_->setMinimumWidth(widest);
    brushType_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFixedSize(sizeHint());
}

// sqm is the cell's movement value; the type name and both flags are read from it.
void TMovementPropertiesForm::ShowCell(int x, int y, std::uint16_t sqm) {
    cellGroup_->setTitle(QString("Tile at (%1,%2)").arg(x).arg(y));
    cellType_->setText(QString::fromStdString(MovementTypeName(sqm)));
    cellNoFlyers_->setChecked(HasNoFlyers(sqm));
    cellNoOthers_->setChecked(HasNoOthers(sqm));
}

void TMovementPropertiesForm::ShowBrush(std::uint16_t value) {
    // updating_ keeps Changed from treating the programmatic index change as an edit, because
    // setCurrentIndex emits currentIndexChanged; setChecked does not emit clicked.
    updating_ = true;
    brush_ = value;
    const auto index = MovementTypeIndex(value);
    // A value that matches no type leaves the list unselected, which shows the "unknown"
    // placeholder.
    brushType_->setCurrentIndex(index.value_or(-1));
    if (!index)
        brushType_->setPlaceholderText("unknown");
    brushNoFlyers_->setChecked(HasNoFlyers(value));
    brushNoOthers_->setChecked(HasNoOthers(value));
    updating_ = false;
}

void TMovementPropertiesForm::Changed() {
    if (updating_)
        return;
    const int index = brushType_->currentIndex();
    // The new value is built from the previous brush_ together with the controls; with no type
    // selected, nullopt is passed for the type.
    const std::uint16_t value =
        ChangedMovementBrush(brush_, index >= 0 ? std::optional<int>(index) : std::nullopt,
                             brushNoFlyers_->isChecked(), brushNoOthers_->isChecked());
    brush_ = value;
    if (BrushChanged)
        BrushChanged(value);
}

void TMovementPropertiesForm::SetGrid(bool on) {
    // setChecked does not emit clicked, so GridToggled is not called back from here.
    grid_->setChecked(on);
}

void TMovementPropertiesForm::closeEvent(QCloseEvent* event) {
    // Closed is called on every close event, before the base handler runs.
    if (Closed)
        Closed();
    QWidget::closeEvent(event);
}

} // namespace tarnwick
