#pragma once

#include <optional>
#include <string>

namespace tarnwick {
class TMapData;
}

// Writes the whole map as the map view draws it (marks on, grid off, all units), or the
// minimap picture at a scale, as a PNG file. Returns false with a message on standard error.
bool RenderToPng(tarnwick::TMapData& map, std::optional<int> miniMapScale, const std::string& out);
