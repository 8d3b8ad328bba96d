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
    bool Near(const TFootprint& o, int margin = 0) const {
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

// The distance a unit of type t must keep from unit type u (0: none), and what it is kept from.
struct TDistanceRule {
    int Distance;
    TPlacementRefusal Refusal;
};
TDistanceRule RequiredDistance(int t, std::uint32_t tFlags, int u, std::uint32_t uFlags) {
    if (HasRole(t, roleGoldMine) && HasRole(u, roleKeepsFromGold))
        return {kGoldDistance, TPlacementRefusal::NearTownHall};
    if (HasRole(t, roleKeepsFromGold) && HasRole(u, roleGoldMine))
        return {kGoldDistance, TPlacementRefusal::NearGoldMine};
    if (IsOilKind(t, tFlags) && HasRole(u, roleKeepsFromOil))
        return {kOilDistance, TPlacementRefusal::NearOilBuilding};
    if (HasRole(t, roleKeepsFromOil) && IsOilKind(u, uFlags))
        return {kOilDistance, TPlacementRefusal::NearOil};
    return {0, TPlacementRefusal::None};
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

// Why a land unit or a building may not stand on a cell with this movement value.
TPlacementRefusal CellRefusal(std::uint16_t s) {
    if (s & kRestrictionBits)
        return TPlacementRefusal::Restricted;
    if ((s & 0xFF) == 0x40)
        return TPlacementRefusal::OnWater;
    return TPlacementRefusal::Impassable;
}

bool ShoreTerrainAllows(const TMapData& map, const TFootprint& f) {
    bool water = false, land = false;
    for (int j = f.y; j < f.y + f.h; ++j) {
        for (int i = f.x; i < f.x + f.w; ++i) {
            const std::uint16_t s =
                map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j));
            if (s & kRestrictionBits)
                return false;
            if ((s & 0x40) != 0 || (s & 0xFF) == 0)
                land = true;
            else if (s & 0x02)
                water = true;
            else
                return false;
        }
    }
    return water && land;
}

// The reason the first cell of the footprint that `allowed` refuses gives, or None.
TPlacementRefusal FirstRefusedCell(const TMapData& map, const TFootprint& f, auto&& allowed) {
    for (int j = f.y; j < f.y + f.h; ++j)
        for (int i = f.x; i < f.x + f.w; ++i) {
            const std::uint16_t s =
                map.getSQM(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j));
            if (!allowed(s))
                return CellRefusal(s);
        }
    return TPlacementRefusal::None;
}

TPlacementRefusal TerrainRefusal(const TMapData& map, int t, std::uint32_t flags,
                                 const TFootprint& f) {
    if (flags & ufBuilding) {
        if (flags & ufShore)
            return ShoreTerrainAllows(map, f) ? TPlacementRefusal::None
                                              : TPlacementRefusal::NotOnCoast;
        if ((flags & ufOilPatchKind) || HasRole(t, roleOilPlatform))
            return FirstRefusedCell(map, f,
                                    [](std::uint16_t s) {
                                        return (s & 0xFF) == 0x40 || (s & 0xFF) == 0;
                                    }) == TPlacementRefusal::None
                       ? TPlacementRefusal::None
                       : TPlacementRefusal::NotOnOpenWater;
        return FirstRefusedCell(map, f, [](std::uint16_t s) {
            return (s & kRestrictionBits) == 0 && ((s & 0xFF) == 1 || (s & 0xFF) == 0);
        });
    }
    const std::uint16_t s =
        map.getSQM(static_cast<std::uint16_t>(f.x), static_cast<std::uint16_t>(f.y));
    if (((flags & ufLand) || HasRole(t, roleStartLocation)) && (s & kMovementBits))
        if ((s & 0x0980) || !(s & 0x01))
            return CellRefusal(s);
    if ((flags & ufWater) && (s & kMovementBits) && (s & kMovementBits) != 0x40)
        return TPlacementRefusal::OnLand;
    if ((flags & ufFlying) && (s & 0x0200))
        return TPlacementRefusal::NoFlyers;
    return TPlacementRefusal::None;
}

} // namespace

TCellParity CellParityOf(const TMapData& map, int type) {
    const std::uint32_t flags = map.UnitFlags(type);
    if (flags & (ufFlying | ufWater))
        return TCellParity::Even;
    return IsOilKind(type, flags) ? TCellParity::Odd : TCellParity::Any;
}

const char* RefusalText(TPlacementRefusal refusal) {
    static constexpr std::array<const char*, 16> kTexts = {
        "",
        "at the map edge",
        "not on an even cell",
        "not on an odd cell",
        "too close to a gold mine",
        "too close to a town hall",
        "too close to oil",
        "too close to a shipyard or refinery",
        "over another unit",
        "on water",
        "on land",
        "not on a coast",
        "not on open water",
        "where no units may stand",
        "where no flyers may go",
        "on impassable terrain",
    };
    return kTexts[static_cast<std::size_t>(refusal)];
}

TPlacementRefusal CheckUnitPosition(const TMapData& map, const TPlacementOptions& options, int type,
                                    int x, int y, const TPudUnit* self, int owner) {
    const auto [w, h] = map.UnitTileSize(type);
    const TFootprint f{x, y, w, h};
    // A type without a size still stands on its own cell, which must be on the map.
    if (x < 0 || y < 0 || x + std::max(w, 1) > map.Width() || y + std::max(h, 1) > map.Height())
        return TPlacementRefusal::MapEdge;
    const std::uint32_t flags = map.UnitFlags(type);
    const TCellParity parity = CellParityOf(map, type);
    if (parity == TCellParity::Even && ((x | y) & 1))
        return TPlacementRefusal::EvenCell;
    if (parity == TCellParity::Odd && !((x & 1) && (y & 1)))
        return TPlacementRefusal::OddCell;
    const TTypeTable& types = TypeTableOf(map);
    for (const TPudUnit& u : map.Units) {
        if (&u == self)
            continue;
        const TTypeInfo& info = types[u.type];
        const TFootprint other{u.x, u.y, info.w, info.h};
        // Units farther away than the largest distance rule cannot matter.
        if (!f.Near(other, kOilDistance))
            continue;
        const std::uint32_t uFlags = info.flags;
        if (!options.AllowIllegalPositions) {
            const TDistanceRule rule = RequiredDistance(type, flags, u.type, uFlags);
            if (rule.Distance > 0 && f.Near(other, rule.Distance))
                return rule.Refusal;
        }
        if (!OverlapAllowed(options, type, flags, u, uFlags, x, y, owner) && f.Near(other))
            return TPlacementRefusal::OverUnit;
    }
    if (options.AllowIllegalPositions)
        return TPlacementRefusal::None;
    return TerrainRefusal(map, type, flags, f);
}

bool LandUnitMayStand(const TMapData& map, int x, int y) {
    return TerrainRefusal(map, -1, ufLand, TFootprint{x, y, 1, 1}) == TPlacementRefusal::None;
}

bool ShipMayStand(const TMapData& map, int x, int y) {
    return TerrainRefusal(map, -1, ufWater, TFootprint{x, y, 1, 1}) == TPlacementRefusal::None;
}

bool IsValidUnitPosition(const TMapData& map, const TPlacementOptions& options, int type, int x,
                         int y, const TPudUnit* self, int owner) {
    return CheckUnitPosition(map, options, type, x, y, self, owner) == TPlacementRefusal::None;
}

} // namespace tarnwick
