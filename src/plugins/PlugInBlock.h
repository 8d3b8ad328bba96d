#pragma once

#include "platform/UserDialogs.h"
#include "scenario/PudUnit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarnwick {

class TMapData;
struct TPlacementOptions;

// The plug-in exchange block: the open scenario as a plug-in program sees it, in shared memory.
// Offsets from the start of the block; numbers little-endian; chunk contents byte for byte as
// in a PUD file. This layout is what plug-ins are written against: it never changes.
namespace block {
inline constexpr std::size_t kEndpoint = 0;   // u32: the host's endpoint for the two messages
inline constexpr std::size_t kType = 4;       // 16 bytes
inline constexpr std::size_t kVer = 20;       // u16
inline constexpr std::size_t kDesc = 22;      // 32 bytes, zero-terminated text
inline constexpr std::size_t kOwnr = 54;      // 16 bytes
inline constexpr std::size_t kEra = 70;       // u16, must not change
inline constexpr std::size_t kErax = 72;      // u16, must not change
inline constexpr std::size_t kWidth = 74;     // u16, must not change
inline constexpr std::size_t kHeight = 76;    // u16, must not change
inline constexpr std::size_t kUdta = 78;      // 5950 bytes
inline constexpr std::size_t kUgrd = 6028;    // 782 bytes
inline constexpr std::size_t kAlow = 6810;    // 384 bytes
inline constexpr std::size_t kSide = 7194;    // 16 bytes
inline constexpr std::size_t kSgld = 7210;    // 16 x u16
inline constexpr std::size_t kSlbr = 7242;    // 16 x u16
inline constexpr std::size_t kSoil = 7274;    // 16 x u16
inline constexpr std::size_t kAipl = 7306;    // 16 bytes
inline constexpr std::size_t kMtxm = 7322;    // 128 x 128 x u16, rows of `width` cells
inline constexpr std::size_t kSqm = 40090;    // 128 x 128 x u16
inline constexpr std::size_t kOilm = 72858;   // 128 x 128 bytes
inline constexpr std::size_t kRegm = 89242;   // 128 x 128 x u16
inline constexpr std::size_t kUnits = 122010; // 600 records of 8 bytes
inline constexpr std::size_t kEraxPresent = 126810;
inline constexpr std::size_t kAlowPresent = 126811;
inline constexpr std::size_t kUdtaPresent = 126812;
inline constexpr std::size_t kUgrdPresent = 126813;
inline constexpr std::size_t kUdtaLength = 126814; // i32
inline constexpr std::size_t kUnitCount = 126818;  // i32
inline constexpr std::size_t kUnitNames = 126822;  // the unit-name table, to the end

inline constexpr std::size_t kFixedSize = kUnitNames;
inline constexpr int kMaxSide = 128;
inline constexpr int kUnitRecordSize = 8;
} // namespace block

// The size of the block for this document: the fixed part and its unit-name table.
std::size_t PlugInBlockSize(const TMapData& map);

// Writes the document into a zeroed block of PlugInBlockSize bytes, with `endpoint` at offset
// 0. Of more than 600 units only the first 600 go in, with a count of 600.
void FillPlugInBlock(std::span<std::uint8_t> block, const TMapData& map, std::uint32_t endpoint);

// Takes a plug-in's changes back into the document: the rule chunks, the four layers (with the
// document's own width and height) and the presence flags and UDTA length; never the size or the
// era values. The units only when the plug-in offered them (`unitRules`, the placement options
// of the editor's own commands): then every unit it added or changed must stand where those rules
// let it, on the plug-in's terrain. A changed size or era is reported and ignored. A block with a
// wrong value changes nothing; the message says what was wrong. Returns true when the changes were
// taken.
bool TakeBackPlugInBlock(std::span<const std::uint8_t> block, TMapData& map, TUserDialogs& dialogs,
                         const TPlacementOptions* unitRules = nullptr);

} // namespace tarnwick
