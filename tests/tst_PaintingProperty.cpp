// Random painting on every demo era: thousands of strokes of the standard terrains in all
// sizes. A cell turns black where no tile of the tileset can join the terrains around it, and
// propagation stops there, leaving mismatched neighbours. The demo tilesets have a tile for
// every case the brush produces, so neither happens.

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/BrushStroke.h"

#include <gtest/gtest.h>

#include <iostream>

namespace tarnwick {
namespace {

struct TFigures {
    int black = 0;
    int mismatched = 0;
};

TFigures Measure(TMapData& map) {
    TFigures f;
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            f.black += map.getMTXM(x, y) == 0;
            TMatchcodes c, n;
            map.GetMatchcodes(map.getMTXM(x, y), c);
            if (x + 1 < map.Width()) {
                map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), n);
                f.mismatched += c.Code[4] != n.Code[0] || c.Code[5] != n.Code[1];
            }
            if (y + 1 < map.Height()) {
                map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), n);
                f.mismatched += c.Code[6] != n.Code[2] || c.Code[7] != n.Code[3];
            }
        }
    }
    return f;
}

TEST(PaintingPropertyTest, RandomStrokesOnEveryEra) {
    constexpr std::array<std::uint16_t, 7> kTerrains = {0x10, 0x30, 0x50, 0x70, 0x80, 0xB0, 0xC0};
    constexpr int kStrokes = 3000;
    for (int era = 0; era < 4; ++era) {
        testing::TDocument doc(static_cast<std::uint32_t>(100 + era));
        doc.NewMap(64, era);
        TBrushStroke stroke;
        std::mt19937 random(static_cast<std::uint32_t>(era));
        for (int k = 0; k < kStrokes; ++k) {
            TBrushSettings settings;
            settings.Tile = kTerrains[random() % kTerrains.size()];
            settings.Dark = random() % 4 == 0;
            settings.Size = 1 + 2 * static_cast<int>(random() % 3);
            settings.Player = static_cast<std::uint8_t>(random() % 8);
            stroke.Paint(*doc.map, static_cast<int>(random() % 64), static_cast<int>(random() % 64),
                         settings);
            stroke.EndStroke();
        }
        const TFigures f = Measure(*doc.map);
        std::cout << "era " << era << ": " << f.black << " black cells, " << f.mismatched
                  << " mismatched neighbour pairs of " << 2 * 64 * 63 << " after " << kStrokes
                  << " strokes\n";
        ::testing::Test::RecordProperty("era" + std::to_string(era) + "_black", f.black);
        ::testing::Test::RecordProperty("era" + std::to_string(era) + "_mismatched", f.mismatched);
        EXPECT_EQ(f.black, 0) << "era " << era;
        EXPECT_EQ(f.mismatched, 0) << "era " << era;
    }
}

} // namespace
} // namespace tarnwick
