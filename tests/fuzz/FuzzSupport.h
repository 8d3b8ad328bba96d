#pragma once

// What the fuzz targets share: a demo game directory made once per process, and a scratch
// file for inputs the editor reads by name.

#include "demodata/DemoData.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tarnwick::fuzz {

// A directory or file of this process, removed when the process ends.
struct TProcessPath {
    std::filesystem::path Path;
    ~TProcessPath() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

// Where scratch files go: the directory the fuzz script made for the run (removed by it however
// the fuzzer ends), else memory when the system has it, since every save is synced.
inline std::filesystem::path ScratchDir() {
    if (const char* dir = std::getenv("TARNWICK_FUZZ_SCRATCH"); dir != nullptr && *dir != '\0')
        return dir;
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

inline const std::filesystem::path& GameDir() {
    static const TProcessPath dir = [] {
        const auto path = ScratchDir() / ("tarnwick-fuzz-game-" + std::to_string(getuid()) + "-" +
                                          std::to_string(getpid()));
        demo::WriteDemoGameData(path, demo::MakeDemoArchives());
        return TProcessPath{path};
    }();
    return dir.Path;
}

// One scenario document on the demo data for the whole process, its messages dropped.
inline TMapData& DemoDocument() {
    static TSilentDialogs dialogs;
    static const std::unique_ptr<TMapData> map = [] {
        auto made = std::make_unique<TMapData>((GameDir() / "DATA").string(), dialogs);
        made->SetDefaults();
        return made;
    }();
    return *map;
}

// Writes the input to a file of this process with the given extension; returns its path. The
// files of a process share one directory of its own, removed when the process ends.
inline std::string ScratchFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const TProcessPath scratch = [] {
        const auto dir = ScratchDir() / ("tarnwick-fuzz-" + std::to_string(getuid()) + "-" +
                                         std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return TProcessPath{dir};
    }();
    const auto path = scratch.Path / (std::string("input") + extension);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

} // namespace tarnwick::fuzz
