#pragma once

#include "demodata/DemoData.h"
#include "editor/EditorView.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace tarnwick {

// A path of this user's under `parent` (the temporary directory by default): another user's
// files of the same name are not ours to overwrite or trust.
inline std::filesystem::path
BenchUserPath(const std::string& name,
              const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    return parent / (name + "-" + std::to_string(getuid()));
}

// Demo game data written once per benchmark program into a directory of its own.
inline std::filesystem::path BenchGameDir(const char* name) {
    static const std::filesystem::path game = [name] {
        const auto dir = BenchUserPath(name);
        demo::WriteDemoGameData(dir, demo::MakeDemoArchives());
        return dir;
    }();
    return game;
}

inline std::string BenchDataDir(const char* name) {
    return (BenchGameDir(name) / "DATA").string();
}

// A 128 x 128 map with water, trees and 600 units of every kind that has pictures, standing in
// the top-left `spread` x `spread` cells.
struct TBusyMap {
    TSilentDialogs dialogs;
    TMapData map;
    TBusyMap(const char* dataName, int spread) : map(BenchDataDir(dataName), dialogs) {
        TRandom::Seed(5);
        map.SetDefaults();
        map.NewMap(128, 0);
        for (int k = 0; k < 40; ++k)
            map.PlaceTile(static_cast<std::uint16_t>((k * 37) % 128),
                          static_cast<std::uint16_t>((k * 53) % 128), k % 2 ? 0x10 : 0x70, 0);
        for (int i = 0; i < 600; ++i)
            map.Units.push_back({static_cast<std::uint16_t>((i * 7) % spread),
                                 static_cast<std::uint16_t>((i * 11) % (spread * 4 / 5)),
                                 static_cast<std::uint8_t>(i % 103),
                                 static_cast<std::uint8_t>((i % 8) | ((i % 8) << 4)), 0});
        map.PrepareUnitPictures();
    }
};

// A screen that does nothing: the step's own work is what is measured.
class TQuietView : public TEditorView {
public:
    int ScrollX() const override { return 0; }
    int ScrollY() const override { return 0; }
    int ViewWidth() const override { return 4096; }
    int ViewHeight() const override { return 4096; }
    bool ScrollBy(int, int) override { return false; }
    void InvalidateMap(const TRect&) override {}
    void MiniMapUpdateCells(const TTileRect&) override {}
    void MiniMapRebuild() override {}
    void MiniMapRepaint() override {}
    void CaptionChanged() override {}
    void StatusChanged(const std::string&) override {}
    void PointerTileChanged(const std::string&) override {}
    void MenusChanged() override {}
};

} // namespace tarnwick
