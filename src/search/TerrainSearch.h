#pragma once

// Find and replace over the terrain: change the movement values or the tile types of every cell
// that meets a set of criteria (tile type, movement type, flyer and other-unit restrictions),
// with one undo step.

#include "editor/EditorView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapData;
class TMapEditor;

// "- ignore -", then the ten solid groups 1..10 in order ("Light Water" ... "Orc Wall").
extern const std::array<const char*, 11> kTileItems;

inline constexpr int kDefaultForType = -2;
// The movement lists: "- ignore -" (-1), in the replace list "- default for type -" (-2), then
// the nine movement types with their SQM low byte.
std::vector<std::pair<std::string, int>> MovementItems(bool forReplace);

// A "Yes" / "No" pair of check boxes, at most one ticked.
enum class TYesNo { Any, Yes, No };

struct TTerrainCriteria {
    int Group = -1;    // solid group 1..10, or -1
    int Movement = -1; // SQM low byte, or -1
    TYesNo Flying = TYesNo::Any, Others = TYesNo::Any;
    bool Confine = false; // only cells of the terrain selection
};

struct TTerrainReplacement {
    int Group = -1;    // solid group 1..10, or -1
    int Movement = -1; // SQM low byte, -1 to keep it, kDefaultForType for the tile's own
    TYesNo Flying = TYesNo::Any, Others = TYesNo::Any;
    bool DeleteIllegalUnits = true; // units the change leaves where they may not stand
};

inline constexpr const char* kTypeReplaceQuestion =
    "Replacing tiles by different types is not always possible at boundary tiles.\rDark -> "
    "Light conversions of the same type are usually save, but not the other way around.\r Do "
    "you really want to do that ?";

// Whether a tile belongs to the solid group `group` for a search without replacement type: the
// wall items also take their wall pieces and shapes.
bool TileOfSearchType(std::uint16_t tile, int group);

// Converts tiles of one search type into one replacement type, remembering each tile's result
// (a map holds few different tiles).
class TTileConverter {
public:
    TTileConverter(const TMapData& map, int searchGroup, int replaceGroup);
    std::optional<std::uint16_t> Convert(std::uint16_t tile);

private:
    static constexpr int kUnknown = -2, kNone = -1;
    const std::array<std::uint8_t, 8>& Codes(int group) const;
    int Find(std::uint16_t tile) const;

    const TMapData* map_;
    int searchGroup_;
    std::uint8_t a_ = 0, f_ = 0;
    std::array<std::array<std::uint8_t, 8>, 158> groupCodes_{};
    std::array<bool, 158> exists_{};
    std::array<int, 0x9E0> memo_{};
    int spare_ = kUnknown;
};

// The tile a cell becomes when searched type `searchGroup` (or -1) is replaced by solid group
// `replaceGroup`: the codes of the search type turned into the replacement's, then the first
// group with these codes at variant 0. None when no code matched or no group has the codes.
std::optional<std::uint16_t> ConvertTile(const TMapData& map, std::uint16_t tile, int searchGroup,
                                         int replaceGroup);

// Runs the terrain replacement over the map (or the selection when confined): undo step
// "Search/Replace", the question for a type replacement, the report. Returns the number of
// cells replaced (0 also when the user said no).
int RunTerrainReplace(TMapEditor& editor, const TTerrainCriteria& search,
                      const TTerrainReplacement& replace);

} // namespace tarnwick
