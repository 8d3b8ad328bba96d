// Pictures of maps without the tileset: a cell's colour is its terrain class in the file's era,
// units as on the minimap; files the editor refuses as maps give none; scaling averages.

#include "editor/MiniMap.h"
#include "editor/Thumbnail.h"
#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick {
namespace {

constexpr std::uint8_t kGoldMine = 92, kGryphon = 52, kFootman = 0;

TUnitShape Shapes(int type) {
    if (type == kGoldMine)
        return {3, 3, false};
    return {1, 1, type == kGryphon};
}

TEST(Thumbnail, CellsAreColouredByTheirTerrainClassInTheFilesEra) {
    for (int era = 0; era < 4; ++era) {
        std::set<std::uint32_t> colors;
        for (int kind = 0; kind < 7; ++kind)
            colors.insert(TerrainClassColor(era, static_cast<TTerrainClass>(kind)));
        EXPECT_EQ(colors.size(), 7u) << "era " << era;
    }
    testing::TDocument doc;
    doc.NewMap(32, 1);
    const std::uint16_t tiles[] = {0x0010, 0x0221, 0x0052, 0x0070, 0x0081, 0x0090, 0x0034};
    for (std::uint16_t x = 0; x < 7; ++x)
        doc->setMTXM(x, 0, tiles[x]);
    doc->Units = {{10, 10, kGoldMine, 15, 4}, {11, 11, kGryphon, 2, 0}, {20, 20, kFootman, 0, 0}};
    const TPudLayers layers = ReadPudLayers(doc->PudBytes());
    ASSERT_EQ(layers.Era, 1);
    const TRgbImage picture = TerrainClassPicture(layers, Shapes);
    ASSERT_EQ(picture.Width, 32);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(picture.Pixels[static_cast<std::size_t>(x)],
                  TerrainClassColor(1, static_cast<TTerrainClass>(x)))
            << "tile " << tiles[x];
    const auto at = [&](int x, int y) {
        return picture.Pixels[static_cast<std::size_t>(y * 32 + x)];
    };
    EXPECT_EQ(at(12, 12), MiniMapUnitColor(kGoldMine, 15)); // the mine's 3 x 3
    EXPECT_EQ(at(11, 11), MiniMapUnitColor(kGryphon, 2));   // a flyer over it
    EXPECT_EQ(at(20, 20), MiniMapUnitColor(kFootman, 0));
    EXPECT_EQ(at(13, 13), TerrainClassColor(1, TTerrainClass::Grass));
}

TEST(Thumbnail, FilesThatAreNoMapsAreRefused) {
    testing::TDocument doc;
    doc.NewMap(32, 0);
    const std::vector<std::uint8_t> good = doc->PudBytes();
    auto chunk = [&](const char* name) {
        for (std::size_t at = 0; at + 8 <= good.size(); at += 8 + GetU32(&good[at + 4]))
            if (std::equal(name, name + 4, good.begin() + static_cast<std::ptrdiff_t>(at)))
                return at;
        return good.size();
    };
    std::vector<std::vector<std::uint8_t>> damaged(4, good);
    damaged[0].resize(good.size() - 1); // the last chunk cut
    damaged[1][chunk("DIM ") + 8] = 0;  // no width
    damaged[2][chunk("DIM ") + 9] = 1;  // 256 + 32 cells wide
    damaged[3][chunk("MTXM") + 4] ^= 2; // a tile layer of the wrong length
    for (std::size_t k = 0; k < damaged.size(); ++k)
        EXPECT_THROW(ReadPudLayers(damaged[k]), ETarnwickError) << "case " << k;
    EXPECT_EQ(ReadPudLayers(good).Size, 32);
    std::vector<std::uint8_t> emptyLast = good; // a chunk of no bytes ends the file
    emptyLast.insert(emptyLast.end(), {'T', 'E', 'S', 'T', 0, 0, 0, 0});
    EXPECT_EQ(ReadPudLayers(emptyLast).Size, 32);
}

TEST(Thumbnail, ScalingAveragesSmallerAndRepeatsLarger) {
    TRgbImage picture;
    picture.Resize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.Pixels[static_cast<std::size_t>(y * 4 + x)] = x < 1 ? 0xFF0000FFu : 0xFF000001u;
    const TRgbImage half = ScaledToFit(picture, 2);
    ASSERT_EQ(half.Width, 2);
    EXPECT_EQ(half.Pixels[0], 0xFF000080u); // 0xFF and 0x01 averaged
    EXPECT_EQ(half.Pixels[1], 0xFF000001u);
    const TRgbImage larger = ScaledToFit(picture, 10);
    ASSERT_EQ(larger.Width, 10);
    EXPECT_EQ(larger.Pixels[2], 0xFF0000FFu); // cell 0 covers pixels 0 to 2
    EXPECT_EQ(larger.Pixels[3], 0xFF000001u);
}

} // namespace
} // namespace tarnwick
