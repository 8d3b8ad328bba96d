#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

class TTerrainData;

// The entries of the custom brush's "Type" list and the tile groups their masks give.
struct TCustomBrushType {
    const char* Name;
    bool Sides;      // wall entries: the mask bits are sides, not corners
    int Mask0Group;  // the group of mask 0
    int Mask15Group; // the group of mask 15
    int Base;        // other masks give Base + mask - 1
};
inline constexpr int kCustomBrushTypes = 10;
extern const std::array<TCustomBrushType, kCustomBrushTypes> kCustomBrushTypeList;
inline constexpr int kBlacknessEntry = 9;

// The group a type entry and a mask (0..15) stand for.
int CustomBrushGroup(int entry, int mask);

// Whether picking slot v of a wall group means a destroyed wall: more than one empty slot
// among slots 0..v.
bool IsDestroyedWallSlot(const TTerrainData& terrain, int entry, int group, int slot);

// The nine movement types of the movement brush, in list order.
struct TMovementType {
    const char* Name;
    std::uint8_t Value;
};
extern const std::array<TMovementType, 9> kMovementTypes;
inline constexpr std::uint16_t kNoFlyersBit = 0x0200;
inline constexpr std::uint16_t kNoOthersBits = 0x0900;

// The list index of a movement value's low byte, or none ("unknown").
std::optional<int> MovementTypeIndex(std::uint16_t sqm);
std::string MovementTypeName(std::uint16_t sqm);
inline bool HasNoFlyers(std::uint16_t sqm) {
    return (sqm & kNoFlyersBit) != 0;
}
inline bool HasNoOthers(std::uint16_t sqm) {
    return (sqm & 0x0100) != 0 || (sqm & 0x0800) != 0;
}

// The movement brush after a change in its window: the type (a list index, or none to keep the
// low byte) and the two boxes. A box changes its bits only when its state differs from what the
// old value shows, so a partly set "No Others" survives a change of the type.
std::uint16_t ChangedMovementBrush(std::uint16_t old, std::optional<int> typeIndex, bool noFlyers,
                                   bool noOthers);

} // namespace tarnwick
