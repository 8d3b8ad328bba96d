#pragma once

// The parts of a scenario a save writes besides the map layers and the units: the rule chunks
// and their presence flags, as byte strings one per chunk, so that the undo history can keep
// just the chunks a command changed and put them back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarnwick {

class TMapData;

// One byte string per chunk, always in the same order and of the same count.
using TRuleChunkBytes = std::vector<std::vector<std::uint8_t>>;

TRuleChunkBytes ReadRuleChunks(const TMapData& map);
// Puts chunk `index` of ReadRuleChunks back; a string of another length is ignored.
void WriteRuleChunk(TMapData& map, std::size_t index, std::span<const std::uint8_t> bytes);
std::size_t RuleChunkCount();

} // namespace tarnwick
