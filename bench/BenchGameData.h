#pragma once

#include "demodata/DemoData.h"

#include <filesystem>
#include <string>

namespace tarnwick {

// Demo game data written once per benchmark program into a directory of its own.
inline std::filesystem::path BenchGameDir(const char* name) {
    static const std::filesystem::path game = [name] {
        const auto dir = std::filesystem::temp_directory_path() / name;
        demo::WriteDemoGameData(dir, demo::MakeDemoArchives());
        return dir;
    }();
    return game;
}

inline std::string BenchDataDir(const char* name) {
    return (BenchGameDir(name) / "DATA").string();
}

} // namespace tarnwick
