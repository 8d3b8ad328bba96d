#pragma once

#include "editor/tools/MapTool.h"

namespace tarnwick {

// The select tool: a left drag selects the units whose pictures the band meets (Shift toggles,
// Ctrl opens the list of several). A right click opens the unit there, as with most tools.
class TSelectUnitsTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    void LeftDown(const TToolPointer& pointer) override;
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Up(TMouseButton button, const TToolPointer& pointer, bool wasLeft, bool wasRight) override;
    std::optional<TRect> RubberBand() const override { return band_; }
    bool ClearPreview() override;

private:
    void FinishSelection(const TToolPointer& pointer);

    std::optional<TRect> band_;
};

} // namespace tarnwick
