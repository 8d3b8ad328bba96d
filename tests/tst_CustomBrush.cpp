// The custom brush's groups from type and mask, the destroyed-wall slots, and the names of
// movement values.

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "terrain/CustomBrush.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(CustomBrushTest, GroupsFromTypeAndMask) {
    EXPECT_EQ(CustomBrushGroup(0, 1), 16) << "dark water NW";
    EXPECT_EQ(CustomBrushGroup(0, 15), 2);
    EXPECT_EQ(CustomBrushGroup(0, 0), 1);
    EXPECT_EQ(CustomBrushGroup(7, 4 | 1), 132) << "human wall N and S";
    EXPECT_EQ(CustomBrushGroup(6, 14), 125) << "tree with NE, SW and SE";
    EXPECT_EQ(CustomBrushGroup(9, 7), 0) << "blackness";
    EXPECT_EQ(CustomBrushGroup(8, 15), 12);
}

TEST(CustomBrushTest, DestroyedWallSlots) {
    testing::TDocument doc;
    doc.NewMap(32, 0);
    // Demo walls: slots 0 and 1 intact, 2 and 3 empty, 4 and 5 destroyed.
    EXPECT_FALSE(IsDestroyedWallSlot(doc->Terrain(), 7, 132, 0));
    EXPECT_FALSE(IsDestroyedWallSlot(doc->Terrain(), 7, 132, 1));
    EXPECT_FALSE(IsDestroyedWallSlot(doc->Terrain(), 7, 132, 2));
    EXPECT_TRUE(IsDestroyedWallSlot(doc->Terrain(), 7, 132, 4));
    EXPECT_FALSE(IsDestroyedWallSlot(doc->Terrain(), 0, 16, 9))
        << "only walls have destroyed pictures";
}

TEST(CustomBrushTest, MovementTypeNames) {
    EXPECT_EQ(MovementTypeName(0x0240), "Water");
    EXPECT_EQ(MovementTypeName(0x0000), "Bridge (all units)");
    EXPECT_EQ(MovementTypeName(0x0010), "unknown");
    EXPECT_TRUE(HasNoOthers(0x0100)) << "either bit shows No Others";
    EXPECT_TRUE(HasNoOthers(0x0800));
    EXPECT_TRUE(HasNoFlyers(0x0201));
    EXPECT_EQ(kMovementTypes.size(), 9u);
}

TEST(CustomBrushTest, ChangingTheMovementTypeKeepsTheBoxesBits) {
    const auto water = MovementTypeIndex(0x40);
    ASSERT_TRUE(water);
    // A picked value with one of the two No Others bits: a new type keeps exactly that bit.
    EXPECT_EQ(ChangedMovementBrush(0x0101, water, false, true), 0x0140);
    EXPECT_EQ(ChangedMovementBrush(0x0301, water, true, true), 0x0340);
    // A box the user changed sets or clears all its bits.
    EXPECT_EQ(ChangedMovementBrush(0x0101, std::nullopt, false, false), 0x0001);
    EXPECT_EQ(ChangedMovementBrush(0x0001, std::nullopt, false, true), 0x0901);
    EXPECT_EQ(ChangedMovementBrush(0x0001, std::nullopt, true, false), 0x0201);
    EXPECT_EQ(ChangedMovementBrush(0x0201, std::nullopt, false, false), 0x0001);
    EXPECT_EQ(ChangedMovementBrush(0x0010, std::nullopt, false, false), 0x0010)
        << "an unknown type stays";
}

} // namespace
} // namespace tarnwick
