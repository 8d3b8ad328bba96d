#include "editor/ui/MapEdMain.h"

#include "dialogs/AIProperties.h"
#include "dialogs/GoldOilAmount.h"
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

constexpr int kTile = 32;
constexpr int kToolbarHeight = 33;
constexpr int kScrollStep = 32;
constexpr int kStatusPanel2Width = 56;
constexpr int kStatusPanel3Width = 20;
constexpr int kNewScenarioSize = 128;
constexpr const char* kCannotStartText =
    "Tarnwick cannot start without the directory of WarCraft II (the one that holds WAR2.EXE and "
    "the DATA folder).\n\nStart it again and locate WAR2.EXE, or give the directory on the "
    "command line: tarnwick --war2path DIR. Without the game, the demo data made by "
    "\"tarnwick-demodata DIR\" (scripts/run does this) will do.";

std::filesystem::path SettingsFile() {
    return SettingsDirectory() / "tarnwick.ini";
}

QSize ScreenSize() {
    const QScreen* screen = QApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

TMapEdForm::TMapEdForm(TUserDialogs& dialogs, TStartOptions options, TMapEdSplashForm* splash)
    : dialogs_(dialogs), options_(std::move(options)), splash_(splash) {
    // FormCreate
    TRandom::SeedFromClock();
    BuildWindow();
    BuildToolbar();
    BuildMenus();
    newScenario_ = new TNewScenarioForm(this);
    mapStats_ = new TMapStatsForm(
        this, [this] { return editor_ ? editor_->Status().MapStatsText() : std::string(); });
    aiProperties_ = new TAIPropertiesForm(this);
    amount_ = new TGoldOilAmountForm(this);
    selectUnits_ = new TSelectUnitForm(this);
    customTile_ = new TCustomTileForm(this, dialogs_);
    customTile_->TilePicked = [this](std::uint16_t tile) {
        if (editor_)
            editor_->Tools().ChooseCustomTile(tile);
        UpdateMenus();
    };
    customTile_->BrushDropped = [this] {
        if (editor_ && editor_->Tools().Tool() == etTerrain && editor_->Tools().Brush().CustomBrush)
            editor_->Tools().ChooseSelectTool();
        UpdateMenus();
    };
    decorate_ = new TDecorateTerrainForm(this);
    decorate_->DecorateRequested = [this](const TDecorateOptions& options, bool onlySelection) {
        if (editor_)
            editor_->Terrain().Decorate(options, onlySelection);
        UpdateMenus();
    };
    movement_ = new TMovementPropertiesForm(this);
    movement_->BrushChanged = [this](std::uint16_t value) {
        if (editor_)
            editor_->Tools().MovementBrush = value;
    };
    movement_->GridToggled = [this](bool on) {
        Action("MovementGrid1")->setChecked(on);
        MovementGrid1Click();
    };
    movement_->Closed = [this] {
        if (editor_ && editor_->Tools().Tool() == etMovement)
            editor_->Tools().ChooseSelectTool();
        UpdateMenus();
    };
    idle_ = new QTimer(this);
    idle_->setInterval(80); // auto-scroll steps while a button is held near an edge
    connect(idle_, &QTimer::timeout, this, &TMapEdForm::IdleTimer);
    view_->Overlay = [this](QPainter& painter) { DrawOverlay(painter); };
    view_->MousePressed = [this](int button, int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseDown(
                button == 0 ? TMouseButton::Left
                            : (button == 1 ? TMouseButton::Right : TMouseButton::Middle),
                x, y, m & Qt::ShiftModifier, m & Qt::ControlModifier);
    };
    view_->MouseMoved = [this](int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseMove(x, y, m & Qt::ShiftModifier, m & Qt::ControlModifier);
    };
    view_->MouseReleased = [this](int button, int x, int y, Qt::KeyboardModifiers m) {
        if (editor_)
            editor_->Tools().MouseUp(
                button == 0 ? TMouseButton::Left
                            : (button == 1 ? TMouseButton::Right : TMouseButton::Middle),
                x, y, m & Qt::ShiftModifier, m & Qt::ControlModifier);
    };
    view_->MouseLeft = [this] {
        if (editor_)
            editor_->Tools().MouseLeave();
    };
    miniMap_ = new TMapEdMiniMapForm(this);
    miniMap_->SetScrollHandler([this](int x, int y) { ScrollViewTo(x, y); });
    miniMap_->SetScaleHandler([this](int scale) { ChooseMiniMapSize(scale); });
    miniMap_->SetClosedHandler([this] { Action("MiniMap1")->setChecked(false); });
    info_ = new TInfoForm(this);
    about_ = new TMapEdAboutForm(this);
    resize(kDesignWidth, kDesignHeight);
    UpdateCaption();
}

TMapEdForm::~TMapEdForm() = default;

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
        bar->setRange(0, 1023);
        connect(bar, &QScrollBar::valueChanged, this, &TMapEdForm::ScrollBarScroll);
    }
    auto* corner = new QWidget(border);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    grid->addWidget(corner, 1, 1);
    column->addWidget(border, 1);
    setCentralWidget(central);
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        statusPanels_[i] = new QLabel(this);
        statusBar()->addWidget(statusPanels_[i], i == 0 ? 1 : 0);
    }
    statusPanels_[1]->setFixedWidth(kStatusPanel2Width);
    statusPanels_[2]->setFixedWidth(kStatusPanel3Width);
}

QAction* TMapEdForm::AddAction(QMenu* menu, const char* objectName, const QString& caption,
                               const QKeySequence& shortcut, bool checkable, bool checked) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

QAction* TMapEdForm::Action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void TMapEdForm::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    connect(AddAction(file, "New1", "&New...", QKeySequence("Ctrl+N")), &QAction::triggered, this,
            &TMapEdForm::New1Click);
    connect(AddAction(file, "Open1", "&Open...", QKeySequence("Ctrl+O")), &QAction::triggered, this,
            &TMapEdForm::Open1Click);
    connect(AddAction(file, "Save1", "&Save", QKeySequence("Ctrl+S")), &QAction::triggered, this,
            &TMapEdForm::Save1Click);
    connect(AddAction(file, "SaveAs1", "Save &As..."), &QAction::triggered, this,
            &TMapEdForm::SaveAs1Click);
    file->addSeparator();
    for (int n = 1; n <= kRecentFiles; ++n) {
        QAction* item =
            AddAction(file, ("MRU" + std::to_string(n)).c_str(), "&" + QString::number(n % 10));
        item->setData(n);
        item->setVisible(false);
        connect(item, &QAction::triggered, this, &TMapEdForm::MRUClick);
        recent_[static_cast<std::size_t>(n - 1)] = item;
    }
    recentBreak_ = file->addSeparator();
    recentBreak_->setObjectName("MRUBreak");
    recentBreak_->setVisible(false);
    connect(AddAction(file, "Exit1", "E&xit"), &QAction::triggered, this, &TMapEdForm::Exit1Click);

    BuildEditMenu();

    QMenu* view = menuBar()->addMenu("&View");
    connect(AddAction(view, "Toolbar1", "&Toolbar", {}, true, true), &QAction::triggered, this,
            &TMapEdForm::Toolbar1Click);
    connect(AddAction(view, "StatusBar1", "&Status Bar", {}, true, true), &QAction::triggered, this,
            &TMapEdForm::StatusBar1Click);
    AddAction(view, "Animate1", "&Animate")->setEnabled(false);
    connect(AddAction(view, "MiniMap1", "&Mini Map", {}, true, true), &QAction::triggered, this,
            &TMapEdForm::MiniMap1Click);
    QMenu* sizes = view->addMenu("Mini Map Si&ze");
    auto* sizeGroup = new QActionGroup(this);
    const char* sizeCaptions[] = {"&1 Standard Size", "&2 Double Size", "&3 Triple Size"};
    for (int scale = 1; scale <= 3; ++scale) {
        QAction* action = AddAction(sizes, ("MiniMapSize" + std::to_string(scale)).c_str(),
                                    sizeCaptions[scale - 1], {}, true, scale == 1);
        sizeGroup->addAction(action);
        miniMapSizes_[static_cast<std::size_t>(scale - 1)] = action;
        connect(action, &QAction::triggered, this, [this, scale] { ChooseMiniMapSize(scale); });
    }
    view->addSeparator();
    QMenu* units = view->addMenu("&Units");
    connect(AddAction(units, "UnitsAll1", "&All", QKeySequence("Ctrl+U")), &QAction::triggered,
            this, &TMapEdForm::UnitsAll1Click);
    connect(AddAction(units, "UnitsNone1", "&None", QKeySequence("Ctrl+Shift+U")),
            &QAction::triggered, this, &TMapEdForm::UnitsNone1Click);
    units->addSeparator();
    connect(AddAction(units, "FlyingUnits1", "&Flying Units", QKeySequence("Ctrl+F"), true, true),
            &QAction::triggered, this, &TMapEdForm::UnitFilter1Click);
    connect(AddAction(units, "NonFlyingUnits1", "Non-F&lying Units", QKeySequence("Ctrl+L"), true,
                      true),
            &QAction::triggered, this, &TMapEdForm::UnitFilter1Click);
    connect(AddAction(units, "Buildings1", "&Buildings", QKeySequence("Ctrl+B"), true, true),
            &QAction::triggered, this, &TMapEdForm::UnitFilter1Click);
    connect(AddAction(view, "MovementGrid1", "Mo&vement Grid", QKeySequence("Ctrl+M"), true, false),
            &QAction::triggered, this, &TMapEdForm::MovementGrid1Click);
    view->addSeparator();
    connect(AddAction(view, "Refresh1", "&Refresh", QKeySequence("Ctrl+R")), &QAction::triggered,
            this, &TMapEdForm::Refresh1Click);

    BuildToolsMenu();
    BuildPlayerMenu();

    plugInMenu_ = menuBar()->addMenu("Plu&gIn's");
    plugInMenu_->menuAction()->setVisible(
        false); // running plug-ins comes with the plug-in exchange

    BuildOptionsMenu();

    QMenu* help = menuBar()->addMenu("&Help");
    connect(AddAction(help, "About1", "&About..."), &QAction::triggered, this,
            &TMapEdForm::About1Click);

    QMenu* debug = menuBar()->addMenu("Debug");
    AddAction(debug, "DoubleBuffered1", "Double Buffered Scrolling", {}, true, false)
        ->setVisible(false);
    connect(AddAction(debug, "ColorMode1", "256 color compatibility mode (SLOW!)", {}, true, false),
            &QAction::triggered, this, &TMapEdForm::ColorMode1Click);
    debug->addSeparator();
    QMenu* showMap = debug->addMenu("Show Map");
    const std::array<std::pair<const char*, TMapLayer>, 5> layers = {
        {{"MTXM", TMapLayer::MTXM},
         {"SQM", TMapLayer::SQM},
         {"REGM", TMapLayer::REGM},
         {"OILM", TMapLayer::OILM},
         {"VisMap", TMapLayer::VisMap}}};
    for (const auto& [caption, layer] : layers) {
        const TMapLayer shown = layer;
        connect(AddAction(showMap, (std::string("Show") + caption + "1").c_str(), caption),
                &QAction::triggered, this, [this, shown] { ShowLayer(shown); });
    }
    showMap->addSeparator();
    connect(AddAction(showMap, "RebuildREGM1", "(Re)build REGM"), &QAction::triggered, this,
            &TMapEdForm::RebuildREGM1Click);
    connect(AddAction(debug, "MapStats1", "Map Stats"), &QAction::triggered, this,
            &TMapEdForm::MapStats1Click);
}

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

void TMapEdForm::ReadSettings() {
    const TIniFile ini(SettingsFile());
    const TIniFile war2r(SettingsDirectory() / "WAR2R.INI");
    const QSize screen = ScreenSize();
    settings_.Load(ini, &war2r, screen.width(), screen.height());
    ApplyRecentFiles();
    Action("Toolbar1")->setChecked(settings_.Toolbar);
    Action("StatusBar1")->setChecked(settings_.StatusBar);
    Action("MiniMap1")->setChecked(settings_.MiniMap);
    Action("SmoothTerrain1")->setChecked(settings_.SmoothTerrain);
    Action("OwnNeutrals1")->setChecked(settings_.OwnNeutrals);
    Action("SmoothEdges1")->setChecked(settings_.SmoothEdges);
    setGeometry(settings_.X, settings_.Y, settings_.W, settings_.H);
    if (settings_.Maxed)
        setWindowState(windowState() | Qt::WindowMaximized);
    plugIns_.LoadFromSettings(ini);
}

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

bool TMapEdForm::StartUp() {
    // A display of at most 256 colours asks for the palette mode.
    if (const QScreen* screen = QApplication::primaryScreen())
        colorMode256_ = screen->depth() <= 8;
    ReadSettings();
    // A directory given on the command line is used for this run only.
    std::string candidate = options_.War2Path.value_or(settings_.War2Path);
    for (;;) {
        gameDirectory_ = SearchGameDirectory(candidate, dialogs_);
        if (gameDirectory_.empty())
            break;
        if (splash_ != nullptr)
            splash_->SetStatus("Reading data files...");
        map_ = LoadGameData(gameDirectory_);
        if (map_)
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
    view_->SetMap(map_.get());
    miniMap_->SetMap(map_.get());
    editor_ = std::make_unique<TMapEditor>(*map_, dialogs_, static_cast<TEditorView&>(*this));
    editor_->ViewOptions = &view_->Options();
    editor_->Units().OwnNeutrals = settings_.OwnNeutrals;
    editor_->Tools().Brush().AdjustSurroundings = settings_.SmoothTerrain;
    editor_->Terrain().AdjustEdges = settings_.SmoothEdges;
    if (splash_ != nullptr)
        splash_->SetStatus("Creating new scenario...");
    NewScenario(kNewScenarioSize, 0);
    if (splash_ != nullptr)
        splash_->close();
    PlaceMiniMap();
    initialised_ = true;
    miniMap_->Rebuild();
    UpdateMiniMapView();
    miniMap_->setVisible(Action("MiniMap1")->isChecked());
    toolbarPanel_->setVisible(Action("Toolbar1")->isChecked());
    statusBar()->setVisible(Action("StatusBar1")->isChecked());
    Action("ColorMode1")->setChecked(colorMode256_);
    view_->Options().PaletteMode = colorMode256_;
    UpdateMenus();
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

bool TMapEdForm::NewScenario(int size, int era) {
    try {
        map_->NewMap(size, era); // leaves the open scenario alone when the tileset fails
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
    map_->SetDefaults();
    map_->EraxPresent = era == 3;
    map_->VER = era == 3 ? 19 : 17;
    fileName_.clear();
    AfterDocumentReplaced();
    editor_->SetModified(false);
    UpdateCaption();
    return true;
}

void TMapEdForm::PlaceMiniMap() {
    const QSize screen = ScreenSize();
    int left = x() + width() - miniMap_->width() - 13;
    int top = y() + 107;
    if (left >= screen.width())
        left = screen.width() / 2;
    if (top >= screen.height())
        top = screen.height() / 2;
    miniMap_->move(KeptOnScreen(QRect(QPoint(left, top), miniMap_->size())));
}

void TMapEdForm::UpdateCaption() {
    const QString caption =
        QString::fromStdString(MainWindowCaption(fileName_, editor_ && editor_->Modified()));
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TMapEdForm::UpdateScrollBars() {
    const int mapWidth = map_ && map_->HasMap() ? map_->Width() * kTile : 1024;
    const int mapHeight = map_ && map_->HasMap() ? map_->Height() * kTile : 1024;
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

void TMapEdForm::ScrollBarScroll() {
    const int x = std::min(horizontal_->value(), horizontal_->maximum());
    const int y = std::min(vertical_->value(), vertical_->maximum());
    if (x == view_->OffsetX() && y == view_->OffsetY())
        return;
    view_->ScrollTo(x, y);
    if (initialised_)
        UpdateMiniMapView();
}

void TMapEdForm::ScrollViewTo(int x, int y) {
    horizontal_->setValue(x);
    vertical_->setValue(y);
    ScrollBarScroll();
}

void TMapEdForm::UpdateMiniMapView() {
    miniMap_->SetViewRect(view_->OffsetX(), view_->OffsetY(), view_->width(), view_->height());
    miniMap_->Repaint();
}

void TMapEdForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (gameDirectory_.empty())
        return;
    UpdateScrollBars();
    if (initialised_)
        UpdateMiniMapView();
}

void TMapEdForm::ChooseMiniMapSize(int scale) {
    miniMapSizes_[static_cast<std::size_t>(scale - 1)]->setChecked(true);
    miniMap_->SetScale(scale);
    if (initialised_)
        miniMap_->Rebuild();
}

void TMapEdForm::WriteSettings() {
    settings_.Toolbar = Action("Toolbar1")->isChecked();
    settings_.StatusBar = Action("StatusBar1")->isChecked();
    settings_.MiniMap = Action("MiniMap1")->isChecked();
    settings_.SmoothTerrain = Action("SmoothTerrain1")->isChecked();
    settings_.OwnNeutrals = Action("OwnNeutrals1")->isChecked();
    settings_.SmoothEdges = Action("SmoothEdges1")->isChecked();
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings_.X = normal.x();
    settings_.Y = normal.y();
    settings_.W = normal.width();
    settings_.H = normal.height();
    settings_.Maxed = isMaximized();
    if (options_.War2Path) {
        // The directory of this run only: keep what the file had.
        settings_.War2Path = TIniFile(SettingsFile()).ReadString("path", "war2path", "");
    }
    TIniFile ini(SettingsFile());
    settings_.Save(ini);
    plugIns_.SaveToSettings(ini);
    try {
        ini.UpdateFile();
    } catch (const std::exception& error) {
        ShowError(dialogs_, "Cannot save the settings to \"" + SettingsFile().string() +
                                "\": " + error.what());
    }
}

void TMapEdForm::closeEvent(QCloseEvent* event) {
    if (initialised_ && !saveQuestionAnswered_ && !SaveChanges()) {
        event->ignore();
        return;
    }
    initialised_ = false;
    WriteSettings();
    miniMap_->close();
    info_->close();
    event->accept();
}

void TMapEdForm::Exit1Click() {
    close();
}

void TMapEdForm::About1Click() {
    about_->exec();
}

void TMapEdForm::Toolbar1Click() {
    toolbarPanel_->setVisible(Action("Toolbar1")->isChecked());
}

void TMapEdForm::StatusBar1Click() {
    statusBar()->setVisible(Action("StatusBar1")->isChecked());
}

void TMapEdForm::MiniMap1Click() {
    miniMap_->setVisible(Action("MiniMap1")->isChecked());
}

void TMapEdForm::UnitsAll1Click() {
    for (const char* name : {"FlyingUnits1", "NonFlyingUnits1", "Buildings1"})
        Action(name)->setChecked(true);
    UnitFilter1Click();
}

void TMapEdForm::UnitsNone1Click() {
    for (const char* name : {"FlyingUnits1", "NonFlyingUnits1", "Buildings1"})
        Action(name)->setChecked(false);
    UnitFilter1Click();
}

void TMapEdForm::UnitFilter1Click() {
    TViewOptions& options = view_->Options();
    options.ShowFlying = Action("FlyingUnits1")->isChecked();
    options.ShowNonFlying = Action("NonFlyingUnits1")->isChecked();
    options.ShowBuildings = Action("Buildings1")->isChecked();
    // Hidden units do not stay selected.
    if (map_)
        for (TPudUnit& unit : map_->Units)
            if (!UnitShown(*map_, unit.type, options))
                unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
    if (editor_)
        editor_->Status().UpdateStatus();
    view_->update();
}

void TMapEdForm::MovementGrid1Click() {
    view_->Options().MovementGrid = Action("MovementGrid1")->isChecked();
    movement_->SetGrid(view_->Options().MovementGrid);
    view_->update();
}

void TMapEdForm::Refresh1Click() {
    view_->update();
    if (initialised_)
        miniMap_->Rebuild();
}

void TMapEdForm::MarkSpecialUnits1Click() {
    view_->Options().MarkSpecialUnits = Action("MarkSpecialUnits1")->isChecked();
    view_->update();
}

void TMapEdForm::ColorMode1Click() {
    colorMode256_ = Action("ColorMode1")->isChecked();
    view_->Options().PaletteMode = colorMode256_;
    view_->update();
}

void TMapEdForm::RebuildREGM1Click() {
    if (map_)
        map_->RebuildRegions();
}

void TMapEdForm::ShowLayerLines(const std::vector<std::string>& lines) {
    ShowToolWindow(info_, this); // placed before the lines fill it
    info_->ShowLines(lines);
}

void TMapEdForm::ShowLayer(TMapLayer layer) {
    if (map_)
        ShowLayerLines(LayerLines(*map_, layer));
}

void TMapEdForm::SelectanotherMAINDATWAR1Click() {
    if (!SaveChanges())
        return;
    const std::string remembered = gameDirectory_;
    const std::string result = SearchGameDirectory("", dialogs_);
    if (result.empty() || result == remembered)
        return;
    if (!LoadGameData(result))
        return; // the message was shown; the directory in use stays
    settings_.War2Path = result;
    options_.War2Path.reset(); // the new directory is stored at exit
    dialogs_.MessageDlg("You have to restart the Map Editor now.", TMsgDlgType::mtInformation,
                        TMsgDlgButtons::mbOK);
    gameDirectory_ = result;
    saveQuestionAnswered_ = true;
    close();
}

} // namespace tarnwick

// ---------------------------------------------------------------------------------------------
// Editing: menus, toolbar, mouse and keys, file commands.

namespace tarnwick {

namespace {

constexpr std::uint16_t kBrushWater = 0x10, kBrushDirt = 0x30, kBrushGrass = 0x50,
                        kBrushTree = 0x70, kBrushRock = 0x80, kBrushHumanWall = 0xB0,
                        kBrushOrcWall = 0xC0;
constexpr int kMaxUnitCaption = 98;
constexpr const char* kPudFilter = "Scenario Files (*.pud)|*.pud|All Files (*.*)|*.*";
constexpr const char* kSpecialUnitsWarning =
    "For most of the units in this menu to work several modifications to WarCraft2's data and/or "
    "exe files have to be "
    "made.\rEspecially the Wall and Rubble units should only be used if you *exactly* know what "
    "you are doing.Theses will "
    "usually not show up in the game in the same way as they do in the editor.\r\rFinally: These "
    "options are for very "
    "experienced users only; please DON'T ask me how to use them, try getting the necessary skills "
    "at discussion and/or "
    "news groups.";

// Game strings are bytes in the game's OEM code page 437.
QString FromCodePage437(const std::string& bytes) {
    return QString::fromStdString(Cp437ToUtf8(bytes));
}

struct TToolButtonInfo {
    const char* name;
    const char* hint;
    int group; // 0: none
};

constexpr std::array<TToolButtonInfo, 22> kToolButtons = {{
    {"BtNew", "New", 0},
    {"BtOpen", "Open", 0},
    {"BtSave", "Save", 0},
    {"BtLight", "Light", 1},
    {"BtDark", "Dark", 1},
    {"BtPlain", "Plain", 2},
    {"BtFiller", "Filler", 2},
    {"BtRandom", "Random", 2},
    {"BtSize1", "1 x 1", 3},
    {"BtSize3", "3 x 3", 3},
    {"BtSize5", "5 x 5", 3},
    {"BtSelect", "Select", 4},
    {"BtWater", "Water", 4},
    {"BtDirt", "Dirt", 4},
    {"BtGrass", "Grass", 4},
    {"BtTree", "Tree", 4},
    {"BtRock", "Rock", 4},
    {"BtHWall", "Human Wall", 4},
    {"BtOWall", "Orc Wall", 4},
    {"BtCustom", "Custom Brush", 4},
    {"BtMovement", "Movement Properties", 4},
    {"BtHelp", "Help", 0},
}};

// The menu item each toolbar button mirrors (empty: none).
constexpr std::array<const char*, 22> kToolButtonItems = {
    "New1",   "Open1",      "Save1",    "Light1",  "Dark1",     "Plain1", "Filler1", "Random1",
    "Size11", "Size31",     "Size51",   "Select1", "Water1",    "Dirt1",  "Grass1",  "Tree1",
    "Rock1",  "HumanWall1", "OrcWall1", "Custom1", "Movement1", ""};

} // namespace

void TMapEdForm::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu("&Edit");
    connect(AddAction(edit, "Undo1", "&Undo", QKeySequence("Ctrl+Z")), &QAction::triggered, this,
            &TMapEdForm::Undo1Click);
    edit->addSeparator();
    connect(AddAction(edit, "DecorateTerrain1", "Decorate Terrain..."), &QAction::triggered, this,
            [this] {
                ShowToolWindow(decorate_, this);
                UpdateMenus();
            });
    edit->addSeparator();
    connect(AddAction(edit, "SelectAllUnits1", "Select &All Units", QKeySequence("Ctrl+A")),
            &QAction::triggered, this, &TMapEdForm::SelectAllUnits1Click);
    connect(AddAction(edit, "CutSelectedUnits1", "Cu&t selected Units", QKeySequence("Ctrl+X")),
            &QAction::triggered, this, &TMapEdForm::CutSelectedUnits1Click);
    connect(AddAction(edit, "CopySelectedUnits1", "&Copy selected Units", QKeySequence("Ctrl+C")),
            &QAction::triggered, this, &TMapEdForm::CopySelectedUnits1Click);
    connect(AddAction(edit, "PasteSelectedUnits1", "&Paste selected Units", QKeySequence("Ctrl+V"),
                      true),
            &QAction::triggered, this, &TMapEdForm::PasteSelectedUnits1Click);
    connect(AddAction(edit, "DeleteSelectedUnits1", "&Delete selected Units",
                      QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, &TMapEdForm::DeleteSelectedUnits1Click);
    QMenu* transform = edit->addMenu("T&ransform copied Units");
    transform->menuAction()->setObjectName("TransformUnits1");
    const std::array<std::pair<const char*, TUnitTransform>, 5> transforms = {
        {{"&Flip (left-right)", TUnitTransform::Flip},
         {"&Mirror (top-bottom)", TUnitTransform::Mirror},
         {"Rotate &90\u00B0 (clockwise)", TUnitTransform::Rotate90},
         {"Rotate &180\u00B0", TUnitTransform::Rotate180},
         {"Rotate &270\u00B0", TUnitTransform::Rotate270}}};
    for (const auto& [caption, kind] : transforms) {
        const TUnitTransform chosen = kind;
        connect(transform->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, chosen] {
                    if (editor_)
                        editor_->Clipboard().Transform(chosen);
                });
    }
    edit->addSeparator();
    connect(AddAction(edit, "SelectTerrain1", "&Select Terrain", {}, true), &QAction::triggered,
            this, &TMapEdForm::SelectTerrain1Click);
    connect(
        AddAction(edit, "SelectAllTerrain1", "Select A&ll Terrain", QKeySequence("Ctrl+Shift+A")),
        &QAction::triggered, this, [this] {
            if (editor_)
                editor_->Terrain().SelectAll();
            UpdateMenus();
        });
    connect(AddAction(edit, "ClearTerrainSelection1", "C&lear Terrain Selection"),
            &QAction::triggered, this, [this] {
                if (editor_)
                    editor_->Terrain().ClearSelection();
                UpdateMenus();
            });
    connect(AddAction(edit, "CopyTerrain1", "C&opy Terrain", QKeySequence("Ctrl+Shift+C")),
            &QAction::triggered, this, [this] {
                if (editor_)
                    editor_->Terrain().Copy();
                UpdateMenus();
            });
    connect(AddAction(edit, "PasteTerrain1", "Pa&ste Terrain", QKeySequence("Ctrl+Shift+V"), true),
            &QAction::triggered, this, [this] {
                if (editor_)
                    editor_->Tools().ChoosePasteTerrainTool();
                UpdateMenus();
            });
    QMenu* transformTerrain = edit->addMenu("Tra&nsform copied Terrain");
    transformTerrain->menuAction()->setObjectName("TransformTerrain1");
    for (const auto& [caption, kind] : transforms) {
        const TUnitTransform chosen = kind;
        connect(transformTerrain->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, chosen] {
                    if (editor_)
                        editor_->Terrain().Transform(chosen);
                });
    }
    connect(AddAction(edit, "FillTerrain1", "F&ill Terrain Selection with current Map Brush"),
            &QAction::triggered, this, [this] {
                if (editor_)
                    editor_->Terrain().Fill();
                UpdateMenus();
            });
    edit->addSeparator();
    connect(AddAction(edit, "ChangeHeroes1", "Change &Heroes..."), &QAction::triggered, this,
            &TMapEdForm::ChangeHeroes1Click);
}

QAction* TMapEdForm::UnitItem(QMenu* menu, int type, const QString& caption) {
    QAction* item = AddAction(menu, ("unit" + std::to_string(type) + "1").c_str(),
                              caption.isEmpty() ? "&?" : caption, {}, true);
    item->setData(type);
    connect(item, &QAction::triggered, this, &TMapEdForm::UnitMenuItemClick);
    unitItems_.push_back(item);
    return item;
}

QMenu* TMapEdForm::UnitSubmenu(QMenu* parent, const char* caption, const std::vector<int>& types) {
    QMenu* menu = parent->addMenu(caption);
    for (int type : types) {
        if (type < 0)
            menu->addSeparator();
        else
            UnitItem(menu, type);
    }
    return menu;
}

void TMapEdForm::BuildToolsMenu() {
    QMenu* tools = menuBar()->addMenu("&Tools");
    toolsMenu_ = tools;
    connect(AddAction(tools, "Select1", "&Select", {}, true, true), &QAction::triggered, this,
            &TMapEdForm::Select1Click);
    tools->addSeparator();
    QMenu* brush = tools->addMenu("&Map Brush");
    auto checked = [&](const char* name, const char* caption, bool on = false) {
        QAction* a = AddAction(brush, name, caption, {}, true, on);
        connect(a, &QAction::triggered, this, &TMapEdForm::CheckedMenuItemClick);
        return a;
    };
    checked("Light1", "&Light", true);
    checked("Dark1", "&Dark")->setEnabled(false);
    brush->addSeparator();
    checked("Plain1", "&Plain", true);
    checked("Filler1", "&Filler");
    checked("Random1", "Ra&ndom");
    brush->addSeparator();
    checked("Size11", "&1 x 1", true);
    checked("Size31", "&3 x 3");
    checked("Size51", "&5 x 5");
    brush->addSeparator();
    const std::array<std::tuple<const char*, const char*, std::uint16_t>, 7> terrains = {{
        {"Water1", "&Water", kBrushWater},
        {"Dirt1", "&Dirt", kBrushDirt},
        {"Grass1", "&Grass", kBrushGrass},
        {"Tree1", "&Tree", kBrushTree},
        {"Rock1", "&Rock", kBrushRock},
        {"HumanWall1", "&Human Wall", kBrushHumanWall},
        {"OrcWall1", "&Orc Wall", kBrushOrcWall},
    }};
    for (const auto& [name, caption, value] : terrains) {
        QAction* a = AddAction(brush, name, caption, {}, true);
        a->setData(value);
        connect(a, &QAction::triggered, this, &TMapEdForm::TerrainMenuItemClick);
    }
    connect(AddAction(brush, "Custom1", "&Custom...", {}, true), &QAction::triggered, this,
            &TMapEdForm::Custom1Click);
    brush->addSeparator();
    connect(AddAction(brush, "Movement1", "Mo&vement Properties...", {}, true), &QAction::triggered,
            this, &TMapEdForm::Movement1Click);
    tools->addSeparator();
    humanStart_ = UnitItem(tools, 94);
    humanMenus_ = {
        UnitSubmenu(tools, "&Human Air", {40, 42}),
        UnitSubmenu(tools, "H&uman Land", {2, 0, 8, 6, 4, 14, 10, -1, 16, 12, 18}),
        UnitSubmenu(tools, "Hum&an Water", {26, 28, 30, 32, 38}),
        UnitSubmenu(tools, "Huma&n Buildings",
                    {58, 74, 88, 90, 60, 72, 76, 78, 84, 86, 82, 66, 62, 68, 70, 64, 96, 98, 80})};
    tools->addSeparator();
    orcStart_ = UnitItem(tools, 95);
    orcMenus_ = {
        UnitSubmenu(tools, "&Orc Air", {41, 43}),
        UnitSubmenu(tools, "O&rc Land", {3, 1, 9, 7, 5, 15, 11, -1, 17, 13, 19}),
        UnitSubmenu(tools, "Or&c Water", {27, 29, 31, 33, 39}),
        UnitSubmenu(tools, "Orc &Buildings",
                    {59, 75, 89, 91, 61, 73, 77, 79, 85, 87, 83, 67, 63, 69, 71, 65, 97, 99, 81})};
    tools->addSeparator();
    for (int type : {92, 93, 57, 100, 101, 102})
        UnitItem(tools, type);
    tools->addSeparator();
    QMenu* npcs = UnitSubmenu(tools, "NPC's", {55, 56, 53, 49, 51, 52, 50, 20, 21, 22,
                                               23, 24, 25, 44, 46, 47, 35, -1, 45, -1});
    QMenu* special = npcs->addMenu("Unused/Special Units");
    connect(AddAction(special, "SpecialWarning1", "*** WARNING: Click here first ***"),
            &QAction::triggered, this, &TMapEdForm::SpecialUnitWarning1Click);
    special->addSeparator();
    for (int type : {34, 36, 37, 48, 54})
        UnitItem(special, type);
    special->addSeparator();
    const std::array<const char*, 7> fixed = {"Unit #103 (Human Wall as Unit)",
                                              "Unit #104 (Orc Wall as Unit)",
                                              "Unit #105 (Corpse)",
                                              "Unit #106 (1 x 1 Rubble)",
                                              "Unit #107 (2 x 2 Rubble)",
                                              "Unit #108 (3 x 3 Rubble)",
                                              "Unit #109 (4 x 4 Rubble)"};
    for (int k = 0; k < 7; ++k)
        UnitItem(special, 103 + k, fixed[static_cast<std::size_t>(k)])
            ->setProperty("fixedCaption", true);
}

void TMapEdForm::BuildPlayerMenu() {
    QMenu* player = menuBar()->addMenu("&Player");
    const std::array<const char*, 8> names = {
        "Player &1 (Red)",    "Player &2 (Blue)",  "Player &3 (Green)", "Player &4 (Violet)",
        "Player &5 (Orange)", "Player &6 (Black)", "Player &7 (White)", "Player &8 (Yellow)"};
    for (int p = 0; p < 8; ++p) {
        QAction* item = AddAction(player, ("Player" + std::to_string(p + 1) + "1").c_str(),
                                  names[static_cast<std::size_t>(p)], {}, true, p == 0);
        item->setData(p);
        connect(item, &QAction::triggered, this, &TMapEdForm::PlayerMenuItemClick);
        playerItems_[static_cast<std::size_t>(p)] = item;
    }
    QAction* neutral = AddAction(player, "Neutral01", "Neutral (&0)", {}, true);
    neutral->setData(15);
    connect(neutral, &QAction::triggered, this, &TMapEdForm::PlayerMenuItemClick);
    playerItems_[15] = neutral;
}

void TMapEdForm::BuildOptionsMenu() {
    QMenu* options = menuBar()->addMenu("&Options");
    connect(AddAction(options, "SmoothTerrain1", "Adjust surrounding Terrain when editing", {},
                      true, true),
            &QAction::triggered, this, &TMapEdForm::SmoothTerrain1Click);
    connect(AddAction(options, "SmoothEdges1", "Adjust Edges when pasting/filling Terrain", {},
                      true, true),
            &QAction::triggered, this, [this] {
                if (editor_)
                    editor_->Terrain().AdjustEdges = Action("SmoothEdges1")->isChecked();
            });
    connect(AddAction(options, "OwnNeutrals1", "Players may own Neutral Units", {}, true, false),
            &QAction::triggered, this, &TMapEdForm::OwnNeutrals1Click);
    connect(AddAction(options, "MarkSpecialUnits1", "Mark special units", {}, true, true),
            &QAction::triggered, this, &TMapEdForm::MarkSpecialUnits1Click);
    options->addSeparator();
    connect(AddAction(options, "AllowIllegal1", "Allow placing units at illegal positions", {},
                      true, false),
            &QAction::triggered, this, &TMapEdForm::AllowIllegal1Click);
    QAction* stacking = AddAction(options, "AllowStacking1",
                                  "Allow even placing units on top of each other", {}, true, false);
    stacking->setEnabled(false);
    connect(stacking, &QAction::triggered, this, &TMapEdForm::AllowStacking1Click);
    options->addSeparator();
    connect(AddAction(options, "SelectanotherMAINDATWAR1", "Select another WarCraft2 directory..."),
            &QAction::triggered, this, &TMapEdForm::SelectanotherMAINDATWAR1Click);
}

void TMapEdForm::BuildToolbar() {
    auto* row = new QHBoxLayout(toolbarPanel_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    std::array<QButtonGroup*, 5> groups{};
    for (int g = 1; g <= 4; ++g) {
        groups[static_cast<std::size_t>(g)] = new QButtonGroup(this);
        groups[static_cast<std::size_t>(g)]->setExclusive(true);
    }
    for (int tag = 0; tag < 22; ++tag) {
        const TToolButtonInfo& info = kToolButtons[static_cast<std::size_t>(tag)];
        auto* button = new QToolButton(toolbarPanel_);
        button->setObjectName(info.name);
        button->setToolTip(info.hint);
        button->setProperty("tag", tag);
        button->setAutoRaise(true);
        button->setFixedSize(25, 25);
        button->setIconSize(QSize(15, 15));
        if (info.group != 0) {
            button->setCheckable(true);
            groups[static_cast<std::size_t>(info.group)]->addButton(button);
        }
        connect(button, &QToolButton::clicked, this, &TMapEdForm::SpeedButtonClick);
        toolButtons_[static_cast<std::size_t>(tag)] = button;
        row->addWidget(button);
        if (tag == 2 || tag == 4 || tag == 7 || tag == 10 || tag == 20)
            row->addSpacing(6);
    }
    row->addStretch();
}

void TMapEdForm::RefreshEraCaptions() {
    const int era = map_ ? map_->Era() : 0;
    static const std::array<std::pair<const char*, const char*>, 4> dirt = {
        {{"&Dirt", "Dirt"}, {"&Ice", "Ice"}, {"&Mud", "Mud"}, {"&Mud", "Mud"}}};
    static const std::array<std::pair<const char*, const char*>, 4> grass = {
        {{"&Grass", "Grass"}, {"&Snow", "Snow"}, {"&Dry Mud", "Dry Mud"}, {"&Dry Mud", "Dry Mud"}}};
    const auto e = static_cast<std::size_t>(std::clamp(era, 0, 3));
    Action("Dirt1")->setText(dirt[e].first);
    Action("Grass1")->setText(grass[e].first);
    toolButtons_[13]->setToolTip(dirt[e].second);
    toolButtons_[14]->setToolTip(grass[e].second);
    const QImage strip = ButtonStrip(era);
    for (int tag = 0; tag < 22; ++tag)
        toolButtons_[static_cast<std::size_t>(tag)]->setIcon(
            QIcon(QPixmap::fromImage(strip.copy(16 * tag, 0, 15, 15))));
}

void TMapEdForm::RefreshUnitCaptions() {
    for (QAction* item : unitItems_) {
        if (item->property("fixedCaption").toBool())
            continue;
        const int type = item->data().toInt();
        const std::string name = map_ ? map_->getUnitString(type + 1) : std::string();
        QString caption = FromCodePage437(name).left(kMaxUnitCaption);
        caption.replace('\n', ' ');
        item->setText(caption.isEmpty() ? QString("Unit #%1").arg(type) : caption);
    }
}

// The check marks and enabled states of every item that mirrors the editing state.
void TMapEdForm::UpdateMenus() {
    if (!editor_ || updatingMenus_)
        return;
    updatingMenus_ = true;
    TMapEditor& e = *editor_;
    QAction* undo = Action("Undo1");
    undo->setText(QString::fromStdString(e.History().Caption()));
    undo->setEnabled(e.History().CanUndo());
    const bool selected = e.Status().SelectedCount() > 0;
    Action("CutSelectedUnits1")->setEnabled(selected);
    Action("CopySelectedUnits1")->setEnabled(selected);
    Action("DeleteSelectedUnits1")->setEnabled(selected);
    Action("PasteSelectedUnits1")->setEnabled(!e.Clipboard().Empty());
    Action("TransformUnits1")->setEnabled(!e.Clipboard().Empty());
    Action("ChangeHeroes1")->setEnabled(e.Units().HeroesExist());
    const bool selection = e.Terrain().Selection().has_value(),
               clipboard = e.Terrain().Clipboard() != nullptr;
    Action("ClearTerrainSelection1")->setEnabled(selection);
    Action("CopyTerrain1")->setEnabled(selection);
    Action("PasteTerrain1")->setEnabled(clipboard);
    Action("TransformTerrain1")->setEnabled(clipboard);
    Action("FillTerrain1")
        ->setEnabled(selection &&
                     (e.Tools().Tool() == etTerrain || e.Tools().Tool() == etMovement));
    if (decorate_)
        decorate_->SetSelectionExists(selection);
    const auto checks = e.Status().PlayerChecks();
    for (int p = 0; p < 16; ++p)
        if (QAction* item = playerItems_[static_cast<std::size_t>(p)])
            item->setChecked(checks[static_cast<std::size_t>(p)]);
    SyncToolState();
    updatingMenus_ = false;
}

namespace {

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

// Tool check marks, race menus and the toolbar, after the editor's state.
void TMapEdForm::SyncToolState() {
    TMapEditor& e = *editor_;
    const TBrushSettings& brush = e.Tools().Brush();
    Action("Select1")->setChecked(e.Tools().Tool() == etSelectUnits);
    Action("SelectTerrain1")->setChecked(e.Tools().Tool() == etSelectTerrain);
    Action("PasteTerrain1")->setChecked(e.Tools().Tool() == etPasteTerrain);
    Action("Custom1")->setChecked(e.Tools().Tool() == etTerrain && brush.CustomBrush);
    Action("Movement1")->setChecked(e.Tools().Tool() == etMovement);
    if (e.Tools().Tool() != etMovement && movement_->isVisible())
        movement_->hide();
    if (!(e.Tools().Tool() == etTerrain && brush.CustomBrush))
        customTile_->GiveUp();
    Action("PasteSelectedUnits1")->setChecked(e.Tools().Tool() == etPasteUnits);
    for (const char* name :
         {"Water1", "Dirt1", "Grass1", "Tree1", "Rock1", "HumanWall1", "OrcWall1"}) {
        QAction* a = Action(name);
        a->setChecked(e.Tools().Tool() == etTerrain && a->data().toInt() == brush.Tile);
    }
    for (QAction* item : unitItems_)
        item->setChecked(e.Tools().Tool() == etPlaceUnit &&
                         item->data().toInt() == e.Tools().CurrentUnitType());
    Action("Light1")->setChecked(!brush.Dark);
    Action("Dark1")->setChecked(brush.Dark);
    Action("Dark1")->setEnabled(e.Tools().Tool() == etTerrain && !brush.CustomBrush &&
                                brush.Tile < 0x60);
    const bool filler =
        e.Tools().Tool() == etTerrain && !brush.CustomBrush && e.Tools().FillerAvailable();
    Action("Filler1")->setEnabled(filler);
    Action("Random1")->setEnabled(filler);
    Action("Plain1")->setChecked(brush.Variant == TBrushVariant::Plain);
    Action("Filler1")->setChecked(brush.Variant == TBrushVariant::Filler);
    Action("Random1")->setChecked(brush.Variant == TBrushVariant::Random);
    Action("Size11")->setChecked(brush.Size == 1);
    Action("Size31")->setChecked(brush.Size == 3);
    Action("Size51")->setChecked(brush.Size == 5);
    // The race of the current player decides which race's menus are usable.
    const int race = map_ ? map_->SIDE[static_cast<std::size_t>(e.Units().CurrentPlayer())] : 0;
    humanStart_->setEnabled(race == 0);
    orcStart_->setEnabled(race == 1);
    for (QMenu* m : humanMenus_)
        m->setEnabled(race == 0);
    for (QMenu* m : orcMenus_)
        m->setEnabled(race == 1);
    // The toolbar mirrors the menu items.
    for (int tag = 0; tag < 22; ++tag) {
        const char* item = kToolButtonItems[static_cast<std::size_t>(tag)];
        if (*item == '\0')
            continue;
        QAction* a = Action(item);
        QToolButton* b = toolButtons_[static_cast<std::size_t>(tag)];
        b->setEnabled(a->isEnabled());
        if (b->isCheckable())
            SetButtonChecked(b, a->isChecked());
    }
}

void TMapEdForm::SpeedButtonClick() {
    auto* button = qobject_cast<QToolButton*>(sender());
    if (button == nullptr)
        return;
    const char* item = kToolButtonItems[static_cast<std::size_t>(button->property("tag").toInt())];
    if (*item != '\0')
        Action(item)->trigger();
    else
        UpdateMenus();
}

void TMapEdForm::Select1Click() {
    if (editor_)
        editor_->Tools().ChooseSelectTool();
    UpdateMenus();
}

void TMapEdForm::SelectTerrain1Click() {
    if (editor_)
        editor_->Tools().ChooseSelectTerrainTool();
    UpdateMenus();
}

void TMapEdForm::CheckedMenuItemClick() {
    if (!editor_)
        return;
    const QString name = sender()->objectName();
    TBrushSettings& brush = editor_->Tools().Brush();
    if (name == "Light1")
        brush.Dark = false;
    else if (name == "Dark1")
        brush.Dark = true;
    else if (name == "Plain1")
        brush.Variant = TBrushVariant::Plain;
    else if (name == "Filler1")
        brush.Variant = TBrushVariant::Filler;
    else if (name == "Random1")
        brush.Variant = TBrushVariant::Random;
    else if (name == "Size11")
        brush.Size = 1;
    else if (name == "Size31")
        brush.Size = 3;
    else if (name == "Size51")
        brush.Size = 5;
    UpdateMenus();
}

void TMapEdForm::TerrainMenuItemClick() {
    if (!editor_)
        return;
    editor_->Tools().ChooseTerrain(
        static_cast<std::uint16_t>(qobject_cast<QAction*>(sender())->data().toInt()));
    UpdateMenus();
}

bool TMapEdForm::SpecialUnitUsable(int type) {
    if (type < 103 && type != 34 && type != 36 && type != 37 && type != 48 && type != 54)
        return true;
    try {
        const auto [bw, bh] = map_->UnitBoxSize(type);
        if (bw == 0 || bh == 0)
            throw ETarnwickError("Unit Box Size invalid");
        const auto [w, h] = map_->UnitTileSize(type);
        if (w == 0 || h == 0)
            throw ETarnwickError("Unit Tile Size invalid");
        if (!map_->GfxSettled(type))
            map_->LoadGfxFromMaindat(map_->MaindatFile(), type);
        if (!map_->GfxLoaded(type))
            throw ETarnwickError("Unit has no graphics");
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
    return true;
}

void TMapEdForm::UnitMenuItemClick() {
    if (!editor_)
        return;
    const int type = qobject_cast<QAction*>(sender())->data().toInt();
    if (SpecialUnitUsable(type))
        editor_->Tools().ChooseUnit(type);
    UpdateMenus();
}

void TMapEdForm::SpecialUnitWarning1Click() {
    dialogs_.MessageDlg(kSpecialUnitsWarning, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

void TMapEdForm::PlayerMenuItemClick() {
    if (editor_)
        ChoosePlayer(qobject_cast<QAction*>(sender())->data().toInt());
}

// The Player menu and the digit keys.
void TMapEdForm::ChoosePlayer(int player) {
    editor_->Units().ChoosePlayer(player);
    UpdateMenus(); // the race menus follow the new player before the unit tool is judged
    // The unit tool follows the player's race when its item exists and is usable.
    if (editor_->Tools().Tool() == etPlaceUnit) {
        QAction* item = Action(QString("unit%11").arg(editor_->Tools().CurrentUnitType()));
        bool usable = item != nullptr && item->isEnabled();
        for (QMenu* m : humanMenus_)
            if (item && item->parent() == m && !m->isEnabled())
                usable = false;
        for (QMenu* m : orcMenus_)
            if (item && item->parent() == m && !m->isEnabled())
                usable = false;
        if (!usable)
            editor_->Tools().ChooseSelectTool();
    }
    UpdateMenus();
}

void TMapEdForm::OwnNeutrals1Click() {
    if (editor_)
        editor_->Units().OwnNeutrals = Action("OwnNeutrals1")->isChecked();
}

void TMapEdForm::SmoothTerrain1Click() {
    if (editor_)
        editor_->Tools().Brush().AdjustSurroundings = Action("SmoothTerrain1")->isChecked();
}

void TMapEdForm::AllowIllegal1Click() {
    const bool on = Action("AllowIllegal1")->isChecked();
    QAction* stacking = Action("AllowStacking1");
    stacking->setEnabled(on);
    if (!on)
        stacking->setChecked(false);
    if (editor_) {
        editor_->Placement().AllowIllegalPositions = on;
        editor_->Placement().AllowStacking = stacking->isChecked();
    }
}

void TMapEdForm::AllowStacking1Click() {
    if (editor_)
        editor_->Placement().AllowStacking = Action("AllowStacking1")->isChecked();
}

void TMapEdForm::Undo1Click() {
    if (editor_ && editor_->History().CanUndo())
        editor_->History().Undo();
    UpdateMenus();
}

void TMapEdForm::SelectAllUnits1Click() {
    if (editor_)
        editor_->Units().SelectAll();
    UpdateMenus();
}

void TMapEdForm::CutSelectedUnits1Click() {
    if (editor_)
        editor_->Clipboard().Cut();
    UpdateMenus();
}

void TMapEdForm::CopySelectedUnits1Click() {
    if (editor_)
        editor_->Clipboard().Copy();
    UpdateMenus();
}

void TMapEdForm::PasteSelectedUnits1Click() {
    if (editor_ && !editor_->Clipboard().Empty())
        editor_->Tools().ChoosePasteUnitsTool();
    UpdateMenus();
}

void TMapEdForm::DeleteSelectedUnits1Click() {
    if (editor_)
        editor_->Units().DeleteSelected(true);
    UpdateMenus();
}

void TMapEdForm::ChangeHeroes1Click() {
    if (editor_)
        editor_->Units().ChangeHeroes();
    UpdateMenus();
}

void TMapEdForm::Custom1Click() {
    customTile_->SetMap(map_.get());
    ShowToolWindow(customTile_, this);
    UpdateMenus();
}

void TMapEdForm::Movement1Click() {
    if (!editor_)
        return;
    editor_->Tools().ChooseMovementTool();
    movement_->ShowBrush(editor_->Tools().MovementBrush);
    ShowToolWindow(movement_, this);
    UpdateMenus();
}

void TMapEdForm::MovementCellShown(int x, int y, std::uint16_t sqm) {
    movement_->ShowCell(x, y, sqm);
}

void TMapEdForm::MovementPickedUp(std::uint16_t value) {
    movement_->ShowBrush(value);
}

void TMapEdForm::MapStats1Click() {
    if (!editor_)
        return;
    mapStats_->Fill();
    ShowToolWindow(mapStats_, this);
}

void TMapEdForm::keyPressEvent(QKeyEvent* event) {
    if (!editor_) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_8 && event->modifiers() == Qt::NoModifier) {
        if (const auto player = PlayerOfDigitKey(key - Qt::Key_0))
            ChoosePlayer(*player);
        return;
    }
    int step = 32;
    if (event->modifiers() & Qt::ShiftModifier)
        step = 320;
    if (event->modifiers() & Qt::ControlModifier)
        step = 4096;
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    ScrollViewTo(std::clamp(view_->OffsetX() + dx, 0, horizontal_->maximum()),
                 std::clamp(view_->OffsetY() + dy, 0, vertical_->maximum()));
}

void TMapEdForm::IdleTimer() {
    if (editor_ && editor_->Tools().AutoScrollPending())
        editor_->Tools().IdleStep();
    if (!editor_ || !editor_->Tools().AutoScrollPending())
        idle_->stop();
}

void TMapEdForm::DrawOverlay(QPainter& painter) {
    if (!editor_)
        return;
    TMapEditor& e = *editor_;
    painter.setBrush(Qt::NoBrush);
    if (const auto frame = e.Tools().PointerFrame()) {
        painter.setPen(QPen(e.Tools().Tool() == etPlaceUnit && e.Tools().PointerFrameInvalid()
                                ? Qt::red
                                : Qt::white,
                            1));
        painter.drawRect(frame->Left, frame->Top, frame->Right - frame->Left - 1,
                         frame->Bottom - frame->Top - 1);
    }
    if (const auto band = e.Tools().RubberBand()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(
            QRect(QPoint(band->Left, band->Top), QPoint(band->Right, band->Bottom)).normalized());
    }
    if (const auto selection = e.Terrain().Selection()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(selection->Left * 32, selection->Top * 32,
                         (selection->Right - selection->Left) * 32 - 1,
                         (selection->Bottom - selection->Top) * 32 - 1);
    }
    if (const auto outline = e.Terrain().Outline()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(outline->Left * 32, outline->Top * 32,
                         (outline->Right - outline->Left) * 32 - 1,
                         (outline->Bottom - outline->Top) * 32 - 1);
    }
    if (const auto origin = e.Tools().PasteOrigin()) {
        const TPlacementOptions options = e.Placement();
        for (const TPudUnit& unit : e.Clipboard().Units) {
            const int x = unit.x + origin->first, y = unit.y + origin->second;
            const auto [bw, bh] = map_->DefaultUnitBoxSize(unit.type);
            const auto [w, h] = map_->DefaultUnitTileSize(unit.type);
            const bool valid =
                IsValidUnitPosition(*map_, options, unit.type, x, y, nullptr, unit.Player());
            painter.setPen(QPen(valid ? Qt::white : Qt::red, 1));
            painter.drawRect(w * 16 + x * 32 - bw / 2, h * 16 + y * 32 - bh / 2, bw, bh);
        }
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(origin->first * 32, origin->second * 32, (e.Clipboard().MaxX + 1) * 32 - 1,
                         (e.Clipboard().MaxY + 1) * 32 - 1);
    }
}

// ---- TEditorView ----

int TMapEdForm::ScrollX() const {
    return view_->OffsetX();
}
int TMapEdForm::ScrollY() const {
    return view_->OffsetY();
}
int TMapEdForm::ViewWidth() const {
    return view_->width();
}
int TMapEdForm::ViewHeight() const {
    return view_->height();
}

bool TMapEdForm::ScrollBy(int dx, int dy) {
    const int x = view_->OffsetX(), y = view_->OffsetY();
    ScrollViewTo(std::clamp(x + dx, 0, horizontal_->maximum()),
                 std::clamp(y + dy, 0, vertical_->maximum()));
    const bool moved = x != view_->OffsetX() || y != view_->OffsetY();
    if (moved && !idle_->isActive())
        idle_->start();
    return moved;
}

void TMapEdForm::InvalidateMap(const TRect& pixels) {
    if (pixels.Empty()) {
        view_->update();
        return;
    }
    view_->update(QRect(pixels.Left - view_->OffsetX(), pixels.Top - view_->OffsetY(),
                        pixels.Right - pixels.Left, pixels.Bottom - pixels.Top));
}

void TMapEdForm::MiniMapUpdateCells(const TTileRect& cells) {
    if (initialised_)
        miniMap_->UpdateCells(cells);
}

void TMapEdForm::MiniMapRebuild() {
    if (initialised_)
        miniMap_->Rebuild();
}

void TMapEdForm::MiniMapRepaint() {
    if (initialised_)
        miniMap_->Repaint();
}

void TMapEdForm::CaptionChanged() {
    UpdateCaption();
}

void TMapEdForm::StatusChanged(const std::string& selectionText) {
    statusPanels_[0]->setText(QString::fromStdString(selectionText));
}

void TMapEdForm::PointerTileChanged(const std::string& text) {
    statusPanels_[1]->setText(QString::fromStdString(text));
}

void TMapEdForm::MenusChanged() {
    UpdateMenus();
}

void TMapEdForm::UnitDialogRequested(std::size_t unitIndex) {
    const TPudUnit unit = map_->Units[unitIndex];
    if (unit.type < kMobileUnitTypes) {
        aiProperties_->SetPassive(AIDialogStartsPassive(unit));
        if (aiProperties_->exec() == QDialog::Accepted)
            ApplyAIChoice(*map_, aiProperties_->Passive());
        return;
    }
    const bool gold = AmountDialogIsGold(unit.type);
    amount_->Setup(gold, unit.value);
    if (amount_->exec() == QDialog::Accepted)
        ApplyAmount(*map_, gold, amount_->Position());
}

void TMapEdForm::SelectUnitsRequested() {
    const std::vector<TSelectUnitLine> lines = SelectUnitLines(*map_);
    std::vector<std::string> texts;
    for (const TSelectUnitLine& line : lines)
        texts.push_back(line.Text);
    selectUnits_->Fill(texts);
    if (selectUnits_->exec() != QDialog::Accepted)
        return;
    ApplyUnitSelection(*map_, lines, selectUnits_->Kept());
    view_->update();
}

// ---- file commands ----

bool TMapEdForm::SaveChanges() {
    if (!editor_)
        return true;
    return SaveChangesQuestion(editor_->Modified(), fileName_, dialogs_, [this] {
        SaveCommand();
        return !editor_->Modified();
    });
}

void TMapEdForm::UpdateRecentFileMenu() {
    const std::array<std::string, 10> captions =
        RecentFileCaptions(settings_.RecentFiles, fileName_);
    bool any = false;
    for (std::size_t j = 0; j < captions.size(); ++j) {
        recent_[j]->setVisible(!settings_.RecentFiles[j].empty());
        if (!settings_.RecentFiles[j].empty()) {
            recent_[j]->setText(QString::fromStdString(captions[j]));
            any = true;
        }
    }
    recentBreak_->setVisible(any);
}

void TMapEdForm::AddRecentFile(const std::string& file) {
    UpdateRecentFiles(settings_.RecentFiles, file);
    UpdateRecentFileMenu();
}

void TMapEdForm::AfterDocumentReplaced() {
    view_->Renderer().Invalidate();
    view_->SetOffset(0, 0);
    horizontal_->setValue(0);
    vertical_->setValue(0);
    UpdateScrollBars();
    view_->update();
    editor_->ResetForNewScenario();
    RefreshEraCaptions();
    RefreshUnitCaptions();
    MiniMapRebuild();
    UpdateMiniMapView();
    UpdateMenus();
}

bool TMapEdForm::NewCommand() {
    if (!SaveChanges())
        return false;
    if (newScenario_->exec() != QDialog::Accepted)
        return false;
    return NewScenario(newScenario_->MapSize(), newScenario_->Era());
}

bool TMapEdForm::OpenCommand() {
    if (!SaveChanges())
        return false;
    const auto file = dialogs_.OpenFileName("Open", kPudFilter, lastDialogFile_);
    return file && OpenFile(*file);
}

bool TMapEdForm::OpenFile(const std::string& fileName) {
    if (!SaveChanges())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    editor_->History().Forget();
    map_->SetDefaults();
    const bool loaded = map_->LoadFromPud(fileName);
    QApplication::restoreOverrideCursor();
    if (!loaded && !map_->LastLoadTouchedDocument()) {
        // Nothing could be read: the scenario, its name and the recent files stay as they were.
        return false;
    }
    if (!map_->HasMap() && !NewMapAfterFailedOpen())
        return false;
    AfterDocumentReplaced();
    editor_->SetModified(false);
    editor_->Units().StartLocationCleanUp(true);
    InvalidPositionCheck(*map_, *editor_, dialogs_, false);
    if (!loaded) {
        // Read part-way: keep what was read, but never overwrite the damaged file with less.
        fileName_.clear();
        editor_->SetModified(true);
        UpdateCaption();
        return false;
    }
    AddRecentFile(fileName);
    lastDialogFile_ = fileName;
    fileName_ = fileName;
    UpdateRecentFileMenu();
    UpdateCaption();
    return true;
}

// Nothing of the file could be kept and the game data failed too: a new map in the era whose
// tileset is still loaded keeps the editor usable.
bool TMapEdForm::NewMapAfterFailedOpen() {
    for (int era : {0, map_->Terrain().LoadedEra()}) {
        if (era < 0)
            continue;
        try {
            map_->SetDefaults();
            map_->NewMap(kNewScenarioSize, era);
            return true;
        } catch (const std::exception& error) {
            ShowError(dialogs_, error.what());
        }
    }
    return false;
}

bool TMapEdForm::SaveCommand() {
    return fileName_.empty() ? SaveAsCommand() : SaveFile(fileName_);
}

bool TMapEdForm::SaveAsCommand() {
    auto file = dialogs_.SaveFileName("Save As", kPudFilter,
                                      lastDialogFile_.empty() ? fileName_ : lastDialogFile_);
    if (!file)
        return false;
    if (std::filesystem::path(*file).extension().empty())
        *file += ".pud";
    return SaveFile(*file);
}

bool TMapEdForm::SaveFile(const std::string& fileName) {
    if (!RunSaveChecks(*map_, dialogs_))
        return false;
    editor_->Units().StartLocationCleanUp(true);
    if (!InvalidPositionCheck(*map_, *editor_, dialogs_, true))
        return false;
    map_->RebuildRegions();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = map_->SaveToPud(fileName);
    QApplication::restoreOverrideCursor();
    if (!saved)
        return false; // the flag stays set and the name unchanged
    fileName_ = fileName;
    lastDialogFile_ = fileName;
    AddRecentFile(fileName);
    editor_->SetModified(false);
    UpdateCaption();
    return true;
}

void TMapEdForm::New1Click() {
    NewCommand();
}

void TMapEdForm::Open1Click() {
    OpenCommand();
}

void TMapEdForm::Save1Click() {
    SaveCommand();
}

void TMapEdForm::SaveAs1Click() {
    SaveAsCommand();
}

void TMapEdForm::MRUClick() {
    const int n = qobject_cast<QAction*>(sender())->data().toInt();
    const std::string file = settings_.RecentFiles[static_cast<std::size_t>(n - 1)];
    if (!file.empty())
        OpenFile(file);
}

} // namespace tarnwick
