#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarnwick::demo {

struct TDemoArchives {
    std::vector<std::uint8_t> Maindat;
    std::vector<std::uint8_t> Strdat;
};

// Builds both archives in memory. The result is the same on every run.
TDemoArchives MakeDemoArchives();

// Writes DIR/WAR2.EXE (an empty placeholder), DIR/DATA/MAINDAT.WAR and DIR/DATA/STRDAT.WAR.
void WriteDemoGameData(const std::filesystem::path& dir, const TDemoArchives& archives);

} // namespace tarnwick::demo
