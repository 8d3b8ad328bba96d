#pragma once

#include "editor/ui/MapPicture.h"

#include <optional>
#include <string>

namespace tarnwick {
class TMapData;
}

// Writes the map (or an area of it) as the map view draws it, with the picture options, or the
// minimap picture at a scale, as a PNG file. Returns false with a message on standard error.
bool RenderToPng(tarnwick::TMapData& map, std::optional<int> miniMapScale,
                 const tarnwick::TPictureOptions& options, const std::string& out);
