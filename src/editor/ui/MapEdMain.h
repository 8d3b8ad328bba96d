#pragma once

#include "editor/EditorSettings.h"
#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/PlacementOverlay.h"
#include "editor/RecentFiles.h"
#include "plugins/PlugInManager.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;

namespace tarnwick {

class TIniFile;

class TInfoForm;
class TMapData;
class TMapEdAboutForm;
class TMapEdMiniMapForm;
class TMapEdSplashForm;
class TMapView;
class TUserDialogs;
class TNewScenarioForm;
class TNewRandomMapForm;
struct TRandomMapOptions;
struct TRandomMapPreview;
class TMapStatsForm;
class TAIPropertiesForm;
class TGoldOilAmountForm;
class TSelectUnitForm;
class TCustomTileForm;
class TMovementPropertiesForm;
class TDecorateTerrainForm;
class TTarnwickSearchForm;
class TUnitPaletteForm;
class TAutoSaver;
class TMapAnalysisForm;
struct TRecoveryCopy;
struct TRecoverEntry;
enum class TMapLayer;

// How the program was started.
struct TStartOptions {
    std::optional<std::string> War2Path; // --war2path: used for this run, not stored
    std::string FileToOpen;              // the first other argument
};

// The main window: menus, the toolbar row, the map view with its scroll bars, the status bar,
// and the start-up and shut-down of the editor.
class TMapEdForm : public QMainWindow, private TEditorView {
    Q_OBJECT
public:
    TMapEdForm(TUserDialogs& dialogs, TStartOptions options, TMapEdSplashForm* splash = nullptr);
    ~TMapEdForm() override;

    // The start-up work of the first showing. False when no usable game directory was found:
    // the program then ends.
    bool StartUp();
    bool Initialised() const { return initialised_; }

    TMapData* Map() const { return map_; }
    TScenarioDocument* Document() const { return document_.get(); }
    TMapEditor* Editor() const { return editor_.get(); }
    // Runs the plug-in program; true when its changes were taken into the scenario.
    bool RunPlugIn(const std::string& path);
    const std::string& FileName() const;
    QToolButton* ToolButton(int tag) const { return toolButtons_[static_cast<std::size_t>(tag)]; }
    TNewScenarioForm* NewScenarioForm() const { return newScenario_; }
    // The file commands, for the menus and for tests. OpenFile asks the save question first;
    // LoadFile does not.
    bool OpenFile(const std::string& fileName);
    bool LoadFile(const std::string& fileName);
    bool SaveFile(const std::string& fileName);
    bool SaveCommand();
    bool SaveAsCommand();
    bool NewCommand();
    // File > New Random Map: the save question, the generator's window, the map it made.
    bool NewRandomMapCommand();
    TNewRandomMapForm* RandomMapForm() const { return randomMap_; }
    bool OpenCommand();
    TMapView* View() const { return view_; }
    TMapEdMiniMapForm* MiniMapForm() const { return miniMap_; }
    TUnitPaletteForm* UnitPalette() const { return palette_; }
    TMapAnalysisForm* AnalysisForm() const { return analysis_; }
    const std::vector<int>& LandHeat() const { return heat_; }
    TAutoSaver* AutoSaver() const { return autoSaver_; }
    // Offers the recovery copies of editors that no longer run ("Recover Unsaved Work").
    void OfferRecovery();
    void CheckRecoveryDirectory();
    TInfoForm* InfoForm() const { return info_; }
    const TEditorSettings& Settings() const { return settings_; }
    const TPlugInManager& PlugIns() const { return plugIns_; }
    const std::string& GameDirectory() const { return gameDirectory_; }
    QAction* Action(const QString& objectName) const;
    QLabel* StatusPanel(int i) const { return statusPanels_[static_cast<std::size_t>(i)]; }
    QLabel* ZoomPanel() const { return zoomPanel_; }

    // The caption for the current file name and modified flag.
    void UpdateCaption();
    // Moves the view; clamps to the map.
    void ShowUnit(const TPudUnit& unit);
    void ScrollViewTo(int x, int y);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    // File menu (FileMenu.cpp)
    void New1Click();
    void NewRandomMap1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Import1Click();
    void MRUClick();
    void Exit1Click();
    // Edit menu (EditMenu.cpp)
    void Undo1Click();
    void Redo1Click();
    void DecorateTerrain1Click();
    void FindandReplace1Click();
    void SelectAllUnits1Click();
    void CutSelectedUnits1Click();
    void CopySelectedUnits1Click();
    void PasteSelectedUnits1Click();
    void DeleteSelectedUnits1Click();
    void TransformUnitsClick();
    void SelectTerrain1Click();
    void SelectAllTerrain1Click();
    void ClearTerrainSelection1Click();
    void CopyTerrain1Click();
    void PasteTerrain1Click();
    void TransformTerrainClick();
    void FillTerrain1Click();
    void ChangeHeroes1Click();
    // View menu (ViewMenu.cpp)
    void Toolbar1Click();
    void StatusBar1Click();
    void MiniMap1Click();
    void MiniMapSizeClick();
    void UnitPalette1Click();
    void UnitsAll1Click();
    void UnitsNone1Click();
    void UnitFilter1Click();
    void MovementGrid1Click();
    void PlacementOverlay1Click();
    void Refresh1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ActualSize1Click();
    // Tools menu (ToolsMenu.cpp)
    void Select1Click();
    void CheckedMenuItemClick();
    void TerrainMenuItemClick();
    void Custom1Click();
    void SymmetryItemClick();
    void Movement1Click();
    void UnitMenuItemClick();
    void SpecialUnitWarning1Click();
    void TestMap1Click();
    // The unit palette (UnitPaletteSync.cpp)
    void UnitPaletteUnitChosen(int type);
    // Player menu (PlayerMenu.cpp)
    void PlayerMenuItemClick();
    void MapProperties1Click();
    void MapSize1Click();
    void MapAnalysis1Click();
    void ExportImage1Click();
    void PlayerProperties1Click();
    void StartingConditions1Click();
    void UnitProperties1Click();
    void UpgradeProperties1Click();
    void RestrictionProperties1Click();
    // Options menu (OptionsMenu.cpp)
    void SmoothTerrain1Click();
    void SmoothEdges1Click();
    void OwnNeutrals1Click();
    void MarkSpecialUnits1Click();
    void AllowIllegal1Click();
    void AllowStacking1Click();
    void SelectanotherMAINDATWAR1Click();
    void AssociatePUDs1Click();
    void TestMapOptions1Click();
    void RecoveryFolder1Click();
    void FindUnjoinedTerrain1Click();
    void UseaPlugIn1Click();
    void Configure1Click();
    void BasicPlugInTest1Click();
    void RebuildPlugInMenu();
    void SavePlugInSettings();
    void UpdateSettingsFile(TIniFile& ini);
    void AddExamplePlugIns();
    // Help and Debug menus (DebugMenu.cpp)
    void Contents1Click();
    void About1Click();
    void ColorMode1Click();
    void ShowLayerClick();
    void RebuildREGM1Click();
    void MapStats1Click();
    // Toolbar, scroll bars, timer
    void SpeedButtonClick();
    void ScrollBarScroll();
    void IdleTimer();

private:
    // One row of the menu table (MainMenus.cpp).
    // kShortcutShown: the shortcut is only shown beside the caption; another item owns the key.
    static constexpr int kCheckable = 1, kChecked = 2, kDisabled = 4, kHidden = 8,
                         kShortcutShown = 16;
    struct TMenuEntry {
        char Kind; // M menu, I item, S separator, U submenu, E its end, B built from data
        const char* Name = "";
        const char* Caption = "";
        const char* Shortcut = "";
        int Flags = 0;
        void (TMapEdForm::*Handler)() = nullptr;
        int Data = 0;
        void (TMapEdForm::*Builder)(QMenu*) = nullptr;
    };
    static std::span<const TMenuEntry> MenuTable();

    // Construction (MapEdMain.cpp, MainMenus.cpp, MainToolbar.cpp).
    void BuildWindow();
    void BuildMenus();
    QAction* AddMenuItem(QMenu* menu, const TMenuEntry& entry, QActionGroup*& radio);
    static QList<QKeySequence> Shortcuts(const char* text);
    QAction* AddAction(QMenu* menu, const char* objectName, const QString& caption,
                       const QKeySequence& shortcut = {}, bool checkable = false,
                       bool checked = false);
    void BuildRecentFileItems(QMenu* file);
    void BuildUnitTransformItems(QMenu* menu);
    void BuildSymmetryItems(QMenu* menu);
    // Checks the symmetry's item and makes it the editor's.
    void ApplySymmetry(TSymmetry symmetry);
    void BuildTerrainTransformItems(QMenu* menu);
    void BuildUnitItems(QMenu* tools);
    void BuildPlayerItems(QMenu* player);
    QMenu* UnitSubmenu(QMenu* parent, const char* caption, const std::vector<int>& types);
    QAction* UnitItem(QMenu* menu, int type, const QString& caption = {});
    void BuildToolbar();
    void ConnectToolWindows();
    void ConnectSearchWindow();
    void UpdateToolText();
    void ViewWheel(int x, int y, QPoint angle, Qt::KeyboardModifiers modifiers);
    QPoint ZoomCentre() const;

public:
    // The zoom shift (0: 100 %, 3: 12.5 %), kept with the map point at `pointer` in place.
    void ZoomTo(int shift, QPoint pointer);

private:
    void ConnectMapView();

    // Keeping the menus and the toolbar in step.
    void RefreshUnitCaptions();
    void RefreshEraCaptions();
    void RefreshToolbarGlyphs(int era);
    void UpdateMenus();
    void SyncToolState();
    void SyncToolbar();
    // The unit palette after the menus: filled anew when the names, the player or the era
    // changed, else only what is usable and the active unit.
    void BuildUnitPalette();
    void UpdateUnitPalette();
    std::vector<struct TPaletteUnit> PaletteUnits();
    QString UnitItemRefusal(const QAction* item) const;

    // Start-up, settings and layout (MapEdMain.cpp).
    void ReadSettings();
    void WriteSettings();
    void ApplyRecentFiles();
    std::unique_ptr<TMapData> LoadGameData(const std::string& directory);
    TRandomMapPreview RandomMapPreview(const TRandomMapOptions& options);
    void UpdateScrollBars();
    void UpdateMiniMapView();
    void ChooseMiniMapSize(int scale);
    void PlaceMiniMap();

    // Unsaved work beyond the editor's life (RecoverUnsavedWork.cpp).
    void StartAutoSaver();
    void ForgetRecoveryCopy();
    void EndBySignal();
    std::vector<TRecoverEntry> RecoverEntries(const std::vector<TRecoveryCopy>& copies);
    bool LoadRecoveryCopy(const TRecoveryCopy& copy);

    // Command helpers.
    bool NewScenario(int size, int era);
    void UpdateRecentFileMenu();
    void AddRecentFile(const std::string& file);
    bool SaveChanges();
    void DocumentChanged(const TChange& change);
    void ShowLayer(TMapLayer layer);
    void ShowLayerLines(const std::vector<std::string>& lines);
    bool SpecialUnitUsable(int type);
    void ChoosePlayer(int player);
    bool PlayerKey(int key);
    void AfterEraChange();
    void RedrawWholeMap();
    void DrawOverlay(class QPainter& painter);
    void DrawSymmetryAxes(class QPainter& painter);
    // The land distances of a player's start location over the map (none: taken away).
    void ShowLandHeat(std::optional<int> player);
    void DrawLandHeat(class QPainter& painter);
    // While the unit tool is current and View > Placement Overlay is on: green where its unit
    // may go, red where not.
    void DrawPlacementOverlay(class QPainter& painter);
    bool PlacementOverlayShown() const;
    void RepaintStalePlacementOverlay();

    // TEditorView
    int ScrollX() const override;
    int ScrollY() const override;
    int ViewWidth() const override;
    int ViewHeight() const override;
    bool ScrollBy(int dx, int dy) override;
    void InvalidateMap(const TRect& pixels) override;
    void MiniMapUpdateCells(const TTileRect& cells) override;
    void MiniMapRebuild() override;
    void MiniMapRepaint() override;
    void CaptionChanged() override;
    void StatusChanged(const std::string& selectionText) override;
    void PointerTileChanged(const std::string& text) override;
    void MenusChanged() override;
    void EraChanged() override;
    void MapSizeChanged() override;
    void Notice(const std::string& text) override;
    void MovementCellShown(int x, int y, std::uint16_t sqm) override;
    void MovementPickedUp(std::uint16_t value) override;
    void UnitDialogRequested(std::size_t unitIndex) override;
    void SelectUnitsRequested() override;

    TUserDialogs& dialogs_;
    TStartOptions options_;
    TMapEdSplashForm* splash_;
    TEditorSettings settings_;
    TPlugInManager plugIns_;
    std::unique_ptr<TScenarioDocument> document_;
    TMapData* map_ = nullptr; // the document's
    std::unique_ptr<TMapEditor> editor_;
    std::string gameDirectory_;
    bool initialised_ = false;
    bool startedUp_ = false;
    bool saveQuestionAnswered_ = false; // closing after a command that asked already
    bool colorMode256_ = false;

    TMapView* view_ = nullptr;
    QWidget* toolbarPanel_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    std::array<QLabel*, 3> statusPanels_{};
    QLabel* zoomPanel_ = nullptr; // "Zoom 100 %" at the right end
    TMapEdMiniMapForm* miniMap_ = nullptr;
    TInfoForm* info_ = nullptr;
    TMapEdAboutForm* about_ = nullptr;
    std::array<QAction*, kRecentFiles> recent_{};
    QAction* recentBreak_ = nullptr;
    std::array<QAction*, 3> miniMapSizes_{};
    QMenu* plugInMenu_ = nullptr;
    std::array<QToolButton*, 22> toolButtons_{};
    std::array<QAction*, 16> playerItems_{};
    std::vector<QAction*> unitItems_;
    std::vector<QMenu*> humanMenus_, orcMenus_;
    QAction* humanStart_ = nullptr;
    QAction* orcStart_ = nullptr;
    TNewScenarioForm* newScenario_ = nullptr;
    TNewRandomMapForm* randomMap_ = nullptr;
    std::unique_ptr<TMapData> previewMap_; // the random map window's scratch scenario
    TMapStatsForm* mapStats_ = nullptr;
    TAIPropertiesForm* aiProperties_ = nullptr;
    TGoldOilAmountForm* amount_ = nullptr;
    TSelectUnitForm* selectUnits_ = nullptr;
    TCustomTileForm* customTile_ = nullptr;
    TMovementPropertiesForm* movement_ = nullptr;
    TDecorateTerrainForm* decorate_ = nullptr;
    TTarnwickSearchForm* search_ = nullptr;
    TUnitPaletteForm* palette_ = nullptr;
    TAutoSaver* autoSaver_ = nullptr;
    std::string recoveryProblem_; // why the recovery directory cannot keep copies, or empty
    TMapAnalysisForm* analysis_ = nullptr;
    std::vector<int> heat_; // land steps per cell, row by row, for the map's width below
    TPlacementOverlay placementOverlay_;
    bool placementOverlayShown_ = false;
    int heatWidth_ = 0;
    bool endingBySignal_ = false;      // SIGTERM or SIGHUP: no question, the recovery copy stays
    int captionsVersion_ = 0;          // counts the unit caption refreshes
    std::string paletteFilledFor_;     // names, player and era the palette shows
    bool paletteWidthPending_ = false; // no width kept from the last start: the names decide it
    std::string lastPlugIn_;           // the program last chosen with Use a PlugIn...
    QTimer* idle_ = nullptr;
    bool updatingMenus_ = false;
};

} // namespace tarnwick
