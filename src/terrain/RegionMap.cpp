// The region map (REGM): numbers for the connected areas of water and land, marks for blocked
// ground, and coast cells that take the number of the land beside them. Rebuilt from the
// movement map and the tiles before every save.

#include "scenario/MapData.h"

#include <array>

namespace tarnwick {

namespace {

// During RebuildRegions these values are stored per cell in visMap_, which reuses the visit
// buffer.
enum TRegionClass : std::uint8_t {
    classWater = 0,
    classCoast = 1,
    classLand = 2,
    classRock = 3,
    classTree = 4,
    classBlocked = 5,
};

// Coast cells keep kUnassigned through the flood pass until the last pass resolves them.
constexpr std::uint16_t kUnassigned = 0xFFFF;
constexpr std::uint16_t kFirstLandRegion = 0x4000;
constexpr std::uint16_t kRockRegion = 0xFFFD;
constexpr std::uint16_t kTreeRegion = 0xFFFE;
constexpr std::uint16_t kBlockedRegion = 0xFFFB;
constexpr std::uint16_t kLonelyCoast = 0xFFFA;
constexpr std::uint8_t kCodeTree = 7, kCodeRock = 8;

// The eight neighbours in the order coast cells look at them.
constexpr std::array<std::pair<int, int>, 8> kNeighbours = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

} // namespace

// The bits are tested in order: water, coast, blocked, land. Blocked cells are split by their four
// corner codes (0, 1, 4, 5), and rock wins over tree when both appear. A movement value with none
// of the tested bits counts as water.
std::uint8_t TMapData::RegionClassOf(std::uint16_t x, std::uint16_t y) const {
    std::uint16_t s = getSQM(x, y);
    if (s == 0)
        s = 0x0001; // a bridge is land
    else if (s & 0x0F00)
        s = 0x0040; // "No Flyers" and "No Others" count as water
    if (s & 0x40)
        return classWater;
    if (s & 0x02)
        return classCoast;
    if (s & 0x80) {
        TMatchcodes r;
        GetMatchcodes(getMTXM(x, y), r);
        bool rock = false, tree = false;
        for (int corner : {0, 1, 4, 5}) {
            rock = rock || r.Code[static_cast<std::size_t>(corner)] == kCodeRock;
            tree = tree || r.Code[static_cast<std::size_t>(corner)] == kCodeTree;
        }
        return rock ? classRock : (tree ? classTree : classBlocked);
    }
    if (s & 0x01)
        return classLand;
    return classWater;
}

// Gives `value` to the 8-connected area of unassigned cells of the same class as (x, y).
void TMapData::FloodRegion(std::uint16_t x, std::uint16_t y, std::uint16_t value) {
    // The class is read from visMap_, so RebuildRegions must store the classes before flooding.
    const std::uint8_t cls = visMap_[Index(x, y)];
    queue_.clear();
    regm_[Index(x, y)] = value;
    queue_.emplace_back(x, y);
    // This is a breadth-first walk over eight neighbours. A cell gets its value when it is queued,
    // so no cell is queued twice.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        const auto [cx, cy] = queue_[next];
        for (const auto& [dx, dy] : kNeighbours) {
            const int nx = cx + dx, ny = cy + dy;
            if (!Inside(nx, ny))
                continue;
            const std::size_t i =
                Index(static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny));
            if (regm_[i] != kUnassigned || visMap_[i] != cls)
                continue;
            regm_[i] = value;
            queue_.emplace_back(static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny));
        }
    }
}

// There are three passes: classify every cell, flood each unassigned non-coast area, then resolve
// the coast cells.
void TMapData::RebuildRegions() {
    if (!HasMap())
        return;
    std::fill(regm_.begin(), regm_.end(), kUnassigned);
    for (std::uint16_t y = 0; y < height_; ++y)
        for (std::uint16_t x = 0; x < width_; ++x)
            setVisB(x, y, RegionClassOf(x, y));
    // Water regions are numbered from 0 and land regions from 0x4000. Rock, tree and other blocked
    // areas each share one fixed value, however many separate areas there are.
    std::uint16_t nextWater = 0, nextLand = kFirstLandRegion;
    for (std::uint16_t y = 0; y < height_; ++y) {
        for (std::uint16_t x = 0; x < width_; ++x) {
            const std::size_t i = Index(x, y);
            if (regm_[i] != kUnassigned || visMap_[i] == classCoast)
                continue;
            switch (visMap_[i]) {
            case classWater:
                FloodRegion(x, y, nextWater++);
                break;
            case classLand:
                FloodRegion(x, y, nextLand++);
                break;
            case classRock:
                FloodRegion(x, y, kRockRegion);
                break;
            case classTree:
                FloodRegion(x, y, kTreeRegion);
                break;
            default:
                FloodRegion(x, y, kBlockedRegion);
                break;
            }
        }
    }
    for (std::uint16_t y = 0; y < height_; ++y) {
        for (std::uint16_t x = 0; x < width_; ++x) {
            const std::size_t i = Index(x, y);
            if (regm_[i] != kUnassigned)
                continue;
            // A coast cell takes the region of the first land cell in kNeighbours order, so
            // up-left is checked first. Coast cells never take a number from other coast cells.
            // Example: a coast cell whose only land neighbour, on its right, is in region 0x4002
            // gets 0x4002. With no land neighbour it keeps kLonelyCoast.
            regm_[i] = kLonelyCoast;
            for (const auto& [dx, dy] : kNeighbours) {
                const int nx = x + dx, ny = y + dy;
                if (!Inside(nx, ny))
                    continue;
                const std::size_t n =
                    Index(static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny));
                if (visMap_[n] == classLand) {
                    regm_[i] = regm_[n];
                    break;
                }
            }
        }
    }
}

} // namespace tarnwick
