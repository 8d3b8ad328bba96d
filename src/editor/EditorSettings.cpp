/*
 * Reads and writes the main window's settings through an INI file, one section and key per field,
 * and builds two caption strings. Load needs the screen size to place the window and minimap and
 * to check them. Save writes the fields back as they are, storing an absent minimap place as -1 on
 * both axes, which Load reads back as none. The test-map command and folder are loaded and saved
 * by TTestMapSettings itself.
 */
#include "editor/EditorSettings.h"

#include "editor/ViewZoom.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <filesystem>

namespace tarnwick {

void TEditorSettings::Load(const TIniFile& ini, const TIniFile* war2r, int screenWidth,
                           int screenHeight) {
    War2Path = ini.ReadString("path", "war2path", "");
    TestMap.Load(ini);
    // The game's own file is asked only when the editor's key is empty and that file was given.
    if (War2Path.empty() && war2r != nullptr)
        War2Path = war2r->ReadString("path", "war2path", "");
    for (int n = 1; n <= kRecentFiles; ++n)
        RecentFiles[static_cast<std::size_t>(n - 1)] = ini.ReadString("mru", std::to_string(n), "");
    Toolbar = ini.ReadBool("view", "toolbar", true);
    StatusBar = ini.ReadBool("view", "statusbar", true);
    MiniMap = ini.ReadBool("view", "minimap", true);
    SmoothTerrain = ini.ReadBool("opts", "smoothterrain", true);
    SmoothEdges = ini.ReadBool("opts", "smoothedges", true);
    OwnNeutrals = ini.ReadBool("opts", "ownneutrals", false);
    W = ini.ReadInteger("misc", "w", kDesignWidth);
    H = ini.ReadInteger("misc", "h", kDesignHeight);
    // Centred by default: a 1024 x 768 screen with the default 640 x 480 gives X 192, Y 144.
    X = ini.ReadInteger("misc", "x", (screenWidth - W) / 2);
    Y = ini.ReadInteger("misc", "y", (screenHeight - H) / 2);
    // Only the top-left corner is tested, so a window reaching past the screen's right edge keeps
    // its X; a negative centre on a small screen becomes 0.
    if (X < 0 || X >= screenWidth)
        X = 0;
    if (Y < 0 || Y >= screenHeight)
        Y = 0;
    Maxed = ini.ReadBool("misc", "maxed", false);
    Zoom = ClampZoom(ini.ReadInteger("layout", "zoom", 0));
    // Out-of-range sizes are clamped: 0 gives 1, 5 gives 3.
    MiniMapSize = std::clamp(ini.ReadInteger("layout", "minimapsize", 1), 1, 3);
    const int mx = ini.ReadInteger("layout", "minimapx", -1),
              my = ini.ReadInteger("layout", "minimapy", -1);
    UnitPalette = ini.ReadBool("view", "unitpalette", true);
    PlacementOverlay = ini.ReadBool("view", "placementoverlay", false);
    DockLayout = ini.ReadString("layout", "docks", "");
    Symmetry = ini.ReadString("editing", "symmetry", "none");
    MiniMapPlace.reset();
    // The place is kept only when both coordinates lie on the screen; the -1 default, or a point
    // beyond a smaller screen, leaves it empty.
    if (mx >= 0 && mx < screenWidth && my >= 0 && my < screenHeight)
        MiniMapPlace = std::make_pair(mx, my);
}

void TEditorSettings::Save(TIniFile& ini) const {
    ini.WriteString("path", "war2path", War2Path);
    TestMap.Save(ini);
    for (int n = 1; n <= kRecentFiles; ++n)
        ini.WriteString("mru", std::to_string(n), RecentFiles[static_cast<std::size_t>(n - 1)]);
    ini.WriteBool("view", "toolbar", Toolbar);
    ini.WriteBool("view", "statusbar", StatusBar);
    ini.WriteBool("view", "minimap", MiniMap);
    ini.WriteBool("opts", "smoothterrain", SmoothTerrain);
    ini.WriteBool("opts", "smoothedges", SmoothEdges);
    ini.WriteBool("opts", "ownneutrals", OwnNeutrals);
    ini.WriteInteger("misc", "x", X);
    ini.WriteInteger("misc", "y", Y);
    ini.WriteInteger("misc", "w", W);
    ini.WriteInteger("misc", "h", H);
    ini.WriteBool("misc", "maxed", Maxed);
    ini.WriteInteger("layout", "zoom", Zoom);
    ini.WriteInteger("layout", "minimapsize", MiniMapSize);
    ini.WriteInteger("layout", "minimapx", MiniMapPlace ? MiniMapPlace->first : -1);
    ini.WriteInteger("layout", "minimapy", MiniMapPlace ? MiniMapPlace->second : -1);
    ini.WriteBool("view", "unitpalette", UnitPalette);
    ini.WriteBool("view", "placementoverlay", PlacementOverlay);
    ini.WriteString("layout", "docks", DockLayout);
    ini.WriteString("editing", "symmetry", Symmetry);
}

std::string RecentFileCaption(int n, const std::string& path) {
    std::string caption = "&";
    // Only the last digit becomes the accelerator: n 3 gives "&3 path", n 10 gives "&0 path".
    caption += static_cast<char>('0' + n % 10);
    caption += ' ';
    return caption += path;
}

std::string MainWindowCaption(const std::string& fileName, bool modified) {
    std::string caption = std::string(kProgramName) + " " + kVersionText + " - [";
    if (modified)
        caption += "* ";
    if (fileName.empty())
        return caption + "unnamed]";
    // Only the file name part is shown; the directory is dropped.
    return caption + std::filesystem::path(fileName).filename().string() + "]";
}

} // namespace tarnwick
