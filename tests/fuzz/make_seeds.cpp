// Writes the seed corpus of every fuzz target into DIR/<target>/, all made by the project: new
// scenarios with units, small archives, demo unit pictures, settings and side files.

#include "demodata/DemoData.h"
#include "demodata/DemoSprites.h"
#include "gamedata/WarWriter.h"
#include "platform/BinaryFile.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

// Creates the parent directories first, so a seed can go to any path without preparing it. An
// existing file is replaced, since an output stream opened in binary mode truncates by default.
void Put(const fs::path& file, const TBytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TBytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

// Builds a chunk from 4 name bytes, then the content length as 4 bytes lowest first (shifts by 0,
// 8, 16 and 24), then the content. For UDTA with 5696 bytes the length bytes are 0x40 0x16 0 0,
// and the chunk is 5704 bytes long.
TBytes Chunk(const char* name, const TBytes& content) {
    // Copies exactly four characters of the name and not its terminator, so every name passed in
    // needs at least four.
    TBytes out(name, name + 4);
    const auto length = static_cast<std::uint32_t>(content.size());
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

void PudSeeds(const fs::path& game, const fs::path& dir) {
    tarnwick::TSilentDialogs dialogs;
    // The map reads its game data from game/DATA. main writes that directory before this runs and
    // removes it afterwards.
    tarnwick::TMapData map((game / "DATA").string(), dialogs);
    map.SetDefaults();
    // Writes one seed per era, 0 to 3. Each is a 32-cell map with the same two tiles and four
    // units, so the files differ only in their era.
    for (int era = 0; era < 4; ++era) {
        map.NewMap(32, era);
        map.PlaceTile(10, 10, 0x10, 0);
        map.PlaceTile(20, 20, 0xB0, 1);
        map.Units = {{2, 2, 94, 0, 0}, {5, 5, 0, 0, 1}, {12, 4, 92, 15, 6}, {20, 5, 74, 1, 0}};
        // Regions are rebuilt after the tiles and units change and before saving, so the saved
        // file carries regions that match them.
        map.RebuildRegions();
        const fs::path file = dir / ("era" + std::to_string(era) + ".pud");
        fs::create_directories(dir);
        map.SaveToPud(file.string());
    }
}

// Identity 1000 is one of the two identities that the WAR target checks for. Of the six entry
// slots, only 0, 1 and 3 are filled.
void WarSeeds(const fs::path& dir) {
    tarnwick::TWarArchiveWriter archive(1000, 6);
    archive.SetEntry(0, TBytes(300, 7), true);
    archive.SetEntry(1, TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
    TBytes pattern;
    // i % 5 walks the five letters of "abcab" and never reaches the terminator. The result is 600
    // bytes that repeat every 5.
    for (int i = 0; i < 600; ++i)
        pattern.push_back(static_cast<std::uint8_t>("abcab"[i % 5]));
    archive.SetEntry(3, pattern, true);
    Put(dir / "small.war", archive.Build());
    // The same pattern packed on its own, as a bare stream seed.
    Put(dir / "stream", tarnwick::CompressEntry(pattern));
}

void SpriteSeeds(const fs::path& dir) {
    // For each type, draws the frames with 0 as the second argument and writes the encoded entry
    // as "type" plus the number, for example type42.
    for (int type : {0, 42, 58, 92}) {
        const auto frames = tarnwick::demo::DrawUnitFrames(type, 0);
        Put(dir / ("type" + std::to_string(type)), tarnwick::demo::EncodeSpriteEntry(frames));
    }
}

// The text mixes usual and edge cases. It has an empty MRU entry, a negative x and a hexadecimal
// y. Among its three plug-ins, one has no path and one has an empty name.
void SettingsSeeds(const fs::path& dir) {
    const std::string text = "[path]\nwar2path=/games/war2\n[mru]\n1=/maps/a.pud\n2=\n"
                             "[view]\ntoolbar=1\nminimap=0\n[misc]\nx=-5\ny=0x20\nw=800\nh=600\n"
                             "maxed=1\n[plugins]\nnumber=3\n1.name=War2Unit\n1.path=/bin/w\n"
                             "2.name=Mine\n3.name=\n";
    Put(dir / "settings.ini", TBytes(text.begin(), text.end()));
}

// Each file is one leading byte followed by chunks built with Chunk.
void ImportSeeds(const fs::path& dir) {
    TBytes un{1}; // .un
    const TBytes udta = Chunk("UDTA", TBytes(5696, 3));
    un.insert(un.end(), udta.begin(), udta.end());
    Put(dir / "part.un", un);
    TBytes pl{3}; // .pl
    for (const auto& [name, length] : std::vector<std::pair<const char*, std::size_t>>{
             {"OWNR", 16}, {"SIDE", 16}, {"SGLD", 32}, {"SLBR", 32}, {"SOIL", 32}, {"AIPL", 16}}) {
        const TBytes chunk = Chunk(name, TBytes(length, 1));
        pl.insert(pl.end(), chunk.begin(), chunk.end());
    }
    Put(dir / "part.pl", pl);
    TBytes alo{4};
    const TBytes alow = Chunk("ALOW", TBytes(384, 0xFF));
    alo.insert(alo.end(), alow.begin(), alow.end());
    Put(dir / "part.alo", alo);
}

// Patches of the handed-back block (3-byte offset, length, bytes): a tile, the description, the
// gold of player 1, the presence flags and the UDTA length, each as a plug-in might leave them.
void PlugInBlockSeeds(const fs::path& dir) {
    // A patch is the offset as 3 bytes lowest first, then the length in one byte, then the bytes.
    // So one patch carries at most 255 bytes at an offset below 2^24. For example, 7210 gives 0x2A
    // 0x1C 0x00, then 2.
    auto patch = [](std::uint32_t offset, const TBytes& bytes) {
        TBytes out{static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
                   static_cast<std::uint8_t>(offset >> 16),
                   static_cast<std::uint8_t>(bytes.size())};
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    Put(dir / "tile", patch(7322, {0x10, 0x00}));
    Put(dir / "description", patch(22, {'F', 'a', 'i', 'r', 0}));
    // 0x70 0x17, lowest byte first, is 6000.
    Put(dir / "gold", patch(7210, {0x70, 0x17}));
    // Two patches are joined into one seed file: the flags, then the length that follows them.
    TBytes flags = patch(126810, {1, 1, 1, 1});
    const TBytes length = patch(126814, {0x7E, 0x17, 0, 0}); // 6014: too long
    flags.insert(flags.end(), length.begin(), length.end());
    Put(dir / "flags", flags);
    Put(dir / "bad-tile", patch(7322, {0xFF, 0xFF}));
}

} // namespace

// Expects exactly one argument, the output directory, and returns 2 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path game = out / "game";
    // The demo game data is written first because PudSeeds loads from it. It is removed at the
    // end, so only the seed directories remain.
    tarnwick::demo::WriteDemoGameData(game, tarnwick::demo::MakeDemoArchives());
    // Each output directory bears the name of the fuzz target that reads it.
    PudSeeds(game, out / "fuzz_pud");
    WarSeeds(out / "fuzz_war");
    SpriteSeeds(out / "fuzz_sprite");
    SettingsSeeds(out / "fuzz_settings");
    ImportSeeds(out / "fuzz_import");
    PlugInBlockSeeds(out / "fuzz_plugin_block");
    fs::remove_all(game);
    return 0;
}
