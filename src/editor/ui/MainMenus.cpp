// The menu tree of the main window as a table, the items built from the game data (recent
// files, unit items, players), and keeping every item's check mark and enabled state in step
// with the editing core. The handlers live in one file per menu.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"
#include "terrain/TileMatching.h"

#include "editor/LayerView.h"
#include "editor/ui/MapView.h"
#include "editor/UnitRoles.h"
#include "editor/ViewZoom.h"
#include "platform/TextCodec.h"
#include "scenario/MapData.h"
#include "search/ui/TarnwickSearch.h"
#include "terrain/ui/CustomTileForm.h"
#include "terrain/ui/DecorateTerrain.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <span>

namespace tarnwick {

namespace {

// Unit captions read from the scenario are cut to this many characters in RefreshUnitCaptions.
constexpr int kMaxUnitCaption = 98;
// These values become the data of the terrain items in the table. SyncToolState checks a terrain
// item only when its data equals the brush's Tile.
constexpr std::uint16_t kBrushWater = kTileLightWater, kBrushDirt = kTileLightDirt,
                        kBrushGrass = kTileLightGrass, kBrushTree = kTileTree,
                        kBrushRock = kTileRock, kBrushHumanWall = 0xB0, kBrushOrcWall = 0xC0;

// The unit items of the Tools menu: the race menus in the order the game lists them, -1 for a
// separator.
const std::vector<int> kHumanAir = {40, 42}, kOrcAir = {41, 43};
// Each orc list mirrors its human list entry by entry, with every type one higher; for example, 2
// pairs with 3 and 58 with 59. The separator stays in the same position in both lists.
const std::vector<int> kHumanLand = {2, 0, 8, 6, 4, 14, 10, -1, 16, 12, 18};
const std::vector<int> kOrcLand = {3, 1, 9, 7, 5, 15, 11, -1, 17, 13, 19};
const std::vector<int> kHumanWater = {26, 28, 30, 32, 38}, kOrcWater = {27, 29, 31, 33, 39};
const std::vector<int> kHumanBuildings = {58, 74, 88, 90, 60, 72, 76, 78, 84, 86,
                                          82, 66, 62, 68, 70, 64, 96, 98, 80};
const std::vector<int> kOrcBuildings = {59, 75, 89, 91, 61, 73, 77, 79, 85, 87,
                                        83, 67, 63, 69, 71, 65, 97, 99, 81};
// The neutral types go straight into the Tools menu, not into a submenu.
const std::vector<int> kNeutralTypes = {92, 93, 57, 100, 101, 102};
// The list ends with -1, so the NPC submenu closes with a separator before the Unused/Special
// submenu that BuildUnitItems appends to it.
const std::vector<int> kNpcs = {55, 56, 53, 49, 51, 52, 50, 20, 21, 22,
                                23, 24, 25, 44, 46, 47, 35, -1, 45, -1};
const std::vector<int> kUnusedTypes = {34, 36, 37, 48, 54};
// These are the captions for types 103 to 109, in order. The items are marked so that
// RefreshUnitCaptions never replaces their text.
constexpr std::array<const char*, 7> kFixedUnitCaptions = {
    "Unit #103 (Human Wall as Unit)", "Unit #104 (Orc Wall as Unit)", "Unit #105 (Corpse)",
    "Unit #106 (1 x 1 Rubble)",       "Unit #107 (2 x 2 Rubble)",     "Unit #108 (3 x 3 Rubble)",
    "Unit #109 (4 x 4 Rubble)"};

// One table serves both the unit and the terrain Transform submenus. Each item stores its
// transform as an int in its data.
constexpr std::array<std::pair<const char*, TClipboardTransform>, 5> kTransforms = {
    {{"&Flip (left-right)", TClipboardTransform::Flip},
     {"&Mirror (top-bottom)", TClipboardTransform::Mirror},
     {"Rotate &90\u00B0 (clockwise)", TClipboardTransform::Rotate90},
     {"Rotate &180\u00B0", TClipboardTransform::Rotate180},
     {"Rotate &270\u00B0", TClipboardTransform::Rotate270}}};

// Index p is player p, and the accelerators run from &1 to &8.
constexpr std::array<const char*, 8> kPlayerCaptions = {
    "Player &1 (Red)",    "Player &2 (Blue)",  "Player &3 (Green)", "Player &4 (Violet)",
    "Player &5 (Orange)", "Player &6 (Black)", "Player &7 (White)", "Player &8 (Yellow)"};

} // namespace

// Text in the scenario is in code page 437. It is turned into UTF-8 before it becomes a QString.
QString FromCodePage437(const std::string& bytes) {
    return QString::fromStdString(Cp437ToUtf8(bytes));
}

// Kinds: M a top-level menu, I an item, S a separator, U a submenu, E its end, B items built
// from data. Flags: C checkable, O checked, D disabled, H hidden, K shortcut shown only.
std::span<const TMapEdForm::TMenuEntry> TMapEdForm::MenuTable() {
    using F = TMapEdForm;
    // O already includes C, so a checked item is always checkable. Flags combine with |, as in C |
    // D.
    enum : int {
        C = kCheckable,
        O = kCheckable | kChecked,
        D = kDisabled,
        H = kHidden,
        K = kShortcutShown
    };
    // Table order is menu order. 'M' starts a new top-level menu, and every 'U' inside it must be
    // closed by an 'E' before the next 'M'. An extra 'E' would empty the stack, and the next entry
    // would then call back() on an empty vector. Items with no handler, such as Animate1 and
    // DoubleBuffered1, are added but never connected.
    static const TMenuEntry table[] = {
        {'M', "", "&File"},
        {'I', "New1", "&New...", "Ctrl+N", 0, &F::New1Click},
        {'I', "NewRandomMap1", "New &Random Map...", "", 0, &F::NewRandomMap1Click},
        {'I', "Open1", "&Open...", "Ctrl+O", 0, &F::Open1Click},
        {'I', "Save1", "&Save", "Ctrl+S", 0, &F::Save1Click},
        {'I', "SaveAs1", "Save &As...", "", 0, &F::SaveAs1Click},
        {'I', "Import1", "&Import...", "", 0, &F::Import1Click},
        {'I', "ExportImage1", "&Export Image...", "", 0, &F::ExportImage1Click},
        {'S'},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildRecentFileItems},
        {'I', "Exit1", "E&xit", "", 0, &F::Exit1Click},

        {'M', "", "&Edit"},
        {'I', "Undo1", "&Undo", "Ctrl+Z", 0, &F::Undo1Click},
        {'I', "Redo1", "R&edo", "Ctrl+Y|Ctrl+Shift+Z", 0, &F::Redo1Click},
        {'S'},
        {'I', "FindandReplace1", "&Find and Replace...", "Ctrl+N", K, &F::FindandReplace1Click},
        {'I', "DecorateTerrain1", "Decorate Terrain...", "", 0, &F::DecorateTerrain1Click},
        {'I', "FindUnjoinedTerrain1", "Find Un&joined Terrain", "", 0,
         &F::FindUnjoinedTerrain1Click},
        {'S'},
        {'I', "SelectAllUnits1", "Select &All Units", "Ctrl+A", 0, &F::SelectAllUnits1Click},
        {'I', "CutSelectedUnits1", "Cu&t selected Units", "Ctrl+X", 0, &F::CutSelectedUnits1Click},
        {'I', "CopySelectedUnits1", "&Copy selected Units", "Ctrl+C", 0,
         &F::CopySelectedUnits1Click},
        {'I', "PasteSelectedUnits1", "&Paste selected Units", "Ctrl+V", C,
         &F::PasteSelectedUnits1Click},
        {'I', "DeleteSelectedUnits1", "&Delete selected Units", "Del", 0,
         &F::DeleteSelectedUnits1Click},
        {'U', "TransformUnits1", "T&ransform copied Units"},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildUnitTransformItems},
        {'E'},
        {'S'},
        {'I', "SelectTerrain1", "&Select Terrain", "", C, &F::SelectTerrain1Click},
        {'I', "SelectAllTerrain1", "Select A&ll Terrain", "Ctrl+Shift+A", 0,
         &F::SelectAllTerrain1Click},
        {'I', "ClearTerrainSelection1", "C&lear Terrain Selection", "", 0,
         &F::ClearTerrainSelection1Click},
        {'I', "CopyTerrain1", "C&opy Terrain", "Ctrl+Shift+C", 0, &F::CopyTerrain1Click},
        {'I', "PasteTerrain1", "Pa&ste Terrain", "Ctrl+Shift+V", C, &F::PasteTerrain1Click},
        {'U', "TransformTerrain1", "Tra&nsform copied Terrain"},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildTerrainTransformItems},
        {'E'},
        {'I', "FillTerrain1", "F&ill Terrain Selection with current Map Brush", "", 0,
         &F::FillTerrain1Click},
        {'S'},
        {'I', "ChangeHeroes1", "Change &Heroes...", "", 0, &F::ChangeHeroes1Click},

        {'M', "", "&View"},
        {'I', "Toolbar1", "&Toolbar", "", O, &F::Toolbar1Click},
        {'I', "StatusBar1", "&Status Bar", "", O, &F::StatusBar1Click},
        {'I', "Animate1", "&Animate", "", D},
        {'I', "MiniMap1", "&Mini Map", "", O, &F::MiniMap1Click},
        {'U', "MiniMapSizes1", "Mini Map Si&ze"},
        {'I', "MiniMapSize1", "&1 Standard Size", "", O, &F::MiniMapSizeClick, 1},
        {'I', "MiniMapSize2", "&2 Double Size", "", C, &F::MiniMapSizeClick, 2},
        {'I', "MiniMapSize3", "&3 Triple Size", "", C, &F::MiniMapSizeClick, 3},
        {'E'},
        {'I', "UnitPalette1", "Unit &Palette", "", O, &F::UnitPalette1Click},
        {'S'},
        {'U', "Units1", "&Units"},
        {'I', "UnitsAll1", "&All", "Ctrl+U", 0, &F::UnitsAll1Click},
        {'I', "UnitsNone1", "&None", "Ctrl+Shift+U", 0, &F::UnitsNone1Click},
        {'S'},
        {'I', "FlyingUnits1", "&Flying Units", "Ctrl+F", O, &F::UnitFilter1Click},
        {'I', "NonFlyingUnits1", "Non-F&lying Units", "Ctrl+L", O, &F::UnitFilter1Click},
        {'I', "Buildings1", "&Buildings", "Ctrl+B", O, &F::UnitFilter1Click},
        {'E'},
        {'I', "MovementGrid1", "Mo&vement Grid", "Ctrl+M", C, &F::MovementGrid1Click},
        {'I', "PlacementOverlay1", "P&lacement Overlay", "", C, &F::PlacementOverlay1Click},
        {'S'},
        {'I', "ZoomIn1", "Zoom &In", "Ctrl++|Ctrl+=", 0, &F::ZoomIn1Click},
        {'I', "ZoomOut1", "Zoom &Out", "Ctrl+-", 0, &F::ZoomOut1Click},
        {'I', "ActualSize1", "A&ctual Size", "Ctrl+0", 0, &F::ActualSize1Click},
        {'S'},
        {'I', "Refresh1", "&Refresh", "Ctrl+R", 0, &F::Refresh1Click},

        {'M', "", "&Tools"},
        {'I', "Select1", "&Select", "", O, &F::Select1Click},
        {'S'},
        {'U', "MapBrush1", "&Map Brush"},
        {'I', "Light1", "&Light", "", O, &F::CheckedMenuItemClick},
        {'I', "Dark1", "&Dark", "", C | D, &F::CheckedMenuItemClick},
        {'S'},
        {'I', "Plain1", "&Plain", "", O, &F::CheckedMenuItemClick},
        {'I', "Filler1", "&Filler", "", C, &F::CheckedMenuItemClick},
        {'I', "Random1", "Ra&ndom", "", C, &F::CheckedMenuItemClick},
        {'S'},
        {'I', "Size11", "&1 x 1", "", O, &F::CheckedMenuItemClick},
        {'I', "Size31", "&3 x 3", "", C, &F::CheckedMenuItemClick},
        {'I', "Size51", "&5 x 5", "", C, &F::CheckedMenuItemClick},
        {'S'},
        {'I', "Water1", "&Water", "", C, &F::TerrainMenuItemClick, kBrushWater},
        {'I', "Dirt1", "&Dirt", "", C, &F::TerrainMenuItemClick, kBrushDirt},
        {'I', "Grass1", "&Grass", "", C, &F::TerrainMenuItemClick, kBrushGrass},
        {'I', "Tree1", "&Tree", "", C, &F::TerrainMenuItemClick, kBrushTree},
        {'I', "Rock1", "&Rock", "", C, &F::TerrainMenuItemClick, kBrushRock},
        {'I', "HumanWall1", "&Human Wall", "", C, &F::TerrainMenuItemClick, kBrushHumanWall},
        {'I', "OrcWall1", "&Orc Wall", "", C, &F::TerrainMenuItemClick, kBrushOrcWall},
        {'I', "Custom1", "&Custom...", "", C, &F::Custom1Click},
        {'S'},
        {'I', "Movement1", "Mo&vement Properties...", "", C, &F::Movement1Click},
        {'E'},
        {'U', "Symmetry1", "S&ymmetry"},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildSymmetryItems},
        {'E'},
        {'I', "TestMap1", "&Test Map", "F5", 0, &F::TestMap1Click},
        {'S'},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildUnitItems},

        {'M', "", "&Player"},
        {'B', "", "", "", 0, nullptr, 0, &F::BuildPlayerItems},
        {'S'},
        {'I', "MapProperties1", "&Map Properties...", "", 0, &F::MapProperties1Click},
        {'I', "MapSize1", "Map Si&ze...", "", 0, &F::MapSize1Click},
        {'I', "MapAnalysis1", "Map &Analysis...", "", 0, &F::MapAnalysis1Click},
        {'I', "PlayerProperties1", "&Player Properties...", "", 0, &F::PlayerProperties1Click},
        {'I', "StartingConditions1", "&Starting Conditions...", "", 0,
         &F::StartingConditions1Click},
        {'I', "UnitProperties1", "&Unit Properties...", "", 0, &F::UnitProperties1Click},
        {'I', "UpgradeProperties1", "Up&grade Properties...", "", 0, &F::UpgradeProperties1Click},
        {'I', "RestrictionProperties1", "&Restriction Properties...", "", 0,
         &F::RestrictionProperties1Click},

        {'M', "PlugIns1", "Plu&gIn's"},
        {'I', "Configure1", "&Configure...", "", 0, &F::Configure1Click},
        {'S'}, // the configured plug-ins follow (RebuildPlugInMenu)

        {'M', "", "&Options"},
        {'I', "SmoothTerrain1", "Adjust surrounding Terrain when editing", "", O,
         &F::SmoothTerrain1Click},
        {'I', "SmoothEdges1", "Adjust Edges when pasting/filling Terrain", "", O,
         &F::SmoothEdges1Click},
        {'I', "OwnNeutrals1", "Players may own Neutral Units", "", C, &F::OwnNeutrals1Click},
        {'I', "MarkSpecialUnits1", "Mark special units", "", O, &F::MarkSpecialUnits1Click},
        {'S'},
        {'I', "AllowIllegal1", "Allow placing units at illegal positions", "", C,
         &F::AllowIllegal1Click},
        {'I', "AllowStacking1", "Allow even placing units on top of each other", "", C | D,
         &F::AllowStacking1Click},
        {'S'},
        {'I', "SelectanotherMAINDATWAR1", "Select another WarCraft2 directory...", "", 0,
         &F::SelectanotherMAINDATWAR1Click},
        {'I', "AssociatePUDs1", "Associate PUDs with Tarnwick", "", 0, &F::AssociatePUDs1Click},
        {'I', "TestMapOptions1", "Test &Map...", "", 0, &F::TestMapOptions1Click},
        {'I', "RecoveryFolder1", "Unsaved Work Cannot Be Kept...", "", H, &F::RecoveryFolder1Click},

        {'M', "", "&Help"},
        {'I', "Contents1", "&Contents", "F1", 0, &F::Contents1Click},
        {'I', "About1", "&About...", "", 0, &F::About1Click},

        {'M', "", "Debug"},
        {'I', "DoubleBuffered1", "Double Buffered Scrolling", "", C | H},
        {'I', "ColorMode1", "256 color compatibility mode (SLOW!)", "", C, &F::ColorMode1Click},
        {'S'},
        {'U', "ShowMap1", "Show Map"},
        {'I', "ShowMTXM1", "MTXM", "", 0, &F::ShowLayerClick, static_cast<int>(TMapLayer::MTXM)},
        {'I', "ShowSQM1", "SQM", "", 0, &F::ShowLayerClick, static_cast<int>(TMapLayer::SQM)},
        {'I', "ShowREGM1", "REGM", "", 0, &F::ShowLayerClick, static_cast<int>(TMapLayer::REGM)},
        {'I', "ShowOILM1", "OILM", "", 0, &F::ShowLayerClick, static_cast<int>(TMapLayer::OILM)},
        {'I', "ShowVisMap1", "VisMap", "", 0, &F::ShowLayerClick,
         static_cast<int>(TMapLayer::VisMap)},
        {'S'},
        {'I', "RebuildREGM1", "(Re)build REGM", "", 0, &F::RebuildREGM1Click},
        {'E'},
        {'I', "MapStats1", "Map Stats", "", 0, &F::MapStats1Click},
        {'U', "ForPlugInAuthors1", "For PlugIn Authors"},
        {'I', "BasicPlugInTest1", "Basic PlugIn Interface Test", "", 0, &F::BasicPlugInTest1Click},
        {'I', "UseaPlugIn1", "Use a PlugIn...", "", 0, &F::UseaPlugIn1Click},
        {'E'},
    };
    return table;
}

void TMapEdForm::BuildMenus() {
    // The stack's back is the menu that receives items. 'M' replaces the whole stack, 'U' pushes
    // and 'E' pops.
    std::vector<QMenu*> open; // the menu being filled and the ones around it
    // The radio group is reset whenever a submenu opens or closes. As a result, only the mini-map
    // sizes inside one submenu share a group.
    QActionGroup* radio = nullptr;
    for (const TMenuEntry& entry : MenuTable()) {
        switch (entry.Kind) {
        case 'M': {
            QMenu* menu = menuBar()->addMenu(entry.Caption);
            menu->menuAction()->setObjectName(entry.Name);
            menu->menuAction()->setVisible((entry.Flags & kHidden) == 0);
            open = {menu};
            // The plug-in menu is the only top-level menu kept by name, so that later code can
            // reach it.
            if (std::string(entry.Name) == "PlugIns1")
                plugInMenu_ = menu;
            break;
        }
        case 'U': {
            QMenu* menu = open.back()->addMenu(entry.Caption);
            menu->menuAction()->setObjectName(entry.Name);
            open.push_back(menu);
            radio = nullptr;
            break;
        }
        case 'E':
            open.pop_back();
            radio = nullptr;
            break;
        case 'S':
            open.back()->addSeparator();
            break;
        case 'B':
            (this->*entry.Builder)(open.back());
            break;
        default:
            // 'I' and any unknown kind both end up as ordinary items.
            AddMenuItem(open.back(), entry, radio);
            break;
        }
    }
}

// A table shortcut: "Del", or key sequences separated by "|".
QList<QKeySequence> TMapEdForm::Shortcuts(const char* text) {
    // "Del" is special-cased to the Delete key. Any other text is split on '|' with empty parts
    // skipped, so "" gives no shortcut at all and "Ctrl+Y|Ctrl+Shift+Z" gives two. Qt treats the
    // first sequence as the primary one.
    if (text == std::string("Del"))
        return {QKeySequence(Qt::Key_Delete)};
    QList<QKeySequence> keys;
    for (const QString& key : QString(text).split('|', Qt::SkipEmptyParts))
        keys.append(QKeySequence(key));
    return keys;
}

QAction* TMapEdForm::AddMenuItem(QMenu* menu, const TMenuEntry& entry, QActionGroup*& radio) {
    // With the K flag, the key appears after a tab in the caption, in the platform's notation, but
    // is never bound to the action.
    const bool shownOnly = (entry.Flags & kShortcutShown) != 0;
    QString caption = QString::fromUtf8(entry.Caption);
    if (shownOnly)
        caption += '\t' + QKeySequence(entry.Shortcut).toString(QKeySequence::NativeText);
    // The action is created without a shortcut, and the table's shortcuts are set next unless they
    // are display-only.
    QAction* action = AddAction(menu, entry.Name, caption, {}, (entry.Flags & kCheckable) != 0,
                                (entry.Flags & kChecked) != 0);
    if (!shownOnly)
        action->setShortcuts(Shortcuts(entry.Shortcut));
    action->setEnabled((entry.Flags & kDisabled) == 0);
    action->setVisible((entry.Flags & kHidden) == 0);
    // Layer items always get their data, because a layer's value may be zero. For other items,
    // zero data is treated as "none" and left unset.
    if (entry.Data != 0 || entry.Handler == &TMapEdForm::ShowLayerClick)
        action->setData(entry.Data);
    // Data 1 to 3 maps to miniMapSizes_[0] to [2]. The first size item creates the exclusive
    // group, and the following ones join it.
    if (entry.Handler == &TMapEdForm::MiniMapSizeClick) {
        // The sizes are one exclusive group.
        if (radio == nullptr)
            radio = new QActionGroup(this);
        radio->addAction(action);
        miniMapSizes_[static_cast<std::size_t>(entry.Data - 1)] = action;
    }
    if (entry.Handler != nullptr)
        connect(action, &QAction::triggered, this, entry.Handler);
    return action;
}

QAction* TMapEdForm::AddAction(QMenu* menu, const char* objectName, const QString& caption,
                               const QKeySequence& shortcut, bool checkable, bool checked) {
    // Each action gets an object name, which is how Action() finds it later.
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

void TMapEdForm::BuildRecentFileItems(QMenu* file) {
    // The accelerator is n % 10, so a tenth item would get &0. The data n is the 1-based slot that
    // MRUClick reads. All items and their separator start hidden until UpdateRecentFileMenu shows
    // the filled ones.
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
}

void TMapEdForm::BuildUnitTransformItems(QMenu* menu) {
    for (const auto& [caption, kind] : kTransforms) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setData(static_cast<int>(kind));
        connect(item, &QAction::triggered, this, &TMapEdForm::TransformUnitsClick);
    }
}

// One exclusive item per symmetry; the settings choose the checked one.
void TMapEdForm::BuildSymmetryItems(QMenu* menu) {
    // Only the None symmetry starts checked. The shared group keeps exactly one symmetry checked
    // as the user changes it.
    auto* group = new QActionGroup(this);
    for (const TSymmetryName& name : kSymmetryNames) {
        QAction* item =
            AddAction(menu, (std::string("Symmetry_") + name.Key).c_str(),
                      QString::fromUtf8(name.Caption), {}, true, name.Symmetry == TSymmetry::None);
        // Each item stores its symmetry as an int in its data.
        item->setData(static_cast<int>(name.Symmetry));
        group->addAction(item);
        connect(item, &QAction::triggered, this, &TMapEdForm::SymmetryItemClick);
    }
}

void TMapEdForm::BuildTerrainTransformItems(QMenu* menu) {
    for (const auto& [caption, kind] : kTransforms) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setData(static_cast<int>(kind));
        connect(item, &QAction::triggered, this, &TMapEdForm::TransformTerrainClick);
    }
}

QAction* TMapEdForm::UnitItem(QMenu* menu, int type, const QString& caption) {
    // An empty caption becomes "&?" until a caption is supplied. Every unit item is recorded in
    // unitItems_, which both RefreshUnitCaptions and SyncToolState walk.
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
        // A negative type in a list means a separator, not a unit.
        if (type < 0)
            menu->addSeparator();
        else
            UnitItem(menu, type);
    }
    return menu;
}

void TMapEdForm::BuildUnitItems(QMenu* tools) {
    // The start-location items and the race submenus are kept, so SyncToolState can enable one
    // race's items at a time.
    humanStart_ = UnitItem(tools, kHumanStartLocation);
    humanMenus_ = {UnitSubmenu(tools, "&Human Air", kHumanAir),
                   UnitSubmenu(tools, "H&uman Land", kHumanLand),
                   UnitSubmenu(tools, "Hum&an Water", kHumanWater),
                   UnitSubmenu(tools, "Huma&n Buildings", kHumanBuildings)};
    tools->addSeparator();
    orcStart_ = UnitItem(tools, kOrcStartLocation);
    orcMenus_ = {UnitSubmenu(tools, "&Orc Air", kOrcAir), UnitSubmenu(tools, "O&rc Land", kOrcLand),
                 UnitSubmenu(tools, "Or&c Water", kOrcWater),
                 UnitSubmenu(tools, "Orc &Buildings", kOrcBuildings)};
    tools->addSeparator();
    for (int type : kNeutralTypes)
        UnitItem(tools, type);
    tools->addSeparator();
    QMenu* npcs = UnitSubmenu(tools, "NPC's", kNpcs);
    QMenu* special = npcs->addMenu("Unused/Special Units");
    connect(AddAction(special, "SpecialWarning1", "*** WARNING: Click here first ***"),
            &QAction::triggered, this, &TMapEdForm::SpecialUnitWarning1Click);
    special->addSeparator();
    for (int type : kUnusedTypes)
        UnitItem(special, type);
    special->addSeparator();
    // For example, k = 0 gives type 103. The property marks the caption as fixed.
    for (std::size_t k = 0; k < kFixedUnitCaptions.size(); ++k)
        UnitItem(special, 103 + static_cast<int>(k), kFixedUnitCaptions[k])
            ->setProperty("fixedCaption", true);
}

void TMapEdForm::BuildPlayerItems(QMenu* player) {
    // Items 0 to 7 are the players, and player 0 starts checked. Neutral goes in slot
    // kNeutralOwner, and the other slots of playerItems_ are left for UpdateMenus to skip.
    for (int p = 0; p < 8; ++p) {
        QAction* item = AddAction(player, ("Player" + std::to_string(p + 1) + "1").c_str(),
                                  kPlayerCaptions[static_cast<std::size_t>(p)], {}, true, p == 0);
        item->setData(p);
        connect(item, &QAction::triggered, this, &TMapEdForm::PlayerMenuItemClick);
        playerItems_[static_cast<std::size_t>(p)] = item;
    }
    QAction* neutral = AddAction(player, "Neutral01", "Neutral (&0)", {}, true);
    neutral->setData(kNeutralOwner);
    connect(neutral, &QAction::triggered, this, &TMapEdForm::PlayerMenuItemClick);
    playerItems_[kNeutralOwner] = neutral;
}

QAction* TMapEdForm::Action(const QString& objectName) const {
    // Looks an action up by its object name and returns null when there is no match. Callers
    // dereference the result directly, so the names they use must match the table's exactly.
    return findChild<QAction*>(objectName);
}

void TMapEdForm::RefreshEraCaptions() {
    const int era = map_ ? map_->Era() : 0;
    static const std::array<std::pair<const char*, const char*>, 4> dirt = {
        {{"&Dirt", "Dirt"}, {"&Ice", "Ice"}, {"&Mud", "Mud"}, {"&Mud", "Mud"}}};
    static const std::array<std::pair<const char*, const char*>, 4> grass = {
        {{"&Grass", "Grass"}, {"&Snow", "Snow"}, {"&Dry Mud", "Dry Mud"}, {"&Dry Mud", "Dry Mud"}}};
    // The era is clamped to 0-3, so era 5 reads as 3, and with no map the era is 0. Eras 2 and 3
    // share the same captions.
    const auto e = static_cast<std::size_t>(std::clamp(era, 0, 3));
    Action("Dirt1")->setText(dirt[e].first);
    Action("Grass1")->setText(grass[e].first);
    // Toolbar buttons 13 and 14 carry the dirt and grass tooltips.
    toolButtons_[13]->setToolTip(dirt[e].second);
    toolButtons_[14]->setToolTip(grass[e].second);
    RefreshToolbarGlyphs(era);
}

void TMapEdForm::RefreshUnitCaptions() {
    // The version counter grows on every refresh.
    ++captionsVersion_;
    for (QAction* item : unitItems_) {
        if (item->property("fixedCaption").toBool())
            continue;
        const int type = item->data().toInt();
        // Unit names are read from the map with a 1-based index, type + 1. With no map the name is
        // empty, and the item falls back to "Unit #<type>".
        const std::string name = map_ ? map_->getUnitString(type + 1) : std::string();
        QString caption = FromCodePage437(name).left(kMaxUnitCaption);
        // Newlines are flattened to spaces so each caption stays on one line.
        caption.replace('\n', ' ');
        item->setText(caption.isEmpty() ? QString("Unit #%1").arg(type) : caption);
    }
}

// The check marks and enabled states of every item that mirrors the editing state.
void TMapEdForm::UpdateMenus() {
    // The flag stops a call that arrives during the update from starting it over.
    if (!editor_ || updatingMenus_)
        return;
    updatingMenus_ = true;
    TMapEditor& e = *editor_;
    QAction* undo = Action("Undo1");
    undo->setText(QString::fromStdString(e.History().Caption()));
    undo->setEnabled(e.History().CanUndo());
    QAction* redo = Action("Redo1");
    redo->setText(QString::fromStdString(e.History().RedoCaption()));
    redo->setEnabled(e.History().CanRedo());
    // Cut, copy and delete need at least one selected unit. Paste and transform need a non-empty
    // unit clipboard.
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
    // Fill needs a terrain selection, and it is available only while the terrain or movement tool
    // is current.
    Action("FillTerrain1")
        ->setEnabled(selection &&
                     (e.Tools().Tool() == etTerrain || e.Tools().Tool() == etMovement));
    if (decorate_)
        decorate_->SetSelectionExists(selection);
    if (search_)
        search_->SetSelectionState(e.Status().SelectedCount(), selection);
    const auto checks = e.Status().PlayerChecks();
    // The check array has 16 entries. Slots without a menu item are skipped.
    for (int p = 0; p < 16; ++p)
        if (QAction* item = playerItems_[static_cast<std::size_t>(p)])
            item->setChecked(checks[static_cast<std::size_t>(p)]);
    SyncToolState();
    UpdateToolText();
    // Each zoom item is disabled once it reaches its own limit, and Actual Size is disabled while
    // the zoom shift is already 0.
    Action("ZoomIn1")->setEnabled(view_->ZoomShift() > kMinZoomShift);
    Action("ZoomOut1")->setEnabled(view_->ZoomShift() < kMaxZoomShift);
    Action("ActualSize1")->setEnabled(view_->ZoomShift() != 0);
    updatingMenus_ = false;
}

// Tool check marks, race menus and the toolbar, after the editor's state.
void TMapEdForm::SyncToolState() {
    // Called from UpdateMenus after editor_ has been checked, so it assumes an editor exists.
    TMapEditor& e = *editor_;
    const TBrushSettings& brush = e.Tools().Brush();
    const TEditTool tool = e.Tools().Tool();
    Action("Select1")->setChecked(tool == etSelectUnits);
    Action("SelectTerrain1")->setChecked(tool == etSelectTerrain);
    Action("PasteTerrain1")->setChecked(tool == etPasteTerrain);
    Action("Custom1")->setChecked(tool == etTerrain && brush.CustomBrush);
    Action("Movement1")->setChecked(tool == etMovement);
    // Leaving the movement tool hides the movement window, and leaving the custom brush makes the
    // custom tile form give up.
    if (tool != etMovement && movement_->isVisible())
        movement_->hide();
    if (!(tool == etTerrain && brush.CustomBrush))
        customTile_->GiveUp();
    Action("PasteSelectedUnits1")->setChecked(tool == etPasteUnits);
    for (const char* name :
         {"Water1", "Dirt1", "Grass1", "Tree1", "Rock1", "HumanWall1", "OrcWall1"}) {
        QAction* a = Action(name);
        // A terrain item is checked only under the terrain tool, and only when its data equals the
        // brush's tile.
        a->setChecked(tool == etTerrain && a->data().toInt() == brush.Tile);
    }
    for (QAction* item : unitItems_)
        item->setChecked(tool == etPlaceUnit &&
                         item->data().toInt() == e.Tools().CurrentUnitType());
    Action("Light1")->setChecked(!brush.Dark);
    Action("Dark1")->setChecked(brush.Dark);
    // Dark is enabled only for the terrain tool without a custom brush, and only while the brush
    // tile is below 0x60.
    Action("Dark1")->setEnabled(tool == etTerrain && !brush.CustomBrush && brush.Tile < 0x60);
    // Filler and Random follow the brush's terrain, whatever tool is current.
    const bool filler = !brush.CustomBrush && e.Tools().FillerAvailable();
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
    SyncToolbar();
    UpdateUnitPalette();
}

} // namespace tarnwick
