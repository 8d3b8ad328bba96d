// Writes the installed desktop entry and MIME package from the same texts the editor's
// Options > "Associate PUDs with Tarnwick" writes, so that the two never differ.

#include "platform/DesktopAssociation.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: tarnwick-desktop-files OUTDIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::ofstream entry(out / tarnwick::kDesktopFileName);
    entry << tarnwick::DesktopEntryText("");
    std::ofstream mime(out / tarnwick::kMimePackageName);
    mime << tarnwick::MimePackageText();
    entry.close();
    mime.close();
    return entry && mime ? 0 : 1;
}
