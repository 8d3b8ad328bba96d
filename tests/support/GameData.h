#pragma once

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "support/FakeUserDialogs.h"

#include <filesystem>
#include <memory>
#include <string>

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

// A document on the demo data with a fixed random seed and scripted dialogs.
struct TDocument {
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapData> map;
    explicit TDocument(std::uint32_t seed = 1) {
        TRandom::Seed(seed);
        map = std::make_unique<TMapData>(DataDir(), dialogs);
        map->SetDefaults();
    }
    TMapData* operator->() { return map.get(); }
};

} // namespace tarnwick::testing
