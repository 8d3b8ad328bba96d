// Random maps over seeds, sizes and player counts: each meets the rules the generator promises,
// checked by the editor's own placement rules, symmetry images and fairness analysis; a seed
// gives the same bytes again and another seed other terrain.

#include "editor/MapAnalysis.h"
#include "editor/PlacementRules.h"
#include "editor/RandomMap.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Three, five, six and seven players by measure: a step of spread at most, equal counts.
TEST(RandomMapTest, MeasuredStartsAreFairWithinAStep) {
    // One document serves every style and player count, and each check below reads the map that
    // the latest GenerateRandomMap call wrote into it.
    testing::TDocument doc;
    for (const TMapStyle style :
         {TMapStyle::Land, TMapStyle::Islands, TMapStyle::Lakes, TMapStyle::Forest})
        for (const int players : {3, 5, 6, 7}) {
            TRandomMapOptions options;
            options.Size = 128;
            options.Players = players;
            options.Style = style;
            options.MinesPerPlayer = 2;
            // GenerateRandomMap returns an empty optional on success and a reason on failure.
            // ASSERT_FALSE stops the whole test at the first failure and prints the style as an
            // integer, the player count and the reason.
            const auto why = GenerateRandomMap(*doc.map, options);
            ASSERT_FALSE(why) << static_cast<int>(style) << " " << players << ": " << *why;
            const TMapFairness fairness = AnalyzeFairness(*doc.map);
            ASSERT_EQ(static_cast<int>(fairness.Players.size()), players);
            // Starting low at 99 and high at 0 lets the first player's step count set both bounds.
            // Nearest mines at 7, 8 and 8 steps give a spread of 1 and pass; 7 and 9 give 2 and
            // fail.
            int low = 99, high = 0;
            for (const TPlayerFairness& p : fairness.Players) {
                low = std::min(low, p.NearestMine->Steps);
                high = std::max(high, p.NearestMine->Steps);
                // Every player must have as many mines near as player 0, so the counts are equal
                // across all players, not merely close.
                EXPECT_EQ(p.MinesNear, fairness.Players[0].MinesNear);
                EXPECT_TRUE(p.AirOnly.empty());
                // On Islands maps every player's LandReach must be empty. On every other style it
                // must be non-empty for every player.
                EXPECT_EQ(p.LandReach.empty(), style == TMapStyle::Islands);
            }
            EXPECT_LE(high - low, 1);
        }
}

TEST(RandomMapTest, MapsAreFairSymmetricAndRepeatable) {
    testing::TDocument doc;
    for (const TMapStyle style :
         {TMapStyle::Land, TMapStyle::Islands, TMapStyle::Lakes, TMapStyle::Forest})
        for (const int size : {32, 64, 128})
            for (const int players : {2, 4, 8})
                for (std::uint32_t seed = 1; seed <= (size < 128 ? 2u : 1u); ++seed) {
                    // Sizes below 128 run seeds 1 and 2, and size 128 runs only seed 1.
                    TRandomMapOptions options;
                    options.Size = size;
                    options.Players = players;
                    options.Seed = seed;
                    options.Style = style;
                    // One mine per player for each 32 cells of side: 1, 2 and 4 for sizes 32, 64
                    // and 128.
                    options.MinesPerPlayer = size / 32;
                    // The era cycles through 0 to 3 with seed and player count. For example, seed
                    // 1 with 4 players gives 5 % 4 = 1.
                    options.Era = static_cast<int>(seed + static_cast<std::uint32_t>(players)) % 4;
                    const int islands = style == TMapStyle::Islands ? 2 : 1;
                    // Each island needs 64 cells of side with more than four players and 32
                    // otherwise, and Islands needs room for two. For example, Islands with 8
                    // players needs 2 * 64 = 128, so sizes 32 and 64 must be refused with a
                    // reason.
                    if (size < islands * (players > 4 ? 64 : 32)) {
                        EXPECT_TRUE(GenerateRandomMap(*doc.map, options)) << "no room for islands";
                        continue;
                    }
                    const std::optional<std::string> why = GenerateRandomMap(*doc.map, options);
                    ASSERT_FALSE(why) << static_cast<int>(style) << " " << size << " " << players
                                      << " " << seed << ": " << *why;
                    // Each generated unit must pass the editor's own placement rule at its
                    // position, for its own player, with the unit itself passed along.
                    for (const TPudUnit& unit : doc->Units)
                        EXPECT_TRUE(IsValidUnitPosition(*doc.map, {}, unit.type, unit.x, unit.y,
                                                        &unit, unit.Player()));
                    // SymmetryForPlayers gives the symmetry expected for this player count.
                    // SymmetryFault must find nothing wrong with the map under it.
                    EXPECT_FALSE(SymmetryFault(*doc.map, *SymmetryForPlayers(players)));
                    const TMapFairness fairness = AnalyzeFairness(*doc.map);
                    ASSERT_EQ(static_cast<int>(fairness.Players.size()), players);
                    for (const TPlayerFairness& p : fairness.Players) {
                        // Here fairness is exact: every player's nearest mine lies as many steps
                        // away as player 0's.
                        EXPECT_EQ(p.NearestMine->Steps, fairness.Players[0].NearestMine->Steps);
                        EXPECT_TRUE(p.AirOnly.empty());
                        // WaterReach is filled for every player on Islands maps and empty on the
                        // other styles, the mirror of LandReach above.
                        EXPECT_EQ(p.WaterReach.empty(), style != TMapStyle::Islands);
                    }
                    // Repeatability is checked on 32 x 32 maps only.
                    if (size != 32)
                        continue;
                    const std::vector<std::uint8_t> bytes = doc->PudBytes();
                    // The same options must reproduce identical PUD bytes, and a seed moved by 100
                    // must change them.
                    ASSERT_FALSE(GenerateRandomMap(*doc.map, options));
                    EXPECT_EQ(doc->PudBytes(), bytes) << "the same seed, the same map";
                    options.Seed += 100;
                    ASSERT_FALSE(GenerateRandomMap(*doc.map, options));
                    EXPECT_NE(doc->PudBytes(), bytes) << "another seed, another map";
                }
}

} // namespace
} // namespace tarnwick
