#pragma once

#include "demodata/DemoData.h"
#include "editor/EditorView.h"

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
