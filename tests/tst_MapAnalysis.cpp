// The fairness analysis on small hand-made maps whose answers are known: a wall of rock, a lake,
// a mine behind trees, exact step counts; and swapping two starts swaps their rows.

#include "editor/MapAnalysis.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

constexpr std::uint8_t kHumanStart = 94, kOrcStart = 95, kGoldMine = 92;

class MapAnalysisTest : public ::testing::Test {
protected:
    testing::TDocument doc;
    MapAnalysisTest() { doc.NewMap(32, 0); } // all grass
    void Column(int x, std::uint16_t movement) {
        for (int y = 0; y < 32; ++y)
            doc->setSQM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), movement);
    }
    void Add(std::uint8_t type, int x, int y, int owner, std::uint16_t value = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), type,
                              static_cast<std::uint8_t>(owner), value});
    }
    const TPlayerFairness& Row(const TMapFairness& f, int player) {
        for (const TPlayerFairness& p : f.Players)
            if (p.Player == player)
                return p;
        throw std::runtime_error("no row for player " + std::to_string(player));
    }
};

TEST_F(MapAnalysisTest, StepsToTheNearestMineAndWhatLiesWithin20) {
    Add(kHumanStart, 2, 2, 0);
    Add(kGoldMine, 10, 2, 15, 4);  // touching cells begin at x = 9: 7 steps
    Add(kGoldMine, 2, 23, 15, 10); // touching cells begin at y = 22: 20 steps, still within
    Add(kGoldMine, 4, 3, 15, 2);   // 3 x 3 from (4,3): (3,2) touches it, one step away
    Add(kGoldMine, 2, 27, 15, 8);  // 24 steps: beyond 20
    Add(kOrcStart, 24, 12, 1);     // right of a mine: its right column x = 20 is 4 steps away
    Add(kGoldMine, 17, 12, 15, 1);
    const TMapFairness f = AnalyzeFairness(*doc.map);
    ASSERT_EQ(f.Players.size(), 2u);
    EXPECT_EQ(f.Players[1].NearestMine->Steps, 4);
    const TPlayerFairness& p = f.Players[0];
    EXPECT_EQ(std::tie(p.Player, p.X, p.Y), std::make_tuple(1, 2, 2));
    ASSERT_TRUE(p.NearestMine.has_value());
    EXPECT_EQ(
        std::tie(p.NearestMine->X, p.NearestMine->Y, p.NearestMine->Steps, p.NearestMine->Gold),
        std::make_tuple(4, 3, 1, 5000));
    EXPECT_EQ(std::tie(p.MinesNear, p.GoldNear), std::make_tuple(4, 42500)); // (17,12) too
    doc->Units[3].x = 3; // now touching the start: 0 steps
    EXPECT_EQ(AnalyzeFairness(*doc.map).Players[0].NearestMine->Steps, 0);
    // Below the mine at (17,12): the row under its footprint counts, 4 steps up from (18,19)
    // (its sides' lowest cells are 5 away).
    doc->Units[5].x = 18;
    doc->Units[5].y = 19;
    EXPECT_EQ(AnalyzeFairness(*doc.map).Players[1].NearestMine->Steps, 4);
}

TEST_F(MapAnalysisTest, WallsLakesAndTreesDecideTheReach) {
    Add(kHumanStart, 2, 2, 0);
    Add(kOrcStart, 28, 2, 1);
    Add(kHumanStart, 5, 28, 2);
    Add(kGoldMine, 24, 20, 15, 1);
    for (int y = 19; y <= 23; ++y) // a ring of trees around the mine
        for (int x = 23; x <= 27; ++x)
            if (x == 23 || x == 27 || y == 19 || y == 23)
                doc->setSQM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0x81);
    Column(16, 0x81); // a wall of rock from top to bottom
    TMapFairness f = AnalyzeFairness(*doc.map);
    EXPECT_EQ(Row(f, 1).LandReach, std::vector<int>{3});
    EXPECT_EQ(Row(f, 1).AirOnly, std::vector<int>{2});
    EXPECT_FALSE(Row(f, 2).NearestMine.has_value()) << "the mine behind trees does not count";
    EXPECT_EQ(f.Verdicts.back(),
              "reach: players 1, 2 and 3 do not reach every other start by land");

    // The wall becomes a lake with its coast: transports join the two shores.
    Column(15, 0x82);
    Column(16, 0x40);
    Column(17, 0x02);
    f = AnalyzeFairness(*doc.map);
    EXPECT_EQ(Row(f, 1).WaterReach, std::vector<int>{2});
    EXPECT_EQ(Row(f, 2).WaterReach, (std::vector<int>{1, 3}));
    EXPECT_TRUE(Row(f, 2).AirOnly.empty());
    const std::string first = "{\"players\":[{\"player\":1,\"start\":[2,2],\"nearest_mine\":null,"
                              "\"mines_within_20\":0,\"gold_within_20\":0,\"land_reach\":[3],"
                              "\"water_reach\":[2],\"air_only\":[]},";
    EXPECT_EQ(FairnessJson(f).substr(0, first.size()), first);

    // Shore on both sides with no open water between: no ship can carry anyone across.
    Column(16, 0x82);
    f = AnalyzeFairness(*doc.map);
    EXPECT_TRUE(Row(f, 1).WaterReach.empty());
    EXPECT_EQ(Row(f, 1).AirOnly, std::vector<int>{2});
}

// The verdict lines name who has no value, count in the singular and say nothing of reach
// without two starts.
TEST(FairnessVerdictsTest, LinesForTheSpreadOfEachMeasure) {
    const auto player = [](int n, std::optional<int> steps, int mines, bool cutOff = false) {
        TPlayerFairness p;
        p.Player = n;
        if (steps)
            p.NearestMine = TMineReach{0, 0, 10000, *steps};
        p.MinesNear = mines;
        p.GoldNear = mines * 10000;
        if (cutOff)
            p.AirOnly = {9};
        return p;
    };
    struct TCase {
        std::vector<TPlayerFairness> Players;
        std::vector<std::string> Lines;
    };
    const std::vector<TCase> cases = {
        {{}, {}},
        {{player(1, 1, 1)},
         {"nearest gold: 1 step for every player", "mines within 20: 1 for every player",
          "gold within 20: 10000 for every player"}},
        {{player(1, 6, 2), player(2, std::nullopt, 0), player(3, 6, 2), player(4, 6, 2)},
         {"nearest gold: 6 steps for players 1, 3 and 4; player 2 reaches no mine",
          "mines within 20: 0 to 2, player 2 has fewest",
          "gold within 20: 0 to 20000, player 2 has least",
          "reach: every start reaches every other by land"}},
        {{player(1, 6, 1, true), player(2, 14, 1), player(3, 14, 1, true),
          player(4, std::nullopt, 1), player(5, std::nullopt, 1)},
         {"nearest gold: 6 to 14 steps, players 2 and 3 are furthest; players 4 and 5 reach no "
          "mine",
          "mines within 20: 1 for every player", "gold within 20: 10000 for every player",
          "reach: players 1 and 3 do not reach every other start by land"}},
        {{player(1, std::nullopt, 0), player(2, std::nullopt, 0, true)},
         {"nearest gold: none", "mines within 20: 0 for every player",
          "gold within 20: 0 for every player",
          "reach: player 2 does not reach every other start by land"}},
    };
    for (const TCase& c : cases) {
        TMapFairness fairness;
        fairness.Players = c.Players;
        EXPECT_EQ(FairnessVerdicts(fairness), c.Lines) << c.Players.size() << " players";
    }
}

TEST_F(MapAnalysisTest, SwappingTwoStartsSwapsTheirRows) {
    Add(kHumanStart, 3, 3, 0);
    Add(kOrcStart, 25, 20, 3);
    Add(kGoldMine, 8, 8, 15, 3);
    Add(kGoldMine, 20, 26, 15, 7);
    Column(12, 0x81);
    doc->setSQM(12, 30, 0x01); // one gap in the wall
    const TMapFairness before = AnalyzeFairness(*doc.map);
    std::swap(doc->Units[0].owner, doc->Units[1].owner);
    const TMapFairness after = AnalyzeFairness(*doc.map);
    for (const auto& [a, b] : {std::pair{1, 4}, std::pair{4, 1}}) {
        const TPlayerFairness &was = Row(before, a), &now = Row(after, b);
        EXPECT_EQ(std::tie(was.X, was.Y, was.MinesNear, was.GoldNear),
                  std::tie(now.X, now.Y, now.MinesNear, now.GoldNear));
        EXPECT_EQ(was.NearestMine->Steps, now.NearestMine->Steps);
    }
    EXPECT_EQ(Row(after, 1).LandReach, std::vector<int>{4});
}

} // namespace
} // namespace tarnwick
