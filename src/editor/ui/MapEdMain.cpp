// The main window: its layout, start-up and shut-down, the settings, the scroll bars and the
// minimap's place. Menus, toolbar and handlers live in the files named after them.

#include "editor/ui/MapEdMain.h"

#include "editor/ui/MainWindowParts.h"
#include "editor/ViewZoom.h"

#include "dialogs/AIProperties.h"
#include "dialogs/GoldOilAmount.h"
#include "dialogs/HelpBrowser.h"
#include "dialogs/Info.h"
#include "dialogs/MapEdMiniMap.h"
#include "dialogs/SelectUnit.h"
#include "editor/GameDirectory.h"
#include "editor/LayerView.h"
#include "editor/ui/MapEdAbout.h"
#include "editor/ui/MapEdSplash.h"
#include "editor/ui/MapStats.h"
#include "editor/ui/MapView.h"
#include "editor/ui/ToolbarGlyphs.h"
#include "editor/ui/ToolWindows.h"
#include "editor/ui/UnitPalette.h"
#include "editor/UnitDialogs.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/TextCodec.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/ui/NewScenario.h"
#include "terrain/ui/CustomTileForm.h"
#include "terrain/ui/DecorateTerrain.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

constexpr int kToolbarHeight = 33;
// One arrow step of both scroll bars, and their page step until UpdateScrollBars replaces it with
// the view's size.
constexpr int kScrollStep = 32;
// The second status panel has a fixed width; the third only has a minimum, so longer tool text
// widens it.
constexpr int kStatusPanel2Width = 56;
constexpr int kStatusPanel3Width = 20;
// Shown by StartUp when the search ends without a game directory whose data loaded.
constexpr const char* kCannotStartText =
    "Tarnwick cannot start without the directory of WarCraft II (the one that holds WAR2.EXE and "
    "the DATA folder).\n\nStart it again and locate WAR2.EXE, or give the directory on the "
    "command line: tarnwick --war2path DIR. Without the game, the demo data made by "
    "\"tarnwick-demodata DIR\" (scripts/run does this) will do.";

} // namespace

std::filesystem::path SettingsFile() {
    return SettingsDirectory() / "tarnwick.ini";
}

QSize ScreenSize() {
    const QScreen* screen = QApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

// The game data is not read here: StartUp does that on the first show. BuildWindow must come first
// because BuildToolbar fills toolbarPanel_, and the handlers below reach view_ and the menu items.
TMapEdForm::TMapEdForm(TUserDialogs& dialogs, TStartOptions options, TMapEdSplashForm* splash)
    : dialogs_(dialogs), options_(std::move(options)), splash_(splash) {
    // FormCreate
    TRandom::SeedFromClock();
    BuildWindow();
    BuildToolbar();
    BuildMenus();
    newScenario_ = new TNewScenarioForm(this);
    // Until StartUp creates editor_, the statistics text is empty.
    mapStats_ = new TMapStatsForm(
        this, [this] { return editor_ ? editor_->Status().MapStatsText() : std::string(); });
    aiProperties_ = new TAIPropertiesForm(this);
    amount_ = new TGoldOilAmountForm(this);
    selectUnits_ = new TSelectUnitForm(this);
    ConnectToolWindows();
    ConnectMapView();
    BuildUnitPalette();
    miniMap_ = new TMapEdMiniMapForm(this);
    // The minimap reports map pixels; they are turned into view pixels at the current zoom before
    // scrolling.
    miniMap_->SetScrollHandler([this](int x, int y) {
        ScrollViewTo(MapToView(x, view_->ZoomShift()), MapToView(y, view_->ZoomShift()));
    });
    miniMap_->SetScaleHandler([this](int scale) { ChooseMiniMapSize(scale); });
    // Closing the minimap window unchecks its menu item, so that the item and the window agree.
    miniMap_->SetClosedHandler([this] { Action("MiniMap1")->setChecked(false); });
    info_ = new TInfoForm(this);
    about_ = new TMapEdAboutForm(this);
    // This is only the first size; ReadSettings later sets the geometry from the settings.
    resize(kDesignWidth, kDesignHeight);
    UpdateCaption();
}

TMapEdForm::~TMapEdForm() = default;

// The central widget is a column: the toolbar row over a sunken frame. The frame holds a 2 x 2
// grid of the view, the vertical bar, the horizontal bar and a blank corner, and the status labels
// sit below.
void TMapEdForm::BuildWindow() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The toolbar's row; its buttons come with the editing tools.
    toolbarPanel_ = new QWidget(central);
    toolbarPanel_->setFixedHeight(kToolbarHeight);
    column->addWidget(toolbarPanel_);
    auto* border = new QFrame(central);
    border->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* grid = new QGridLayout(border);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    view_ = new TMapView(border);
    horizontal_ = new QScrollBar(Qt::Horizontal, border);
    vertical_ = new QScrollBar(Qt::Vertical, border);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus); // the cursor keys keep reaching the main window
        bar->setSingleStep(kScrollStep);
        bar->setPageStep(kScrollStep);
        // This placeholder range lasts until UpdateScrollBars derives the real one from the map's
        // size.
        bar->setRange(0, 1023);
        connect(bar, &QScrollBar::valueChanged, this, &TMapEdForm::ScrollBarScroll);
    }
    // The corner fills the bottom-right cell, so neither bar runs past the other.
    auto* corner = new QWidget(border);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    grid->addWidget(corner, 1, 1);
    column->addWidget(border, 1);
    setCentralWidget(central);
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        statusPanels_[i] = new QLabel(this);
        // Only the first panel has stretch 1, so it takes all the spare width.
        statusBar()->addWidget(statusPanels_[i], i == 0 ? 1 : 0);
    }
    statusPanels_[1]->setFixedWidth(kStatusPanel2Width);
    statusPanels_[2]->setMinimumWidth(kStatusPanel3Width); // grows with the tool text
    zoomPanel_ = new QLabel(QString::fromStdString(ZoomText(0)), this);
    zoomPanel_->setObjectName("LbZoom");
    statusBar()->addPermanentWidget(zoomPanel_);
}

// Start-up runs once, on the first show and after the base class has handled the event. If it
// fails, close is queued with a zero-delay timer rather than called from inside the show event.
void TMapEdForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startedUp_)
        return;
    startedUp_ = true;
    if (StartUp())
        return;
    // No usable game directory: the program ends.
    if (splash_ != nullptr)
        splash_->close();
    QTimer::singleShot(0, this, [this] { close(); });
}

// The menu items' checks are set from the settings here. StartUp reads those items afterwards to
// show or hide the minimap, palette, toolbar and status bar, so this call must come first.
void TMapEdForm::ReadSettings() {
    const TIniFile ini(SettingsFile());
    const TIniFile war2r(SettingsDirectory() / "WAR2R.INI");
    const QSize screen = ScreenSize();
    settings_.Load(ini, &war2r, screen.width(), screen.height());
    ApplyRecentFiles();
    Action("Toolbar1")->setChecked(settings_.Toolbar);
    Action("StatusBar1")->setChecked(settings_.StatusBar);
    Action("MiniMap1")->setChecked(settings_.MiniMap);
    Action("UnitPalette1")->setChecked(settings_.UnitPalette);
    Action("PlacementOverlay1")->setChecked(settings_.PlacementOverlay);
    Action("SmoothTerrain1")->setChecked(settings_.SmoothTerrain);
    Action("OwnNeutrals1")->setChecked(settings_.OwnNeutrals);
    Action("SmoothEdges1")->setChecked(settings_.SmoothEdges);
    // Before the palette had a place: the map keeps its room beside it.
    const int palette = settings_.DockLayout.empty() && settings_.UnitPalette ? kPaletteWidth : 0;
    setGeometry(std::max(0, settings_.X - palette / 2), settings_.Y, settings_.W + palette,
                settings_.H);
    if (settings_.Maxed)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (!settings_.DockLayout.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(settings_.DockLayout)));
    else {
        resizeDocks({palette_}, {kPaletteWidth}, Qt::Horizontal);
        paletteWidthPending_ = true; // the names' width once the palette is filled
    }
    plugIns_.LoadFromSettings(ini);
    // A missing "number" key reads as -1, which marks a first start.
    if (ini.ReadInteger("plugins", "number", -1) < 0)
        AddExamplePlugIns(); // the first start: the plug-ins that come with the editor
    RebuildPlugInMenu();
}

// Slots are numbered from 1 for the caption. An empty path leaves its item untouched, and the
// separator is shown as soon as one slot has a path.
void TMapEdForm::ApplyRecentFiles() {
    for (int n = 1; n <= kRecentFiles; ++n) {
        const std::string& path = settings_.RecentFiles[static_cast<std::size_t>(n - 1)];
        QAction* item = recent_[static_cast<std::size_t>(n - 1)];
        if (path.empty())
            continue;
        item->setText(QString::fromStdString(RecentFileCaption(n, path)));
        item->setVisible(true);
        recentBreak_->setVisible(true);
    }
}

// Returns false only when no game directory is found; a directory whose data fails to load leads
// to another search.
bool TMapEdForm::StartUp() {
    // A display of at most 256 colours asks for the palette mode.
    if (const QScreen* screen = QApplication::primaryScreen())
        colorMode256_ = screen->depth() <= 8;
    ReadSettings();
    // A directory given on the command line is used for this run only.
    std::string candidate = options_.War2Path.value_or(settings_.War2Path);
    std::unique_ptr<TMapData> map;
    // The loop ends either with an empty directory, when the search gave up, or with a map whose
    // data loaded.
    for (;;) {
        gameDirectory_ = SearchGameDirectory(candidate, dialogs_);
        if (gameDirectory_.empty())
            break;
        if (splash_ != nullptr)
            splash_->SetStatus("Reading data files...");
        map = LoadGameData(gameDirectory_);
        if (map)
            break;
        candidate.clear(); // the data did not load: ask for another directory
    }
    // Only a directory whose data loaded is kept for the next start.
    if (!options_.War2Path)
        settings_.War2Path = gameDirectory_;
    if (gameDirectory_.empty()) {
        dialogs_.MessageDlg(kCannotStartText, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
        return false;
    }
    // The document owns the map. map_ only points into it, and the editor works on the document
    // with this window as its view.
    document_ = std::make_unique<TScenarioDocument>(std::move(map), dialogs_);
    map_ = &document_->Map();
    view_->SetMap(map_);
    miniMap_->SetMap(map_);
    editor_ = std::make_unique<TMapEditor>(*document_, static_cast<TEditorView&>(*this));
    document_->Subscribe([this](const TChange& change) { DocumentChanged(change); });
    editor_->ViewOptions = &view_->Options();
    // The editing core takes its options from the settings read above.
    editor_->Units().OwnNeutrals = settings_.OwnNeutrals;
    editor_->Tools().Brush().AdjustSurroundings = settings_.SmoothTerrain;
    editor_->Terrain().AdjustEdges = settings_.SmoothEdges;
    ApplySymmetry(SymmetryOfKey(settings_.Symmetry));
    if (splash_ != nullptr)
        splash_->SetStatus("Creating new scenario...");
    NewScenario(kNewScenarioSize, 0);
    if (splash_ != nullptr)
        splash_->close();
    // The minimap is sized and placed before initialised_ is set. From then on, ScrollBarScroll
    // and resizeEvent also refresh the minimap's view rectangle.
    ChooseMiniMapSize(settings_.MiniMapSize);
    PlaceMiniMap();
    initialised_ = true;
    ZoomTo(settings_.Zoom, QPoint(0, 0));
    miniMap_->Rebuild();
    UpdateMiniMapView();
    // Each part's visibility follows the menu item that ReadSettings checked.
    miniMap_->setVisible(Action("MiniMap1")->isChecked());
    palette_->setVisible(Action("UnitPalette1")->isChecked());
    toolbarPanel_->setVisible(Action("Toolbar1")->isChecked());
    statusBar()->setVisible(Action("StatusBar1")->isChecked());
    Action("ColorMode1")->setChecked(colorMode256_);
    view_->Options().PaletteMode = colorMode256_;
    UpdateMenus();
    StartAutoSaver();
    // The recovery check and the opening of a file wait for the event loop, so they run after
    // start-up has returned and the window is on screen.
    QTimer::singleShot(0, this, [this] {
        CheckRecoveryDirectory();
        OfferRecovery();
    });
    if (!options_.FileToOpen.empty()) {
        // The name is shown and remembered, so it must not depend on where we were started.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(options_.FileToOpen, ec);
        if (!ec)
            options_.FileToOpen = absolute.lexically_normal().string();
        QTimer::singleShot(0, this, [this] { OpenFile(options_.FileToOpen); });
    }
    return true;
}

// The DATA folder is found regardless of letter case. Any exception from reading the data or
// making the first map is shown and turned into nullptr, so StartUp asks for another directory.
std::unique_ptr<TMapData> TMapEdForm::LoadGameData(const std::string& directory) {
    try {
        auto map =
            std::make_unique<TMapData>(FindIgnoringCase(directory, "DATA").string(), dialogs_);
        // The first scenario proves the tileset, so that damaged data is found here.
        map->SetDefaults();
        map->NewMap(kNewScenarioSize, 0);
        return map;
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return nullptr;
    }
}

// Without a saved place, the minimap goes 13 pixels inside the window's right edge and 107 below
// its top. A window at x 0 and 800 wide, with a minimap 200 wide, gives a left edge of 587. A
// position beyond the screen falls back to half its size.
void TMapEdForm::PlaceMiniMap() {
    if (settings_.MiniMapPlace) { // where the user left it last time
        const auto [x, y] = *settings_.MiniMapPlace;
        miniMap_->move(KeptOnScreen(QRect(QPoint(x, y), miniMap_->size())));
        return;
    }
    const QSize screen = ScreenSize();
    int left = x() + width() - miniMap_->width() - 13;
    int top = y() + 107;
    if (left >= screen.width())
        left = screen.width() / 2;
    if (top >= screen.height())
        top = screen.height() / 2;
    miniMap_->move(KeptOnScreen(QRect(QPoint(left, top), miniMap_->size())));
}

const std::string& TMapEdForm::FileName() const {
    // A static empty string lets a reference be returned before the document exists.
    static const std::string none;
    return document_ ? document_->FileName() : none;
}

// The title is set only when it changes.
void TMapEdForm::UpdateCaption() {
    const QString caption =
        QString::fromStdString(MainWindowCaption(FileName(), editor_ && editor_->Modified()));
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// The map's pixel size at zoom 0 is converted to view pixels, and each range ends where the view's
// far edge meets the map's. Without a map, 1024 pixels stand in. Signals are blocked while the
// ranges change so that ScrollBarScroll runs once, at the end, rather than midway.
void TMapEdForm::UpdateScrollBars() {
    const int zoom = view_->ZoomShift();
    const int mapWidth = MapToView(map_ && map_->HasMap() ? map_->Width() * kTileSize : 1024, zoom);
    const int mapHeight =
        MapToView(map_ && map_->HasMap() ? map_->Height() * kTileSize : 1024, zoom);
    horizontal_->blockSignals(true);
    vertical_->blockSignals(true);
    horizontal_->setPageStep(view_->width());
    vertical_->setPageStep(view_->height());
    horizontal_->setRange(0, std::max(0, mapWidth - view_->width()));
    vertical_->setRange(0, std::max(0, mapHeight - view_->height()));
    horizontal_->blockSignals(false);
    vertical_->blockSignals(false);
    // A position beyond the new limit moves back to it.
    ScrollBarScroll();
}

// If the position has not changed, the call returns at once, so repeated calls cost little.
void TMapEdForm::ScrollBarScroll() {
    const int x = std::min(horizontal_->value(), horizontal_->maximum());
    const int y = std::min(vertical_->value(), vertical_->maximum());
    if (x == view_->OffsetX() && y == view_->OffsetY())
        return;
    view_->ScrollTo(x, y);
    if (initialised_)
        UpdateMiniMapView();
    // The cell under a pointer that stayed where it was is another now.
    const QPoint pointer = view_->mapFromGlobal(QCursor::pos()) - view_->Origin();
    if (editor_ && view_->rect().contains(pointer))
        editor_->Tools().ShowPointerTile(ViewToMap(pointer.x(), view_->ZoomShift()),
                                         ViewToMap(pointer.y(), view_->ZoomShift()));
}

// Scrolls the view so that the unit stands in its middle (as far as the map reaches).
void TMapEdForm::ShowUnit(const TPudUnit& unit) {
    // A size of 0 counts as one tile. For a unit at x 10 that is 2 tiles wide, the centre is 10 *
    // kTileSize + kTileSize in map pixels. That is converted, then half the view's width is
    // subtracted; the scroll bar clamps any value outside its range.
    const auto [w, h] = map_->UnitTileSize(unit.type);
    const int zoom = view_->ZoomShift();
    ScrollViewTo(
        MapToView(unit.x * kTileSize + std::max(w, 1) * kTileSize / 2, zoom) - view_->width() / 2,
        MapToView(unit.y * kTileSize + std::max(h, 1) * kTileSize / 2, zoom) - view_->height() / 2);
    view_->update();
}

// The explicit call applies the position even when neither bar emitted valueChanged. If the signal
// already did the work, the early return makes this call a no-op.
void TMapEdForm::ScrollViewTo(int x, int y) {
    horizontal_->setValue(x);
    vertical_->setValue(y);
    ScrollBarScroll();
}

void TMapEdForm::UpdateMiniMapView() {
    miniMap_->SetViewRect(ScrollX(), ScrollY(), ViewWidth(), ViewHeight());
    miniMap_->Repaint();
}

// Before a game directory exists, the scroll bars are left alone.
void TMapEdForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (gameDirectory_.empty())
        return;
    UpdateScrollBars();
    if (initialised_)
        UpdateMiniMapView();
}

// The menu items' checks, the dock layout, the window's normal geometry, the zoom and the
// minimap's scale are copied into the settings, which are then written together with the plug-ins.
void TMapEdForm::WriteSettings() {
    settings_.Toolbar = Action("Toolbar1")->isChecked();
    settings_.StatusBar = Action("StatusBar1")->isChecked();
    settings_.MiniMap = Action("MiniMap1")->isChecked();
    settings_.UnitPalette = Action("UnitPalette1")->isChecked();
    settings_.PlacementOverlay = Action("PlacementOverlay1")->isChecked();
    settings_.DockLayout = saveState().toBase64().toStdString();
    settings_.SmoothTerrain = Action("SmoothTerrain1")->isChecked();
    settings_.OwnNeutrals = Action("OwnNeutrals1")->isChecked();
    settings_.SmoothEdges = Action("SmoothEdges1")->isChecked();
    // When the window is maximised, the normal geometry keeps the size it returns to.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings_.X = normal.x();
    settings_.Y = normal.y();
    settings_.W = normal.width();
    settings_.H = normal.height();
    settings_.Maxed = isMaximized();
    settings_.Zoom = view_->ZoomShift();
    settings_.MiniMapSize = miniMap_->Scale();
    if (initialised_)
        settings_.MiniMapPlace = std::make_pair(miniMap_->x(), miniMap_->y());
    if (options_.War2Path) {
        // The directory of this run only: keep what the file had.
        settings_.War2Path = TIniFile(SettingsFile()).ReadString("path", "war2path", "");
    }
    // The file is read anew, so that keys these settings do not cover keep their values.
    TIniFile ini(SettingsFile());
    settings_.Save(ini);
    plugIns_.SaveToSettings(ini);
    UpdateSettingsFile(ini);
}

// Writes only the plug-in list, leaving the other settings as the file has them.
void TMapEdForm::SavePlugInSettings() {
    TIniFile ini(SettingsFile());
    plugIns_.SaveToSettings(ini);
    UpdateSettingsFile(ini);
}

// A failed write is reported in a dialog and not passed on.
void TMapEdForm::UpdateSettingsFile(TIniFile& ini) {
    try {
        ini.UpdateFile();
    } catch (const std::exception& error) {
        ShowError(dialogs_, "Cannot save the settings to \"" + SettingsFile().string() +
                                "\": " + error.what());
    }
}

// The save question is skipped when ending by signal or when it has already been answered.
// Declining it ignores the event and keeps the window open. After that, the help guide, the
// minimap and the info window close, and the settings are written.
void TMapEdForm::closeEvent(QCloseEvent* event) {
    if (initialised_ && !endingBySignal_ && !saveQuestionAnswered_ && !SaveChanges()) {
        event->ignore();
        return;
    }
    if (initialised_ && !endingBySignal_)
        ForgetRecoveryCopy(); // saved, or its changes let go
    initialised_ = false;
    if (THelpForm* help = THelpForm::Instance())
        help->close(); // the guide goes with the main window
    WriteSettings();
    miniMap_->close();
    info_->close();
    event->accept();
}

} // namespace tarnwick
