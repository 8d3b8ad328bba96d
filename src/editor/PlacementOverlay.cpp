/*
 * Caches the placement grid for the unit tool. Grid calls ImagePlacementGrid only when the key
 * differs from the stored one; the key holds the document version, map size, both placement
 * options, symmetry, type and player. Current makes the same comparison without computing
 * anything.
 */
#include "editor/PlacementOverlay.h"

#include "editor/SymmetricUnits.h"
#include "scenario/MapData.h"

namespace tarnwick {

TPlacementOverlay::TKey TPlacementOverlay::KeyOf(const TMapData& map, std::uint64_t version,
                                                 const TPlacementOptions& options,
                                                 TSymmetry symmetry, int type, int player) {
    return {
        version,  map.Width(), map.Height(), options.AllowIllegalPositions, options.AllowStacking,
        symmetry, type,        player};
}

bool TPlacementOverlay::Current(const TMapData& map, std::uint64_t version,
                                const TPlacementOptions& options, TSymmetry symmetry, int type,
                                int player) const {
    // valid_ keeps the default key from matching before a first grid has been made.
    return valid_ && KeyOf(map, version, options, symmetry, type, player) == key_;
}

const std::vector<std::uint8_t>& TPlacementOverlay::Grid(const TMapData& map, std::uint64_t version,
                                                         const TPlacementOptions& options,
                                                         TSymmetry symmetry, int type, int player) {
    if (!Current(map, version, options, symmetry, type, player)) {
        // The grid is replaced before the key, and valid_ is set last.
        grid_ = ImagePlacementGrid(map, options, symmetry, type, player);
        key_ = KeyOf(map, version, options, symmetry, type, player);
        valid_ = true;
    }
    return grid_;
}

} // namespace tarnwick
