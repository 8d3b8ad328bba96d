// Tilesets: loading an era, drawing tiles with flipped mini-tiles, the image of all tiles and
// the lookup of a tile's place in it.

#include "gamedata/TerrainData.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
using testing::TFakeUserDialogs;

// Writes every byte of the vector to the path in binary mode. The unnamed stream is destroyed at
// the end of the statement, which closes the file, so the archive is complete before the loader
// opens it.
void WriteFile(const std::filesystem::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A tiny Forest tileset: mini-tile 1 has pixel value 10 * row + column; megatile 1 uses it
// with every flip combination; group 1 variant 0 and group 3 variant 2 show megatile 1.
struct TTinyTileset {
    // The sizes follow the offsets used below: 256 palette colours of 3 bytes each, two 32-byte
    // megatile records of 16 little-endian entries, two 64-pixel mini-tiles, and 158 group records
    // of 42 bytes.
    TBytes palette = TBytes(768, 0), mmi = TBytes(64, 0), mmt = TBytes(128, 0),
           tmi = TBytes(158 * 42, 0);
    TTinyTileset() {
        // Colour 5 gets 6-bit components that the load scales by four: 63 becomes 0xFC, 1 becomes
        // 0x04 and 32 becomes 0x80, which gives the 0xFC0480 checked below.
        palette[3 * 5 + 0] = 63;
        palette[3 * 5 + 1] = 1;
        palette[3 * 5 + 2] = 32;
        // Mini-tile 1 starts at byte 64. Row k, column l holds 10 * k + l, so a read-back pixel
        // shows which source row and column were drawn there.
        for (int k = 0; k < 8; ++k)
            for (int l = 0; l < 8; ++l)
                mmt[static_cast<std::size_t>(64 + 8 * k + l)] =
                    static_cast<std::uint8_t>(10 * k + l);
        // Megatile 1's record starts at byte 32. Each entry is the mini-tile number shifted left
        // by two, plus cell % 4 in the low bits, so the four cell columns get the four flip codes
        // 0 to 3.
        for (int cell = 0; cell < 16; ++cell)
            PutU16(&mmi[static_cast<std::size_t>(32 + 2 * cell)],
                   static_cast<std::uint16_t>((1 << 2) | (cell % 4)));
        // Tile number 0x10 is group 1 and variant 0. Variant v of group g is the 16-bit word at 42
        // * g + 2 * v, so the next line makes 0x32 name the same megatile 1.
        PutU16(&tmi[42 * 1 + 0], 1);
        PutU16(&tmi[42 * 3 + 2 * 2], 1);
    }
    // Passing withMmt as false leaves out entry 4, so loading fails on the MMT part.
    std::filesystem::path Write(const std::filesystem::path& dir, bool withMmt = true) const {
        TWarArchiveWriter writer(kMaindatId, 528);
        writer.SetEntry(2, palette, false);
        writer.SetEntry(3, mmi, true);
        if (withMmt)
            writer.SetEntry(4, mmt, true);
        writer.SetEntry(5, tmi, true);
        const auto path = dir / "MAINDAT.WAR";
        WriteFile(path, writer.Build());
        return path;
    }
};

// The path does not exist, so only an era check made before any file access can produce this
// message.
TEST(TerrainDataTest, EraOutsideZeroToThreeIsRefusedBeforeOpeningAnything) {
    TTerrainData terrain;
    TFakeUserDialogs dialogs;
    try {
        terrain.LoadFromMaindat("/nonexistent/MAINDAT.WAR", 4, dialogs);
        FAIL();
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid era (4).");
    }
}

TEST(TerrainDataTest, ColourTableAndFlippedMiniTiles) {
    testing::TTempDir dir;
    TTerrainData terrain;
    TFakeUserDialogs dialogs;
    terrain.LoadFromMaindat(TTinyTileset().Write(dir.Path()), 0, dialogs);
    EXPECT_EQ(terrain.ColorTable()[5], 0xFC0480u); // 63 becomes 252

    std::array<std::uint8_t, 32 * 32> tile{};
    terrain.MakeTile(0x10, tile.data());
    auto at = [&](int x, int y) { return tile[static_cast<std::size_t>(32 * y + x)]; };
    // Column 0 of megatile cells: no flip; column 1: upside down; 2: mirrored; 3: both.
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(7, 0), 7);
    // Cell column 1 is upside down, so pixel (8, 0) shows source row 7, column 0, which is 70.
    // Pixel (24, 0) lies in flip column 3 and shows source (7, 7), which is 77.
    EXPECT_EQ(at(8, 0), 70); // upside down: row 7 first
    EXPECT_EQ(at(16, 0), 7); // mirrored: column 7 first
    EXPECT_EQ(at(31, 7), 0); // both: source (0, 0) at the bottom right of the square
    EXPECT_EQ(at(24, 0), 77);
    // ColorOfTile reads the same flipped pixel that MakeTile draws.
    EXPECT_EQ(terrain.ColorOfTile(0x10, 31, 7), 0);
    EXPECT_EQ(terrain.ColorOfTile(0x10, 8, 0), 70);
    EXPECT_EQ(terrain.ColorOfTile(0x32, 25, 1), terrain.ColorOfTile(0x10, 25, 1));
}

TEST(TerrainDataTest, TilesWithoutPicturesLeaveTheDestinationAndAreNotFound) {
    testing::TTempDir dir;
    TTerrainData terrain;
    TFakeUserDialogs dialogs;
    terrain.LoadFromMaindat(TTinyTileset().Write(dir.Path()), 0, dialogs);
    terrain.MakeAllTilesBitmap();
    std::array<std::uint8_t, 32 * 32> tile;
    tile.fill(0xAB);
    // 0x11 and 0x20 point to zero entries. 0x9E0 is group 158, one past the last record, and
    // 0xFFFF is far beyond it. None of them has a picture or a slot.
    for (std::uint16_t t : {0x11, 0x20, 0x9E0, 0xFFFF}) {
        terrain.MakeTile(t, tile.data());
        EXPECT_EQ(terrain.ColorOfTile(t, 3, 3), 0) << t;
        EXPECT_EQ(terrain.GetTilePosInBmp(t), std::make_pair(-1, -1)) << t;
    }
    EXPECT_TRUE(std::all_of(tile.begin(), tile.end(), [](std::uint8_t b) { return b == 0xAB; }));
    EXPECT_EQ(terrain.GetTilePosInBmp(0), std::make_pair(0, 32)); // the blank slot
    // Two pictures: slots 2 (tile 0x32, the higher number) and 3 (tile 0x10).
    EXPECT_EQ(terrain.TilesBmp()->Height(), 32 * 4);
    EXPECT_EQ(terrain.GetTilePosInBmp(0x32), std::make_pair(0, 64));
    EXPECT_EQ(terrain.GetTilePosInBmp(0x10), std::make_pair(0, 96));
}

// A load that fails part way leaves every table empty, not just the part that failed.
TEST(TerrainDataTest, MissingPartLeavesNothingLoaded) {
    testing::TTempDir dir;
    TTerrainData terrain;
    TFakeUserDialogs dialogs;
    try {
        terrain.LoadFromMaindat(TTinyTileset().Write(dir.Path(), false), 0, dialogs);
        FAIL();
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read MMT from maindat.war");
    }
    EXPECT_TRUE(terrain.Palette().empty());
    EXPECT_TRUE(terrain.MMI().empty());
    EXPECT_TRUE(terrain.TMI().empty());
    try {
        // This archive only has era 0's entries, so era 1 fails and the error names the palette.
        terrain.LoadFromMaindat(TTinyTileset().Write(dir.Path()), 1, dialogs); // no Winter entries
        FAIL();
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read palette from maindat.war");
    }
}

// The test uses the real game file. Tile numbers advance by 1 up to 2600 and by 97 after that,
// which reaches up to 0xFFFF cheaply.
TEST(TerrainDataTest, PositionLookupAgreesWithAFullSearchInEveryEra) {
    TFakeUserDialogs dialogs;
    for (int era = 0; era < 4; ++era) {
        TTerrainData terrain;
        terrain.LoadFromMaindat(testing::MaindatPath(), era, dialogs);
        terrain.MakeAllTilesBitmap();
        const auto& list = terrain.TilePositions();
        const TMyBitmap& image = *terrain.TilesBmp();
        std::array<std::uint8_t, 32 * 32> tile{};
        for (int t = 0; t <= 0xFFFF; t += (t < 2600 ? 1 : 97)) {
            const auto number = static_cast<std::uint16_t>(t);
            // The list runs from the head (its last element) through the next links.
            std::pair<int, int> expected(-1, -1);
            for (int at = static_cast<int>(list.size()) - 1; at >= 0;
                 at = list[static_cast<std::size_t>(at)].Next)
                if (list[static_cast<std::size_t>(at)].Tile == number) {
                    expected = {list[static_cast<std::size_t>(at)].X,
                                list[static_cast<std::size_t>(at)].Y};
                    break;
                }
            const auto found = terrain.GetTilePosInBmp(number);
            ASSERT_EQ(found, expected) << "era " << era << " tile " << t;
            // Tiles without a slot, and tile 0 with its blank slot, have no picture to compare.
            if (found.second < 0 || number == 0)
                continue;
            terrain.MakeTile(number, tile.data());
            // Every fifth row and every third column of the slot in the big bitmap must match the
            // tile drawn on its own.
            for (int y = 0; y < 32; y += 5)
                for (int x = 0; x < 32; x += 3)
                    ASSERT_EQ(image.At(x, found.second + y),
                              tile[static_cast<std::size_t>(32 * y + x)]);
        }
    }
}

} // namespace
} // namespace tarnwick
