/*
 * Converts a map document to and from the flat byte block shared with plug-ins. FillPlugInBlock
 * writes the rule chunks, the four cell layers, the units and the presence flags at fixed offsets,
 * then the unit names after the fixed part. TakeBackPlugInBlock checks what the plug-in left
 * before changing anything, so a refused block leaves the map as it was. With unit rules it also
 * reads the units back and, if a new or changed unit may not stand where it is, restores rules,
 * layers and units from a TTakenParts snapshot. Width, height and era are never taken back; a
 * change to them is only reported. Multi-byte values are little-endian.
 */
#include "plugins/PlugInBlock.h"

#include "editor/PlacementRules.h"
#include "gamedata/TerrainData.h"
#include "gamedata/UnitGraphics.h"
#include "platform/BinaryFile.h"
#include "scenario/MapData.h"
#include "scenario/RuleChunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace tarnwick {

namespace {

using namespace block;

// Low byte first: 0x1234 puts 0x34 at at and 0x12 at at + 1.
void PutU16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The caller keeps at + N inside the block; memcpy does not check it.
template <std::size_t N>
void PutBytes(std::span<std::uint8_t> b, std::size_t at, const std::array<std::uint8_t, N>& v) {
    std::memcpy(&b[at], v.data(), N);
}

template <std::size_t N>
void PutWords(std::span<std::uint8_t> b, std::size_t at, const std::array<std::uint16_t, N>& v) {
    for (std::size_t k = 0; k < N; ++k)
        PutU16(b, at + 2 * k, v[k]);
}

template <std::size_t N>
void GetBytes(std::span<const std::uint8_t> b, std::size_t at, std::array<std::uint8_t, N>& v) {
    std::memcpy(v.data(), &b[at], N);
}

template <std::size_t N>
void GetWords(std::span<const std::uint8_t> b, std::size_t at, std::array<std::uint16_t, N>& v) {
    for (std::size_t k = 0; k < N; ++k)
        v[k] = GetU16(&b[at + 2 * k]);
}

std::int32_t GetI32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(GetU32(&b[at]));
}

// Cells are row-major with index y * width + x; the three 16-bit layers take two bytes a cell and
// oil one. With width 64, cell (3,2) is i = 131 and its tile sits at kMtxm + 262.
void FillLayers(std::span<std::uint8_t> b, const TMapData& map) {
    const std::size_t cells = static_cast<std::size_t>(map.Width()) * map.Height();
    const auto& mtxm = map.MtxmLayer();
    const auto& sqm = map.SqmLayer();
    const auto& regm = map.RegmLayer();
    for (std::size_t i = 0; i < cells; ++i) {
        PutU16(b, kMtxm + 2 * i, mtxm[i]);
        PutU16(b, kSqm + 2 * i, sqm[i]);
        PutU16(b, kRegm + 2 * i, regm[i]);
    }
    std::memcpy(&b[kOilm], map.OilmLayer().data(), cells);
}

void FillUnits(std::span<std::uint8_t> b, const TMapData& map) {
    // Units past kMaxUnits are left out, and the count written is the number actually stored.
    const int count = std::min<int>(static_cast<int>(map.Units.size()), kMaxUnits);
    for (int k = 0; k < count; ++k) {
        const TPudUnit& unit = map.Units[static_cast<std::size_t>(k)];
        const std::size_t at = kUnits + static_cast<std::size_t>(k) * kUnitRecordSize;
        PutU16(b, at, unit.x);
        PutU16(b, at + 2, unit.y);
        b[at + 4] = unit.type;
        b[at + 5] = unit.owner;
        PutU16(b, at + 6, unit.value);
    }
    PutU32(b, kUnitCount, static_cast<std::uint32_t>(count));
}

// The first thing in the block that may not go into the document, or nothing.
std::optional<std::string> FirstWrongValue(std::span<const std::uint8_t> b, const TMapData& map) {
    // Every later read, in this and the other checks, uses fixed offsets, so this size check must
    // come first.
    if (b.size() < kFixedSize)
        return "The exchange block is too small.";
    const std::int32_t udtaLength = GetI32(b, kUdtaLength);
    // The length is read signed, so a value with the top bit set shows up here as negative and is
    // refused.
    if (udtaLength < 0 || udtaLength > static_cast<std::int32_t>(kUdtaBufferSize))
        return "The PlugIn set the unit data length to " + std::to_string(udtaLength) +
               "; it must be 0 to " + std::to_string(kUdtaBufferSize) + ".";
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * map.Width() + x;
            const std::uint16_t tile = GetU16(&b[kMtxm + 2 * i]);
            // The first tile in row order above kLastTileWithPicture is reported with its cell.
            if (tile > kLastTileWithPicture)
                return "The PlugIn put tile number " + std::to_string(tile) + " at (" +
                       std::to_string(x) + "," + std::to_string(y) + "); tile numbers go up to " +
                       std::to_string(kLastTileWithPicture) + ".";
        }
    return std::nullopt;
}

std::optional<std::string> FirstWrongUnit(std::span<const std::uint8_t> b, const TMapData& map) {
    // Called only after FirstWrongValue has accepted the block size, and ReadUnits later relies on
    // this range check of the count.
    const std::int32_t count = GetI32(b, kUnitCount);
    if (count < 0 || count > kMaxUnits)
        return "The PlugIn set the unit count to " + std::to_string(count) + "; it must be 0 to " +
               std::to_string(kMaxUnits) + ".";
    for (std::int32_t k = 0; k < count; ++k) {
        const std::size_t at = kUnits + static_cast<std::size_t>(k) * kUnitRecordSize;
        const int x = GetU16(&b[at]), y = GetU16(&b[at + 2]), type = b[at + 4];
        // x and y are read unsigned, so only the upper bounds need checking.
        if (type >= kUnitTypes || x >= map.Width() || y >= map.Height())
            return "The PlugIn put unit type " + std::to_string(type) + " at (" +
                   std::to_string(x) + "," + std::to_string(y) + ").";
    }
    return std::nullopt;
}

std::vector<TPudUnit> ReadUnits(std::span<const std::uint8_t> b) {
    std::vector<TPudUnit> units(static_cast<std::size_t>(GetI32(b, kUnitCount)));
    for (std::size_t k = 0; k < units.size(); ++k) {
        const std::size_t at = kUnits + k * kUnitRecordSize;
        units[k] = {GetU16(&b[at]), GetU16(&b[at + 2]), b[at + 4],
                    static_cast<std::uint8_t>(b[at + 5] & ~kOwnerSelectedBit), GetU16(&b[at + 6])};
    }
    return units;
}

using TUnitKey = std::tuple<int, int, int, int, int>;

TUnitKey KeyOf(const TPudUnit& unit) {
    // Owner is masked here as well, so a unit differing only in its selection bit still matches
    // its old self.
    return {unit.x, unit.y, unit.type, unit.owner & ~kOwnerSelectedBit, unit.value};
}

// The first unit the plug-in added or changed that the placement rules refuse where it stands,
// with the reason. Units it left as they were are not its doing, as in the editor's own commands.
std::optional<std::string> FirstMisplacedUnit(const TMapData& map, const std::vector<TPudUnit>& old,
                                              const TPlacementOptions& options) {
    // A count per key, not a set: two identical units before and three after let two pass
    // unchecked and check the third.
    std::map<TUnitKey, int> kept;
    for (const TPudUnit& unit : old)
        ++kept[KeyOf(unit)];
    for (const TPudUnit& unit : map.Units) {
        if (auto same = kept.find(KeyOf(unit)); same != kept.end() && same->second > 0) {
            --same->second;
            continue;
        }
        // The check sees the map with all of the plug-in's units already in place.
        const TPlacementRefusal refusal =
            CheckUnitPosition(map, options, unit.type, unit.x, unit.y, &unit, unit.Player());
        if (refusal != TPlacementRefusal::None)
            return "The PlugIn put the " + map.UnitText(unit.type + 1) + " at (" +
                   std::to_string(unit.x) + "," + std::to_string(unit.y) +
                   "), where it may not stand: " + RefusalText(refusal) + ".";
    }
    return std::nullopt;
}

// What a take-back replaces, to put back when the plug-in's units are refused.
struct TTakenParts {
    TRuleChunkBytes Rules;
    std::vector<std::uint16_t> Tiles, Movement, Regions;
    std::vector<std::uint8_t> Oil;
    std::vector<TPudUnit> Units;

    // Copies taken before CopyRules and CopyLayers overwrite the map.
    explicit TTakenParts(const TMapData& map)
        : Rules(ReadRuleChunks(map)), Tiles(map.MtxmLayer()), Movement(map.SqmLayer()),
          Regions(map.RegmLayer()), Oil(map.OilmLayer()), Units(map.Units) {}

    void PutBack(TMapData& map) const {
        for (std::size_t i = 0; i < Rules.size(); ++i)
            WriteRuleChunk(map, i, Rules[i]);
        for (std::uint16_t y = 0; y < map.Height(); ++y)
            for (std::uint16_t x = 0; x < map.Width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * map.Width() + x;
                map.setMTXM(x, y, Tiles[i]);
                map.setSQM(x, y, Movement[i]);
                map.setOILM(x, y, Oil[i]);
                map.setREGM(x, y, Regions[i]);
            }
        map.Units = Units;
    }
};

void CopyRules(std::span<const std::uint8_t> b, TMapData& map) {
    GetBytes(b, kType, map.TYPE);
    map.VER = GetU16(&b[kVer]);
    GetBytes(b, kDesc, map.DESC);
    // Forces a terminating zero even if the plug-in filled every byte.
    map.DESC.back() = 0; // the description stays a text
    GetBytes(b, kOwnr, map.OWNR);
    GetBytes(b, kUdta, map.UDTA);
    GetBytes(b, kUgrd, map.UGRD);
    GetBytes(b, kAlow, map.ALOW);
    GetBytes(b, kSide, map.SIDE);
    GetWords(b, kSgld, map.SGLD);
    GetWords(b, kSlbr, map.SLBR);
    GetWords(b, kSoil, map.SOIL);
    GetBytes(b, kAipl, map.AIPL);
}

void CopyLayers(std::span<const std::uint8_t> b, TMapData& map) {
    for (std::uint16_t y = 0; y < map.Height(); ++y)
        for (std::uint16_t x = 0; x < map.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * map.Width() + x;
            map.setMTXM(x, y, GetU16(&b[kMtxm + 2 * i]));
            map.setSQM(x, y, GetU16(&b[kSqm + 2 * i]));
            map.setOILM(x, y, b[kOilm + i]);
            map.setREGM(x, y, GetU16(&b[kRegm + 2 * i]));
        }
}

void Inform(TUserDialogs& dialogs, const char* text) {
    dialogs.MessageDlg(text, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
}

} // namespace

std::size_t PlugInBlockSize(const TMapData& map) {
    // The block holds the fixed part plus every unit-name byte; FillPlugInBlock clips the names if
    // it is given less.
    return kFixedSize + map.UnitNames.size();
}

namespace {

// The ERA and ERAX values as a save writes them: the era the editor shows is ERAX when the
// scenario has that chunk, else ERA.
std::uint16_t SavedEra(const TMapData& map) {
    // With ERAX present, ERA keeps its stored value and ERAX carries the shown era; without it,
    // ERA carries the shown era and ERAX keeps its stored value.
    return map.EraxPresent ? map.EraValue : map.Era();
}
std::uint16_t SavedErax(const TMapData& map) {
    return map.EraxPresent ? map.Era() : map.EraxValue;
}

} // namespace

void FillPlugInBlock(std::span<std::uint8_t> b, const TMapData& map, std::uint32_t endpoint) {
    PutU32(b, kEndpoint, endpoint);
    PutBytes(b, kType, map.TYPE);
    PutU16(b, kVer, map.VER);
    PutBytes(b, kDesc, map.DESC);
    PutBytes(b, kOwnr, map.OWNR);
    PutU16(b, kEra, SavedEra(map));
    PutU16(b, kErax, SavedErax(map));
    PutU16(b, kWidth, map.Width());
    PutU16(b, kHeight, map.Height());
    PutBytes(b, kUdta, map.UDTA);
    PutBytes(b, kUgrd, map.UGRD);
    PutBytes(b, kAlow, map.ALOW);
    PutBytes(b, kSide, map.SIDE);
    PutWords(b, kSgld, map.SGLD);
    PutWords(b, kSlbr, map.SLBR);
    PutWords(b, kSoil, map.SOIL);
    PutBytes(b, kAipl, map.AIPL);
    FillLayers(b, map);
    FillUnits(b, map);
    b[kEraxPresent] = map.EraxPresent ? 1 : 0;
    b[kAlowPresent] = map.AlowPresent ? 1 : 0;
    b[kUdtaPresent] = map.UdtaPresent ? 1 : 0;
    b[kUgrdPresent] = map.UgrdPresent ? 1 : 0;
    PutU32(b, kUdtaLength, static_cast<std::uint32_t>(map.UdtaLength));
    const std::size_t names = std::min(map.UnitNames.size(), b.size() - kFixedSize);
    if (names > 0)
        std::memcpy(b.data() + kUnitNames, map.UnitNames.data(), names);
}

bool TakeBackPlugInBlock(std::span<const std::uint8_t> b, TMapData& map, TUserDialogs& dialogs,
                         const TPlacementOptions* unitRules) {
    // A block smaller than the fixed part skips these notices and is refused by FirstWrongValue.
    if (b.size() >= kFixedSize) {
        // Compared with what FillPlugInBlock wrote; a difference only informs, since these fields
        // are never copied back.
        if (GetU16(&b[kWidth]) != map.Width() || GetU16(&b[kHeight]) != map.Height())
            Inform(dialogs, "PlugIn tried to change the map dimensions.\rThis is not (yet) "
                            "supported and thus ignored.");
        if (GetU16(&b[kEra]) != SavedEra(map) || GetU16(&b[kErax]) != SavedErax(map))
            Inform(dialogs, "PlugIn tried to change the map tileset.\rThis is not (yet) "
                            "supported and thus ignored.");
    }
    auto wrong = FirstWrongValue(b, map);
    // Without unit rules the block's units are neither checked nor taken back; the map keeps its
    // own.
    if (!wrong && unitRules != nullptr)
        wrong = FirstWrongUnit(b, map);
    if (wrong) {
        ShowError(dialogs, "An error occured: " + *wrong);
        return false;
    }
    // Taken only when units will be taken back, and before anything is copied, so PutBack can undo
    // the whole take-back.
    const std::optional<TTakenParts> before =
        unitRules != nullptr ? std::optional<TTakenParts>(std::in_place, map) : std::nullopt;
    CopyRules(b, map);
    CopyLayers(b, map);
    // EraxPresent is not taken back, matching the era fields above.
    map.AlowPresent = b[kAlowPresent] != 0;
    map.UdtaPresent = b[kUdtaPresent] != 0;
    map.UgrdPresent = b[kUgrdPresent] != 0;
    map.UdtaLength = GetI32(b, kUdtaLength);
    if (unitRules == nullptr)
        return true;
    map.Units = ReadUnits(b);
    // before is always engaged here, because the return above leaves when unitRules is null.
    if (const auto misplaced = FirstMisplacedUnit(map, before->Units, *unitRules)) {
        before->PutBack(map);
        ShowError(dialogs, "An error occured: " + *misplaced);
        return false;
    }
    return true;
}

} // namespace tarnwick
