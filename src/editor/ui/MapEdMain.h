#pragma once

#include "editor/EditorSettings.h"
#include "plugins/PlugInManager.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace tarnwick {

class TInfoForm;
class TMapData;
class TMapEdAboutForm;
class TMapEdMiniMapForm;
class TMapEdSplashForm;
class TMapView;
class TUserDialogs;
enum class TMapLayer;

// How the program was started.
struct TStartOptions {
    std::optional<std::string> War2Path; // --war2path: used for this run, not stored
    std::string FileToOpen;              // the first other argument
};

// The main window: menus, the toolbar row, the map view with its scroll bars, the status bar,
// and the start-up and shut-down of the editor.
class TMapEdForm : public QMainWindow {
    Q_OBJECT
public:
    TMapEdForm(TUserDialogs& dialogs, TStartOptions options, TMapEdSplashForm* splash = nullptr);
    ~TMapEdForm() override;

    // The start-up work of the first showing. False when no usable game directory was found:
    // the program then ends.
    bool StartUp();
    bool Initialised() const { return initialised_; }

    TMapData* Map() const { return map_.get(); }
    TMapView* View() const { return view_; }
    TMapEdMiniMapForm* MiniMapForm() const { return miniMap_; }
    TInfoForm* InfoForm() const { return info_; }
    const TEditorSettings& Settings() const { return settings_; }
    const TPlugInManager& PlugIns() const { return plugIns_; }
    const std::string& GameDirectory() const { return gameDirectory_; }
    QAction* Action(const QString& objectName) const;

    // The caption for the current file name and modified flag.
    void UpdateCaption();
    // Moves the view; clamps to the map.
    void ScrollViewTo(int x, int y);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void Exit1Click();
    void About1Click();
    void Toolbar1Click();
    void StatusBar1Click();
    void MiniMap1Click();
    void UnitsAll1Click();
    void UnitsNone1Click();
    void UnitFilter1Click();
    void MovementGrid1Click();
    void Refresh1Click();
    void MarkSpecialUnits1Click();
    void SelectanotherMAINDATWAR1Click();
    void ColorMode1Click();
    void RebuildREGM1Click();
    void ScrollBarScroll();

private:
    void BuildWindow();
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const char* objectName, const QString& caption,
                       const QKeySequence& shortcut = {}, bool checkable = false,
                       bool checked = false);
    void ShowLayer(TMapLayer layer);
    void ReadSettings();
    void WriteSettings();
    void ApplyRecentFiles();
    void NewScenario(int size, int era);
    void UpdateScrollBars();
    void UpdateMiniMapView();
    void ChooseMiniMapSize(int scale);
    void PlaceMiniMap();

    TUserDialogs& dialogs_;
    TStartOptions options_;
    TMapEdSplashForm* splash_;
    TEditorSettings settings_;
    TPlugInManager plugIns_;
    std::unique_ptr<TMapData> map_;
    std::string gameDirectory_;
    std::string fileName_;
    bool modified_ = false;
    bool initialised_ = false;
    bool startedUp_ = false;
    bool colorMode256_ = false;

    TMapView* view_ = nullptr;
    QWidget* toolbarPanel_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    std::array<QLabel*, 3> statusPanels_{};
    TMapEdMiniMapForm* miniMap_ = nullptr;
    TInfoForm* info_ = nullptr;
    TMapEdAboutForm* about_ = nullptr;
    std::array<QAction*, kRecentFiles> recent_{};
    QAction* recentBreak_ = nullptr;
    std::array<QAction*, 3> miniMapSizes_{};
    QMenu* plugInMenu_ = nullptr;
};

} // namespace tarnwick
