// tarnwick-demodata DIR: writes demo game data (WAR2.EXE, DATA/MAINDAT.WAR, DATA/STRDAT.WAR)
// that the editor can use in place of an installed game.

#include "demodata/DemoData.h"
#include "demodata/DemoTileset.h"
#include "platform/BinaryFile.h"
#include "platform/Version.h"

#include <array>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: tarnwick-demodata DIR\n"
           "       tarnwick-demodata --check-tiles FILE.tsv\n"
           "       tarnwick-demodata --help | --version\n"
           "Writes demo game data into DIR: WAR2.EXE, DATA/MAINDAT.WAR and DATA/STRDAT.WAR.\n"
           "Point the editor at DIR as its WarCraft II directory.\n"
           "--check-tiles reads a list of tile numbers (columns era and tile, a header line\n"
           "first) and counts, per era, those the demo tilesets have no picture for.\n";
}

// Tiles are grouped sixteen to a record of kTileGroupRecordSize bytes, with one 16-bit word per
// tile; a nonzero word means the tile has a picture. For example, tile 0x123 is group 0x12 (18),
// position 3, so its word starts at 18 * kTileGroupRecordSize + 6.
bool HasPicture(const std::vector<std::uint8_t>& tmi, unsigned tile) {
    const std::size_t at = (tile >> 4) * tarnwick::demo::kTileGroupRecordSize + 2 * (tile & 15);
    // The && order matters: the range and size checks come first, so an out-of-range tile, or a
    // tileset too short for the record, counts as no picture and nothing past the vector's end is
    // read.
    return tile <= 2527 && at + 2 <= tmi.size() && tarnwick::GetU16(&tmi[at]) != 0;
}

// Returns 1 when the file cannot be opened or any listed tile lacks a picture, and 0 otherwise.
int CheckTiles(const char* file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "tarnwick-demodata: cannot read \"" << file << "\"\n";
        return 1;
    }
    // All four demo tilesets are built once, before any line is read, and each line is then
    // checked against its era's table.
    std::array<std::vector<std::uint8_t>, 4> tmi;
    for (int era = 0; era < 4; ++era)
        tmi[static_cast<std::size_t>(era)] = tarnwick::demo::MakeDemoTileset(era).TMI;
    std::array<int, 4> listed{}, missing{};
    std::string line;
    // The first line is dropped whatever it holds, so a file without a header loses its first
    // tile.
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int era = -1;
        std::string tile;
        // A line whose first two fields do not parse, or whose era is outside 0 to 3, is skipped
        // and not counted as listed.
        if (!(fields >> era >> tile) || era < 0 || era > 3)
            continue;
        const auto e = static_cast<std::size_t>(era);
        ++listed[e];
        // The tile column is read as hexadecimal but echoed as written, so "1F" is looked up as 31
        // and printed as "1F".
        if (!HasPicture(tmi[e], static_cast<unsigned>(std::stoul(tile, nullptr, 16)))) {
            ++missing[e];
            std::cout << "era " << era << ": no picture for " << tile << '\n';
        }
    }
    int total = 0;
    for (std::size_t era = 0; era < 4; ++era) {
        std::cout << "era " << era << ": " << listed[era] << " listed, " << missing[era]
                  << " without a picture\n";
        total += missing[era];
    }
    return total == 0 ? 0 : 1;
}

} // namespace

// The one-argument --help, -h and --version checks come before one argument is taken as DIR, so
// those words are never used as output directories. Any other argument count prints the usage to
// standard error and exits with 2.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << tarnwick::kVersionLine << '\n';
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check-tiles") == 0)
        return CheckTiles(argv[2]);
    if (argc != 2) {
        PrintUsage(std::cerr);
        return 2;
    }
    // Any std::exception from building or writing the archives becomes a one-line message and exit
    // status 1.
    try {
        tarnwick::demo::WriteDemoGameData(argv[1], tarnwick::demo::MakeDemoArchives());
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-demodata: " << error.what() << '\n';
        return 1;
    }
    std::cout << "Demo game data written to " << argv[1] << '\n';
    return 0;
}
