#pragma once

#include <cstdint>
#include <vector>

namespace tarnwick::demo {

// The unit-name table (STRDAT.WAR entry 1): u16 count n, n u16 offsets from the start of the
// table, then the zero-terminated texts. Unit type t has its name at entry t + 1, upgrades start
// at 106, the computer-player names at 159.
std::vector<std::uint8_t> MakeUnitNameTable();

} // namespace tarnwick::demo
