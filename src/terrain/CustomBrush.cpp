/*
 * Holds the custom brush table and the movement type table, and the mappings built on them: from a
 * brush entry and a four-bit mask to a terrain group, from a group slot to whether it counts as a
 * destroyed-wall picture, and between movement values and the listed movement type names.
 */
#include "terrain/CustomBrush.h"

#include "gamedata/TerrainData.h"

namespace tarnwick {

// clang-format off
const std::array<TCustomBrushType, kCustomBrushTypes> kCustomBrushTypeList = {{
    {"Dark - Light Water",       false, 1,  2,  16},
    {"Light Water - Light Dirt", false, 3,  1,  32},
    {"Dark - Light Dirt",        false, 3,  4,  48},
    {"Rock - Light Dirt",        false, 3,  8,  64},
    {"Light Dirt - Light Grass", false, 5,  3,  80},
    {"Dark - Light Grass",       false, 5,  6,  96},
    {"Tree - Light Grass",       false, 5,  7,  112},
    {"Human Wall",               true,  9,  11, 128},
    {"Orc Wall",                 true,  10, 12, 144},
    {"Blackness",                false, 0,  0,  0},
}};

const std::array<TMovementType, 9> kMovementTypes = {{
    {"Water", 0x40}, {"Coast", 0x82}, {"Coast-Corner", 0x02}, {"Dirt", 0x11}, {"Grass", 0x01},
    {"Rough", 0x81}, {"Human Wall", 0x8D}, {"Orc Wall", 0x89}, {"Bridge (all units)", 0x00},
}};
// clang-format on

int CustomBrushGroup(int entry, int mask) {
    // Masks 1–14 map to consecutive groups from Base; e.g. mask 3 gives Base + 2. A mask of 0 or
    // below, or 15 or above, uses the entry's two fixed groups, and an invalid entry or Blackness
    // gives group 0.
    if (entry < 0 || entry >= kCustomBrushTypes || entry == kBlacknessEntry)
        return 0;
    const TCustomBrushType& type = kCustomBrushTypeList[static_cast<std::size_t>(entry)];
    if (mask <= 0)
        return type.Mask0Group;
    if (mask >= 15)
        return type.Mask15Group;
    return type.Base + mask - 1;
}

bool IsDestroyedWallSlot(const TTerrainData& terrain, int entry, int group, int slot) {
    if (entry < 0 || entry >= kCustomBrushTypes ||
        !kCustomBrushTypeList[static_cast<std::size_t>(entry)].Sides)
        return false;
    // Counts the empty megatiles in slots 0 up to slot; a slot counts as destroyed once at least
    // two empty slots lie at or before it, so slot 0 never does. Only entries with Sides set are
    // checked.
    int empty = 0;
    for (int s = 0; s <= slot && s < 16; ++s)
        empty += terrain.Megatile(static_cast<std::uint16_t>(group * 16 + s)) == 0;
    return empty > 1;
}

std::optional<int> MovementTypeIndex(std::uint16_t sqm) {
    // Compares the low byte only and returns the first match; a value matching no listed type
    // gives nullopt.
    for (std::size_t i = 0; i < kMovementTypes.size(); ++i)
        if (kMovementTypes[i].Value == (sqm & 0xFF))
            return static_cast<int>(i);
    return std::nullopt;
}

std::uint16_t ChangedMovementBrush(std::uint16_t old, std::optional<int> typeIndex, bool noFlyers,
                                   bool noOthers) {
    std::uint16_t value = old;
    // A missing or out-of-range index keeps the old low byte; the high byte is kept in every case.
    if (typeIndex && *typeIndex >= 0 && *typeIndex < static_cast<int>(kMovementTypes.size()))
        value = static_cast<std::uint16_t>(
            (value & 0xFF00) | kMovementTypes[static_cast<std::size_t>(*typeIndex)].Value);
    // The flyer and other-unit bits change only where the requested state differs from the old
    // value's state.
    if (noFlyers != HasNoFlyers(old))
        value = static_cast<std::uint16_t>(noFlyers ? value | kNoFlyersBit : value & ~kNoFlyersBit);
    if (noOthers != HasNoOthers(old))
        value =
            static_cast<std::uint16_t>(noOthers ? value | kNoOthersBits : value & ~kNoOthersBits);
    return value;
}

std::string MovementTypeName(std::uint16_t sqm) {
    const auto index = MovementTypeIndex(sqm);
    // Values that match no listed movement type are shown as "unknown".
    return index ? kMovementTypes[static_cast<std::size_t>(*index)].Name : "unknown";
}

} // namespace tarnwick
