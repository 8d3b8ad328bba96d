#pragma once

#include "editor/TestMap.h"
#include "platform/Version.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace tarnwick {

class TIniFile;

inline constexpr int kRecentFiles = 10;
inline constexpr int kDesignWidth = 640;
inline constexpr int kDesignHeight = 480;

// Everything the main window keeps in the settings file, with the defaults of a first start.
struct TEditorSettings {
    std::string War2Path;
    std::array<std::string, kRecentFiles> RecentFiles{}; // entry 1 first
    bool Toolbar = true;
    bool StatusBar = true;
    bool MiniMap = true;
    bool SmoothTerrain = true;
    bool SmoothEdges = true;
    bool OwnNeutrals = false;
    int W = kDesignWidth, H = kDesignHeight;
    int X = 0, Y = 0;
    bool Maxed = false;
    // The layout kept between runs beyond the original's keys: the view's zoom shift (-2 to 3),
    // the minimap's size (1 to 3) and place (none: beside the main window as on a first start).
    int Zoom = 0;
    int MiniMapSize = 1;
    std::optional<std::pair<int, int>> MiniMapPlace;
    // The unit palette: shown (at first start beside the map), and where the docked windows
    // stand (the window system's own record, kept as it is).
    bool UnitPalette = true;
    // View > Placement Overlay.
    bool PlacementOverlay = false;
    std::string DockLayout;
    // The symmetry of editing, by its key ("none", "leftright", ...).
    std::string Symmetry = "none";
    // Tools > Test Map's command and folder.
    TTestMapSettings TestMap;

    // Reads every key; the window position defaults to the centre of the screen and falls back
    // to 0 on an axis where it lies off the screen. When war2path is empty, the game's own
    // WAR2R.INI is asked for it.
    void Load(const TIniFile& ini, const TIniFile* war2r, int screenWidth, int screenHeight);
    void Save(TIniFile& ini) const;
};

// The caption of recent-file item n (1..10): "&%d %s" with n mod 10.
std::string RecentFileCaption(int n, const std::string& path);

// "Tarnwick 0.96 beta - [unnamed]" or "Tarnwick 0.96 beta - [* forest.pud]".
std::string MainWindowCaption(const std::string& fileName, bool modified);
inline constexpr const char* kProgramName = "Tarnwick";

} // namespace tarnwick
