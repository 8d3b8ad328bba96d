/*
 * Renders one map layer as a text table of hexadecimal cell values for the layer viewer. The
 * column widths line up the header with the rows: a wide layer uses " %4d" over " %.4X" (five
 * characters each), the others " %3d" over "  %.2X" (four each), and the "%3d:" row prefix is as
 * wide as the four-space header indent.
 */
#include "editor/LayerView.h"

#include "editor/TextFormat.h"
#include "scenario/MapData.h"

#include <cstdio>

namespace tarnwick {

namespace {

bool IsWide(TMapLayer layer) {
    return layer == TMapLayer::MTXM || layer == TMapLayer::SQM || layer == TMapLayer::REGM;
}

// Any layer value not listed falls through to 0.
unsigned ValueAt(const TMapData& map, TMapLayer layer, std::uint16_t x, std::uint16_t y) {
    switch (layer) {
    case TMapLayer::MTXM:
        return map.getMTXM(x, y);
    case TMapLayer::SQM:
        return map.getSQM(x, y);
    case TMapLayer::REGM:
        return map.getREGM(x, y);
    case TMapLayer::OILM:
        return map.getOILM(x, y);
    case TMapLayer::VisMap:
        return map.getVisB(x, y);
    }
    return 0;
}

} // namespace

std::vector<std::string> LayerLines(const TMapData& map, TMapLayer layer) {
    if (!map.HasMap())
        return {"nil"};
    const bool wide = IsWide(layer);
    std::vector<std::string> lines;
    std::string header = "    ";
    for (unsigned c = 0; c < map.Width(); ++c)
        header += Format(wide ? " %4d" : " %3d", c);
    lines.push_back(header);
    lines.emplace_back();
    for (std::uint16_t y = 0; y < map.Height(); ++y) {
        std::string line = Format("%3d:", y);
        for (std::uint16_t x = 0; x < map.Width(); ++x)
            line += Format(wide ? " %.4X" : "  %.2X", ValueAt(map, layer, x, y));
        lines.push_back(line);
    }
    return lines;
}

} // namespace tarnwick
