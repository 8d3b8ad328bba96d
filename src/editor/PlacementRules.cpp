#include "editor/PlacementRules.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

constexpr int kGoldDistance = 3;
constexpr int kOilDistance = 4;
constexpr std::uint16_t kRestrictionBits = 0x0900; // "No Others"
constexpr std::uint16_t kMovementBits = 0x09FF;

struct TFootprint {
    int x, y, w, h;
    // True when this footprint, grown by `margin` tiles on every side, meets the other one.
    bool Meets(const TFootprint& o, int margin = 0) const {
        return x - margin < o.x + o.w && o.x < x + w + margin && y - margin < o.y + o.h &&
               o.y < y + h + margin;
    }
};

// Sizes and flags of every type number a unit record can hold, read once per check.
struct TTypeInfo {
    int w = 1, h = 1;
    std::uint32_t flags = 0;
};
using TTypeTable = std::array<TTypeInfo, 256>;

const TTypeTable& TypeTableOf(const TMapData& map) {
    static thread_local TTypeTable table;
    for (int t = 0; t < 256; ++t) {
        const auto [w, h] = map.UnitTileSize(t);
        table[static_cast<std::size_t>(t)] = {w, h, map.UnitFlags(t)};
    }
    return table;
}

bool IsOilKind(int type, std::uint32_t flags) {
    return (flags & ufOilPatchKind) != 0 || HasRole(type, roleOilPlatform);
}

// The distance a unit of type t must keep from unit type u (0: none).
int RequiredDistance(int t, std::uint32_t tFlags, int u, std::uint32_t uFlags) {
    if ((HasRole(t, roleGoldMine) && HasRole(u, roleKeepsFromGold)) ||
        (HasRole(t, roleKeepsFromGold) && HasRole(u, roleGoldMine)))
        return kGoldDistance;
    if ((IsOilKind(t, tFlags) && HasRole(u, roleKeepsFromOil)) ||
        (HasRole(t, roleKeepsFromOil) && IsOilKind(u, uFlags)))
        return kOilDistance;
    return 0;
}

bool OverlapAllowed(const TPlacementOptions& options, int t, std::uint32_t tFlags,
                    const TPudUnit& u, std::uint32_t uFlags, int x, int y, int owner) {
    const bool tStart = HasRole(t, roleStartLocation), uStart = HasRole(u.type, roleStartLocation);
    const int uOwner = u.owner & kOwnerPlayerBits;
    if (options.AllowIllegalPositions && (options.AllowStacking || tStart || uStart))
        return true;
    if (tStart && !uStart && !(uOwner >= 8 && uOwner <= 15))
        return true; // a start location may stand on the players' own units
    if (uStart && !tStart && owner >= 0 && owner <= 7)
        return true;
    if ((tFlags & ufOilPatchKind) && (uFlags & ufWater))
        return true;
    if ((uFlags & ufOilPatchKind) && (tFlags & ufWater))
        return true;
    if (HasRole(t, roleOilPlatform) && (uFlags & ufOilPatchKind) && u.x == x && u.y == y)
        return true; // a platform replaces the patch it stands on
    return ((tFlags & ufFlying) != 0) != ((uFlags & ufFlying) != 0);
}

bool ShoreTerrainAllows(const TMapData& map, const TFootprint& f) {
    bool water = false, land = false;
    for (int j = f.y; j < f.y + f.h; ++j) {
        for (int i = f.x; i < f.x + f.w; ++i) {
            const std::uint16_t s =
                map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j));
            if (s & kRestrictionBits)
                return false;
            if (s & 0x40)
                land = true;
            else if (s & 0x02)
                water = true;
            else if ((s & 0xFF) == 0)
                land = true;
            else
                return false;
        }
    }
    return water && land;
}

bool EveryTile(const TMapData& map, const TFootprint& f, auto&& allowed) {
    for (int j = f.y; j < f.y + f.h; ++j)
        for (int i = f.x; i < f.x + f.w; ++i)
            if (!allowed(map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j))))
                return false;
    return true;
}

bool TerrainAllows(const TMapData& map, int t, std::uint32_t flags, const TFootprint& f) {
    if (flags & ufBuilding) {
        if (flags & ufShore)
            return ShoreTerrainAllows(map, f);
        if ((flags & ufOilPatchKind) || HasRole(t, roleOilPlatform))
            return EveryTile(map, f,
                             [](std::uint16_t s) { return (s & 0xFF) == 0x40 || (s & 0xFF) == 0; });
        return EveryTile(map, f, [](std::uint16_t s) {
            return (s & kRestrictionBits) == 0 && ((s & 0xFF) == 1 || (s & 0xFF) == 0);
        });
    }
    const std::uint16_t s =
        map.getSQM(static_cast<std::uint16_t>(f.x), static_cast<std::uint16_t>(f.y));
    if (((flags & ufLand) || HasRole(t, roleStartLocation)) && (s & kMovementBits))
        if ((s & 0x0980) || !(s & 0x01))
            return false;
    if ((flags & ufWater) && (s & kMovementBits) && (s & kMovementBits) != 0x40)
        return false;
    if ((flags & ufFlying) && (s & 0x0200))
        return false;
    return true;
}

} // namespace

bool IsValidUnitPosition(const TMapData& map, const TPlacementOptions& options, int type, int x,
                         int y, const TPudUnit* self, int owner) {
    const auto [w, h] = map.UnitTileSize(type);
    const TFootprint f{x, y, w, h};
    // A type without a size still stands on its own cell, which must be on the map.
    if (x < 0 || y < 0 || x + std::max(w, 1) > map.Width() || y + std::max(h, 1) > map.Height())
        return false;
    const std::uint32_t flags = map.UnitFlags(type);
    if ((flags & (ufFlying | ufWater)) && ((x | y) & 1))
        return false;
    if (IsOilKind(type, flags) && !((x & 1) && (y & 1)))
        return false;
    const TTypeTable& types = TypeTableOf(map);
    for (const TPudUnit& u : map.Units) {
        if (&u == self)
            continue;
        const TTypeInfo& info = types[u.type];
        const TFootprint other{u.x, u.y, info.w, info.h};
        // Units farther away than the largest distance rule cannot matter.
        if (!f.Meets(other, kOilDistance))
            continue;
        const std::uint32_t uFlags = info.flags;
        if (!options.AllowIllegalPositions) {
            const int distance = RequiredDistance(type, flags, u.type, uFlags);
            if (distance > 0 && f.Meets(other, distance))
                return false;
        }
        if (!OverlapAllowed(options, type, flags, u, uFlags, x, y, owner) && f.Meets(other))
            return false;
    }
    if (options.AllowIllegalPositions)
        return true;
    return TerrainAllows(map, type, flags, f);
}

} // namespace tarnwick
