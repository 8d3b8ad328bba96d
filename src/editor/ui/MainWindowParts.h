#pragma once

// What the files of the main window share: its constants and small helpers. The window's
// parts live in MapEdMain.cpp (layout, start-up, settings), MainMenus.cpp and MainToolbar.cpp
// (construction from tables), EditorViewSide.cpp (the mouse, keys and zoom of the map view and
// what the editing core asks of the screen), MapOverlay.cpp (what is drawn over the map), and
// one file of handlers per menu.

#include "gamedata/TerrainData.h"

#include <QSize>
#include <QString>

#include <filesystem>
#include <string>

namespace tarnwick {

inline constexpr int kWheelPixels = 96; // view pixels scrolled by one notch of the wheel
inline constexpr int kNewScenarioSize = 128;
inline constexpr const char* kPngFilter = "PNG Pictures (*.png)|*.png|All Files (*.*)|*.*";

// tarnwick.ini in the settings directory.
std::filesystem::path SettingsFile();
// The primary screen's size (1024 x 768 without a screen).
QSize ScreenSize();
// Game strings are bytes in the game's OEM code page 437.
QString FromCodePage437(const std::string& bytes);

} // namespace tarnwick
