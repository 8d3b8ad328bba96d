// What a tile number means to the engine: reading a tile's edge codes and finding a tile for
// wanted edge codes. Methods of the document, on its current tileset.

#include "terrain/TileMatching.h"

#include "platform/BinaryFile.h"
#include "platform/Random.h"
#include "scenario/MapData.h"

#include <algorithm>

namespace tarnwick {

namespace {

// Byte offsets in a tile group record as TGroupView reads it. The 16 two-byte megatile numbers
// fill the bytes before kRecordCodes, then come the eight edge codes, then the flags at
// kRecordFlags.
constexpr int kRecordCodes = 32;
constexpr int kRecordFlags = 40;
constexpr int kBlockStride = 16; // the first group of each boundary or wall block

// clang-format off
constexpr std::array<std::uint8_t, 111> kNextCode = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 1, 2, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 3, 4, 4, 4, 4, 4, 4,
    4, 2, 2, 3, 4, 6, 6, 6, 8, 6,
    6, 6, 6, 6, 6, 5, 6, 6, 6, 6,
    6, 4, 4, 4, 4, 5, 6, 7, 4, 9,
    10, 6, 6, 6, 6, 6, 6, 7, 6, 6,
    6, 4, 4, 4, 4, 4, 4, 4, 8, 4,
    4, 6, 6, 6, 6, 6, 6, 6, 6, 9,
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    10,
};
// clang-format on

struct TGroupView {
    const std::uint8_t* record;
    std::uint8_t Code(int k) const { return record[kRecordCodes + k]; }
    std::uint16_t Flags() const { return GetU16(record + kRecordFlags); }
    std::uint16_t Megatile(int slot) const { return GetU16(record + 2 * slot); }
};

// The count is bounded both by kTileGroups and by the number of whole records the TMI data holds,
// so a short tileset limits every search.
int GroupCount(const TTerrainData& terrain) {
    return std::min<int>(kTileGroups,
                         static_cast<int>(terrain.TMI().size() / kTileGroupRecordLength));
}

TGroupView View(const TTerrainData& terrain, int g) {
    return {terrain.TileGroupRecord(g)};
}

// Tries only groups 16, 32, 48 and so on, the first group of each block, and skips block 0;
// returns -1 when none is accepted.
int FirstBlockWith(const TTerrainData& terrain, auto&& accepts) {
    for (int g = kBlockStride; g < GroupCount(terrain); g += kBlockStride)
        if (accepts(View(terrain, g)))
            return g;
    return -1;
}

// A `from` of -1, from a failed block search, fails the loop test at once and gives -1. The scan
// is not confined to one block and runs on to the last group.
int FirstGroupFrom(const TTerrainData& terrain, int from, auto&& accepts) {
    for (int g = from; g >= 0 && g < GroupCount(terrain); ++g)
        if (accepts(View(terrain, g)))
            return g;
    return -1;
}

int BoundaryGroup(const TTerrainData& terrain, const TMatchcodes& r) {
    const auto& c = r.Code;
    std::pair<int, int> pair;
    // The pair comes from the first side whose two codes differ, tried in the order left, right,
    // above, below. The block is the one whose first group has that pair on its left side, in
    // either order.
    if (c[0] != c[1])
        pair = {c[0], c[1]};
    else if (c[4] != c[5])
        pair = {c[4], c[5]};
    else if (c[2] != c[3])
        pair = {c[2], c[3]};
    else
        pair = {c[6], c[7]};
    const int block = FirstBlockWith(terrain, [&](TGroupView v) {
        return (v.Code(0) == pair.first && v.Code(1) == pair.second) ||
               (v.Code(0) == pair.second && v.Code(1) == pair.first);
    });
    // Starting at that block, finds the first group whose eight codes all equal the wanted ones.
    return FirstGroupFrom(terrain, block, [&](TGroupView v) {
        for (int k = 0; k < 8; ++k)
            if (v.Code(k) != c[static_cast<std::size_t>(k)])
                return false;
        return true;
    });
}

int WallGroup(const TTerrainData& terrain, const TMatchcodes& r) {
    const auto& c = r.Code;
    // A wall block is one whose first group has equal left-side codes. A match then needs only
    // codes 0, 2, 4 and 6, one code per side.
    const int block = FirstBlockWith(terrain, [](TGroupView v) { return v.Code(0) == v.Code(1); });
    return FirstGroupFrom(terrain, block, [&](TGroupView v) {
        return v.Code(0) == c[0] && v.Code(2) == c[2] && v.Code(4) == c[4] && v.Code(6) == c[6];
    });
}

int WholeCellGroup(const TTerrainData& terrain, const TMatchcodes& r) {
    // Only code 0 is compared, since all eight codes are equal here, along with the wall bits of
    // the flags, so a wall and open ground with the same code stay apart.
    return FirstGroupFrom(terrain, 0, [&](TGroupView v) {
        return v.Code(0) == r.Code[0] && ((v.Flags() ^ r.Flags) & kWallBits) == 0;
    });
}

} // namespace

std::uint8_t NextCode(int index) {
    return index >= 0 && index < static_cast<int>(kNextCode.size())
               ? kNextCode[static_cast<std::size_t>(index)]
               : 0;
}

void TTileRect::Include(int x, int y) {
    // An empty rectangle becomes the single cell. For example, {2,3,5,6} including (7,1) becomes
    // {2,1,8,6}.
    if (Empty()) {
        *this = {x, y, x + 1, y + 1};
        return;
    }
    Left = std::min(Left, x);
    Top = std::min(Top, y);
    Right = std::max(Right, x + 1);
    Bottom = std::max(Bottom, y + 1);
}

void TTileRect::Unite(const TTileRect& other) {
    if (other.Empty())
        return;
    if (Empty()) {
        *this = other;
        return;
    }
    Left = std::min(Left, other.Left);
    Top = std::min(Top, other.Top);
    Right = std::max(Right, other.Right);
    Bottom = std::max(Bottom, other.Bottom);
}

void TMapData::GetMatchcodes(std::uint16_t tile, TMatchcodes& r) const {
    // Tiles past kLastTileWithPicture, or with no group record, get all codes 0. Only the low byte
    // of Flags is set, from the record's first flag byte; the high byte the caller passed in is
    // kept.
    const std::uint8_t* record =
        tile <= kLastTileWithPicture ? terrain_.TileGroupRecord(tile >> 4) : nullptr;
    if (record == nullptr) {
        r.Code.fill(0);
        r.Flags &= 0xFF00;
        return;
    }
    std::copy(record + kRecordCodes, record + kRecordCodes + 8, r.Code.begin());
    r.Flags = static_cast<std::uint16_t>((r.Flags & 0xFF00) | record[kRecordFlags]);
}

int TMapData::PlainCount(int group) const {
    const std::uint8_t* record = terrain_.TileGroupRecord(group);
    int n = 0;
    // Counts the megatile slots up to the first zero, so FindTile never picks a variant that lies
    // after an empty slot.
    while (record != nullptr && n < 16 && GetU16(record + 2 * n) != 0)
        ++n;
    return n;
}

std::uint16_t TMapData::GroupFlags(std::uint16_t tile) const {
    const std::uint8_t* record =
        tile <= kLastTileWithPicture ? terrain_.TileGroupRecord(tile >> 4) : nullptr;
    return record != nullptr ? GetU16(record + kRecordFlags) : 0;
}

void TMapData::FindTile(TMatchcodes& r, std::uint16_t& tile) const {
    tile = 0;
    const auto& c = r.Code;
    // Codes {1,2,1,1,1,2,2,2} have consistent corners but sides that are not uniform (the left
    // side is 1,2), so they go to BoundaryGroup with the pair (1,2). Codes {3,3,4,4,3,3,4,4} have
    // uniform sides but c[2] differs from c[0], so they go to WallGroup. If neither test holds, g
    // stays -1 and no tile is found.
    const bool sidesUniform = c[0] == c[1] && c[2] == c[3] && c[4] == c[5] && c[6] == c[7];
    const bool cornersConsistent = c[2] == c[0] && c[1] == c[6] && c[3] == c[4];
    int g = -1;
    if (cornersConsistent && !sidesUniform)
        g = BoundaryGroup(terrain_, r);
    else if (sidesUniform && !cornersConsistent)
        g = WallGroup(terrain_, r);
    else if (sidesUniform && cornersConsistent)
        g = WholeCellGroup(terrain_, r);
    if (g <= 0)
        return; // nothing fits; group 0 is no tile either
    // Picks a random variant among the group's plain ones. Unlike GetMatchcodes, r.Flags takes
    // both flag bytes of the group record.
    tile = static_cast<std::uint16_t>(g * 16 + TRandom::Below(PlainCount(g)));
    r.Flags = GetU16(terrain_.TileGroupRecord(g) + kRecordFlags);
}

} // namespace tarnwick
