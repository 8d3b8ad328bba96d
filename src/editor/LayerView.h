#pragma once

#include <string>
#include <vector>

namespace tarnwick {

class TMapData;

enum class TMapLayer { MTXM, SQM, REGM, OILM, VisMap };

// The lines the layer viewer lists: a header of column numbers, an empty line, then one line
// per map row in hexadecimal; "nil" alone when the layer does not exist.
std::vector<std::string> LayerLines(const TMapData& map, TMapLayer layer);

} // namespace tarnwick
