// The values the unit dialogs read and write, and the lines of "Select Units".

#include "editor/UnitDialogs.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

// Each test starts from a new 32-size map.
class UnitDialogsTest : public ::testing::Test {
protected:
    TDocument doc;
    UnitDialogsTest() { doc.NewMap(32, 0); }
};

TEST_F(UnitDialogsTest, AmountsAreLimitedToTheBar) {
    // The start position is limited to 1 through 255: a value of 0 starts at 1 and 300 starts at
    // 255.
    EXPECT_EQ(AmountDialogStartPosition({0, 0, 92, 15, 0}), 1);
    EXPECT_EQ(AmountDialogStartPosition({0, 0, 92, 15, 300}), 255);
    EXPECT_TRUE(AmountDialogIsGold(92));
    EXPECT_FALSE(AmountDialogIsGold(93));
    // Right-clicking one patch while three platforms and the patch are selected sets all four.
    doc->Units = {{1, 1, 86, 0x80, 2},
                  {5, 1, 87, 0x81, 2},
                  {9, 1, 86, 0x82, 2},
                  {13, 1, 93, 0x8F, 2},
                  {17, 1, 92, 0x8F, 6}};
    // All five records have the high owner bit set, but only the oil units (types 86, 87 and 93)
    // take the new amount, and the gold mine keeps 6.
    ApplyAmount(*doc.map, false, 40);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc->Units[static_cast<std::size_t>(i)].value, 40);
    EXPECT_EQ(doc->Units[4].value, 6) << "the gold mine is not oil";
}

TEST_F(UnitDialogsTest, ActiveAndPassive) {
    EXPECT_FALSE(AIDialogStartsPassive({0, 0, 3, 0, 2})) << "only the value 1 presets Passive";
    EXPECT_TRUE(AIDialogStartsPassive({0, 0, 3, 0, 1}));
    doc->Units = {{1, 1, 0, 0x80, 0}, {3, 3, 92, 0x8F, 6}};
    // Choosing Passive writes 1 into the footman's value, while the gold mine's 6 is left as it
    // is.
    ApplyAIChoice(*doc.map, true);
    EXPECT_EQ(doc->Units[0].value, 1);
    EXPECT_EQ(doc->Units[1].value, 6);
}

TEST_F(UnitDialogsTest, SelectUnitsLines) {
    doc->Units = {{5, 12, 0, 0x82, 0}, {1, 1, 2, 0x00, 0}, {100, 7, 92, 0x8F, 6}};
    const auto lines = SelectUnitLines(*doc.map);
    // Only two of the three units get a line, and each line's Unit field maps it back to its
    // record, here index 2.
    ASSERT_EQ(lines.size(), 2u);
    // Owner 0x82 is shown as Pl.3, the neutral mine gets blanks in that column, and the
    // coordinates are padded to fixed widths.
    EXPECT_EQ(lines[0].Text, "(  5, 12) -Pl.3- Footman");
    EXPECT_EQ(lines[1].Text, "(100,  7)        Gold Mine");
    EXPECT_EQ(lines[1].Unit, 2u);
    // Each flag belongs to the line at the same position: false clears unit 0 and true keeps unit
    // 2 selected.
    ApplyUnitSelection(*doc.map, lines, {false, true});
    EXPECT_FALSE(doc->Units[0].Selected());
    EXPECT_TRUE(doc->Units[2].Selected());
    ApplyUnitSelection(*doc.map, SelectUnitLines(*doc.map), {false});
    EXPECT_FALSE(doc->Units[2].Selected()) << "inverting all lines clears the whole selection";
}

} // namespace
} // namespace tarnwick
