#include "editor/ui/MapEdMain.h"

#include "dialogs/Info.h"
#include "dialogs/MapEdMiniMap.h"
#include "editor/GameDirectory.h"
#include "editor/LayerView.h"
#include "editor/ui/MapEdAbout.h"
#include "editor/ui/MapEdSplash.h"
#include "editor/ui/MapView.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

constexpr int kTile = 32;
constexpr int kToolbarHeight = 33;
constexpr int kScrollStep = 32;
constexpr int kStatusPanel2Width = 56;
constexpr int kStatusPanel3Width = 20;
constexpr int kNewScenarioSize = 128;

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
    BuildMenus();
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
    for (int n = 1; n <= kRecentFiles; ++n) {
        recent_[static_cast<std::size_t>(n - 1)] =
            AddAction(file, ("MRU" + std::to_string(n)).c_str(), "&" + QString::number(n % 10));
        recent_[static_cast<std::size_t>(n - 1)]->setVisible(false);
    }
    recentBreak_ = file->addSeparator();
    recentBreak_->setObjectName("MRUBreak");
    recentBreak_->setVisible(false);
    connect(AddAction(file, "Exit1", "E&xit"), &QAction::triggered, this, &TMapEdForm::Exit1Click);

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

    plugInMenu_ = menuBar()->addMenu("Plu&gIn's");
    plugInMenu_->menuAction()->setVisible(
        false); // running plug-ins comes with the plug-in exchange

    QMenu* options = menuBar()->addMenu("&Options");
    connect(AddAction(options, "MarkSpecialUnits1", "Mark special units", {}, true, true),
            &QAction::triggered, this, &TMapEdForm::MarkSpecialUnits1Click);
    options->addSeparator();
    connect(AddAction(options, "SelectanotherMAINDATWAR1", "Select another WarCraft2 directory..."),
            &QAction::triggered, this, &TMapEdForm::SelectanotherMAINDATWAR1Click);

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
    const std::string stored = settings_.War2Path;
    gameDirectory_ = SearchGameDirectory(options_.War2Path.value_or(stored), dialogs_);
    if (!options_.War2Path)
        settings_.War2Path = gameDirectory_;
    if (gameDirectory_.empty())
        return false;
    if (splash_ != nullptr)
        splash_->SetStatus("Reading data files...");
    try {
        map_ =
            std::make_unique<TMapData>(FindIgnoringCase(gameDirectory_, "DATA").string(), dialogs_);
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        gameDirectory_.clear();
        return false;
    }
    view_->SetMap(map_.get());
    miniMap_->SetMap(map_.get());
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
    return true;
}

void TMapEdForm::NewScenario(int size, int era) {
    map_->SetDefaults();
    map_->NewMap(size, era);
    map_->EraxPresent = era == 3;
    map_->VER = era == 3 ? 19 : 17;
    map_->Terrain().MakeAllTilesBitmap();
    view_->Renderer().Invalidate();
    fileName_.clear();
    modified_ = false;
    view_->SetOffset(0, 0);
    UpdateScrollBars();
    view_->update();
    UpdateCaption();
}

void TMapEdForm::PlaceMiniMap() {
    const QSize screen = ScreenSize();
    int left = x() + width() - miniMap_->width() - 13;
    int top = y() + 107;
    if (left >= screen.width())
        left = screen.width() / 2;
    if (top >= screen.height())
        top = screen.height() / 2;
    miniMap_->move(left, top);
}

void TMapEdForm::UpdateCaption() {
    const QString caption = QString::fromStdString(MainWindowCaption(fileName_, modified_));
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
    view_->update();
}

void TMapEdForm::MovementGrid1Click() {
    view_->Options().MovementGrid = Action("MovementGrid1")->isChecked();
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

void TMapEdForm::ShowLayer(TMapLayer layer) {
    if (map_)
        info_->ShowLines(LayerLines(*map_, layer));
}

void TMapEdForm::SelectanotherMAINDATWAR1Click() {
    const std::string remembered = gameDirectory_;
    const std::string result = SearchGameDirectory("", dialogs_);
    if (result.empty() || result == remembered)
        return;
    settings_.War2Path = result;
    options_.War2Path.reset(); // the new directory is stored at exit
    dialogs_.MessageDlg("You have to restart the Map Editor now.", TMsgDlgType::mtInformation,
                        TMsgDlgButtons::mbOK);
    gameDirectory_ = result;
    close();
}

} // namespace tarnwick
