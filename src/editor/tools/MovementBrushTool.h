#pragma once

#include "editor/tools/MapTool.h"

#include <cstdint>

namespace tarnwick {

// The movement brush: sets one cell's whole movement value (and its images'); a right click
// picks a cell's value up. Until a value is picked or set, the first cell under the pointer
// gives it.
class TMovementBrushTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    std::uint16_t Value() const { return value_; }
    void SetValue(std::uint16_t value) {
        value_ = value;
        picked_ = true;
    }

    void LeftDown(const TToolPointer& pointer) override;
    bool RightDown(const TToolPointer& pointer) override;
    bool RightClickOpensUnit() const override { return false; }
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Feedback(const TToolPointer& pointer, TToolFeedback& feedback) override;

private:
    void PickUp(int tileX, int tileY);
    void PaintStep(int tileX, int tileY);

    std::uint16_t value_ = 0;
    bool picked_ = false;
};

} // namespace tarnwick
