// The map diff and the three-way merge on scenarios saved by the document: a single edit gives
// exactly its one line; edits in separate parts merge into what applying both gives, byte for
// byte; the same edit on both sides merges cleanly; different edits to one thing conflict.

#include "editor/ScenarioDocument.h"
#include "scenario/MapData.h"
#include "scenario/ScenarioMerge.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tarnwick {
namespace {

// Unit type numbers, and kHitPoints is the UDTA offset of the hit-point row, two bytes per type.
constexpr std::uint8_t kFootman = 0, kGoldMine = 92;
constexpr int kHitPoints = 1678;

using TEdit = std::function<void(TMapData&)>;

class ScenarioDiffTest : public ::testing::Test {
protected:
    testing::TDocument doc;
    std::vector<std::uint8_t> base;
    // Lets the diff and the merge turn unit type numbers into the names used in their lines.
    TNameTable names = [this](int entry) { return doc->UnitText(entry); };

    ScenarioDiffTest() {
        doc.NewMap(32, 0);
        // Gold mine owned by 15, shown as neutral, with value 4. Diff lines print gold as value *
        // 2500, so 4 gives 10000 and 10 gives 25000. The footman belongs to player index 0.
        doc->Units = {{10, 10, kGoldMine, 15, 4}, {20, 20, kFootman, 0, 1}};
        doc->SIDE[2] = 0;
        // Both chunks are marked present and UDTA[0] is cleared, so the base carries its own unit
        // data and restrictions, and the diff can report changes in them.
        doc->UdtaPresent = doc->AlowPresent = true;
        doc->UDTA[0] = 0;
        PutU16(&doc->UDTA[kHitPoints], 60);
        base = doc.scenario.SaveBytes();
    }
    // The saved bytes of the base with the edits applied in order.
    std::vector<std::uint8_t> Edited(const std::vector<TEdit>& edits) {
        // The base is reloaded each time, so every call starts from the same map. Several edits go
        // on in the given order before the save.
        EXPECT_TRUE(doc->LoadFromPudBytes("base", base));
        for (const TEdit& edit : edits)
            edit(*doc.map);
        return doc.scenario.SaveBytes();
    }
    std::string Diff(const TEdit& edit) {
        return DiffText(DiffScenarios(ReadPudLayers(base), ReadPudLayers(Edited({edit})), names));
    }
};

TEST_F(ScenarioDiffTest, EachSingleEditGivesItsOneLine) {
    const std::vector<std::pair<TEdit, std::string>> cases = {
        {[](TMapData&) {}, ""},
        {[](TMapData& m) { m.setMTXM(5, 6, static_cast<std::uint16_t>(m.getMTXM(5, 6) ^ 1)); },
         "tiles: 1 cell in 1 area: (5,6)-(5,6)\n"},
        {[](TMapData& m) { m.Units[0].x = 14; }, "moved: Gold Mine, neutral, (10,10) -> (14,10)\n"},
        {[](TMapData& m) { m.Units[0].value = 10; },
         "changed: Gold Mine at (10,10), gold 10000 -> 25000\n"},
        {[](TMapData& m) {
             m.Units.push_back({3, 4, kFootman, 1, 1});
         },
         "added: Footman, player 2, (3,4)\n"},
        {[](TMapData& m) { m.SIDE[2] = 1; }, "player 3: race Human -> Orc\n"},
        {[](TMapData& m) { PutU16(&m.UDTA[kHitPoints], 80); }, "Footman: hit points 60 -> 80\n"},
        {[](TMapData& m) { m.ALOW[4] ^= 1; }, "player 2: Footman allowed -> forbidden\n"},
        {[](TMapData& m) { m.UgrdPresent = false; }, "upgrade data present -> absent\n"},
    };
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(Diff(cases[k].first), cases[k].second) << "case " << k;
}

// Edits of cells, units and rules, each inside the given half of the map (or of the players).
TEdit RandomEdit(std::mt19937& random, bool rightHalf) {
    // Left edits use x 1 to 14 and players 0 to 3. Right edits use x 17 to 30 and players 4 to 7.
    // The two sides never touch the same cell, player or gold entry. Kind 3 moves unit 0, the gold
    // mine, on the left or unit 1, the footman, on the right.
    const int kind = static_cast<int>(random() % 4);
    const int x = static_cast<int>(random() % 14) + (rightHalf ? 17 : 1);
    const int y = static_cast<int>(random() % 30) + 1;
    const int player = static_cast<int>(random() % 4) + (rightHalf ? 4 : 0);
    switch (kind) {
    case 0: // another picture of grass
        return [=](TMapData& m) {
            m.setMTXM(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                      static_cast<std::uint16_t>(0x50 | (x + y) % 4));
        };
    case 1:
        return [=](TMapData& m) {
            m.Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                               kFootman, static_cast<std::uint8_t>(player), 1});
        };
    case 2:
        return [=](TMapData& m) { m.SGLD[static_cast<std::size_t>(player)] = 1000 + x; };
    default: // the unit of that half moves
        return [=](TMapData& m) { m.Units[rightHalf ? 1 : 0].y = static_cast<std::uint16_t>(y); };
    }
}

TEST_F(ScenarioDiffTest, EditsInSeparatePartsMergeIntoBoth) {
    // The fixed seed makes the 40 rounds the same on every run.
    std::mt19937 random(7);
    const TPudLayers layers = ReadPudLayers(base);
    for (int round = 0; round < 40; ++round) {
        const TEdit mine = RandomEdit(random, false), other = RandomEdit(random, true);
        const std::vector<std::uint8_t> ours = Edited({mine}), theirs = Edited({other});
        const std::vector<std::uint8_t> both = Edited({mine, other});
        const TScenarioMerge merge =
            MergeScenarios(layers, ReadPudLayers(ours), ReadPudLayers(theirs), names);
        // gtest evaluates the streamed message only on failure, so Conflicts[0] is read only when
        // the list is not empty.
        EXPECT_TRUE(merge.Conflicts.empty()) << "round " << round << ": " << merge.Conflicts[0];
        // The merged layers go through bytes, a load and the document's save, so they are compared
        // in the same form as both.
        ASSERT_TRUE(doc->LoadFromPudBytes("merged", PudBytesOf(merge.Merged)));
        EXPECT_EQ(doc.scenario.SaveBytes(), both) << "round " << round;
    }
}

TEST_F(ScenarioDiffTest, TheSameEditMergesOnceAndDifferentOnesConflict) {
    const TPudLayers layers = ReadPudLayers(base);
    const auto merge = [&](const TEdit& mine, const TEdit& other) {
        return MergeScenarios(layers, ReadPudLayers(Edited({mine})), ReadPudLayers(Edited({other})),
                              names);
    };
    const TEdit gold = [](TMapData& m) { m.Units[0].value = 8; };
    // Identical edits on both sides must give no conflict, and must apply the edit once.
    const TScenarioMerge same = merge(gold, gold);
    EXPECT_TRUE(same.Conflicts.empty());
    EXPECT_EQ(PudBytesOf(same.Merged), PudBytesOf(ReadPudLayers(Edited({gold}))));

    const std::vector<std::tuple<TEdit, TEdit, std::string>> cases = {
        {[](TMapData& m) { m.setMTXM(3, 3, 0x51); }, [](TMapData& m) { m.setMTXM(3, 3, 0x52); },
         "tiles: both sides changed (3,3)-(3,3) differently"},
        {gold, [](TMapData& m) { m.Units.erase(m.Units.begin()); },
         "unit Gold Mine, neutral, (10,10), gold 10000: ours made Gold Mine, neutral, (10,10), "
         "gold 20000, theirs removed"},
        {[](TMapData& m) { m.SIDE[2] = 1; }, [](TMapData& m) { m.SIDE[2] = 2; },
         "player 3: race: changed differently on both sides"},
    };
    // Each pair touches the same cell, unit or player differently. The merge must report exactly
    // one line and keep our side in the result.
    for (const auto& [mine, other, conflict] : cases) {
        const TScenarioMerge result = merge(mine, other);
        EXPECT_EQ(result.Conflicts, std::vector<std::string>{conflict});
        EXPECT_EQ(PudBytesOf(result.Merged), PudBytesOf(ReadPudLayers(Edited({mine}))))
            << "a conflict keeps our side";
    }
}

} // namespace
} // namespace tarnwick
