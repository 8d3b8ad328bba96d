#pragma once

#include "editor/tools/MapTool.h"

#include <utility>

namespace tarnwick {

// The terrain selection tool: a left drag frames the cells to select.
class TSelectTerrainTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    void LeftDown(const TToolPointer& pointer) override;
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Up(TMouseButton button, const TToolPointer& pointer, bool wasLeft, bool wasRight) override;
    std::optional<TRect> RubberBand() const override { return band_; }
    bool ClearPreview() override;

private:
    std::pair<int, int> start_{0, 0};
    std::optional<TRect> band_; // map pixels, whole cells
};

} // namespace tarnwick
