#pragma once

#include "editor/ScenarioDocument.h"
#include "platform/Random.h"
#include "scenario/MapData.h"
#include "support/FakeUserDialogs.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::testing {

// The demo game directory the build generates for the tests.
inline std::filesystem::path GameDir() {
    return TARNWICK_TEST_GAME_DIR;
}
inline std::string DataDir() {
    return (GameDir() / "DATA").string();
}
inline std::filesystem::path MaindatPath() {
    return GameDir() / "DATA" / "MAINDAT.WAR";
}

// A copy of the demo game directory in `dir` whose MAINDAT.WAR has the given slots emptied (the
// archive still passes the entry-count check), and without STRDAT.WAR if `withStrdat` is off.
inline void WriteDamagedGameDir(const std::filesystem::path& dir,
                                std::initializer_list<int> emptied, bool withStrdat = true) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "DATA");
    fs::copy_file(GameDir() / "WAR2.EXE", dir / "WAR2.EXE", fs::copy_options::overwrite_existing);
    if (withStrdat)
        fs::copy_file(GameDir() / "DATA" / "STRDAT.WAR", dir / "DATA" / "STRDAT.WAR",
                      fs::copy_options::overwrite_existing);
    std::ifstream in(MaindatPath(), std::ios::binary);
    std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    for (int slot : emptied)
        for (int k = 0; k < 4; ++k)
            bytes[static_cast<std::size_t>(8 + 4 * slot + k)] = static_cast<char>(0xFF);
    std::ofstream(dir / "DATA" / "MAINDAT.WAR", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scenario document on the demo data with a fixed random seed and scripted dialogs.
struct TDocument {
    TFakeUserDialogs dialogs;
    TScenarioDocument scenario;
    TMapData* map;
    explicit TDocument(std::uint32_t seed = 1)
        : scenario(GameData(seed, dialogs), dialogs), map(&scenario.Map()) {}
    TMapData* operator->() { return map; }
    // A new map as the tests build it: the history starts afresh on it.
    void NewMap(int size, int era) {
        map->NewMap(size, era);
        scenario.Reset();
    }

private:
    static std::unique_ptr<TMapData> GameData(std::uint32_t seed, TUserDialogs& dialogs) {
        TRandom::Seed(seed);
        auto map = std::make_unique<TMapData>(DataDir(), dialogs);
        map->SetDefaults();
        return map;
    }
};

} // namespace tarnwick::testing
