// tarnwick-demodata DIR: writes demo game data (WAR2.EXE, DATA/MAINDAT.WAR, DATA/STRDAT.WAR)
// that the editor can use in place of an installed game.

#include "demodata/DemoData.h"

#include <cstring>
#include <exception>
#include <iostream>

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: tarnwick-demodata DIR\n"
           "Writes demo game data into DIR: WAR2.EXE, DATA/MAINDAT.WAR and DATA/STRDAT.WAR.\n"
           "Point the editor at DIR as its WarCraft II directory.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(std::cout);
        return 0;
    }
    if (argc != 2) {
        PrintUsage(std::cerr);
        return 2;
    }
    try {
        tarnwick::demo::WriteDemoGameData(argv[1], tarnwick::demo::MakeDemoArchives());
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-demodata: " << error.what() << '\n';
        return 1;
    }
    std::cout << "Demo game data written to " << argv[1] << '\n';
    return 0;
}
