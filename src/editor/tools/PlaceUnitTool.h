#pragma once

#include "editor/tools/MapTool.h"

#include <optional>
#include <utility>

namespace tarnwick {

// The unit tool: places its unit type at the pointer and at the images, snapped to the type's
// cell parity; a drag places again on every new cell.
class TPlaceUnitTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    int Type() const { return type_; }
    void SetType(int type) { type_ = type; }

    std::pair<int, int> CellAt(int tileX, int tileY, int mapX, int mapY) const override;
    void LeftDown(const TToolPointer& pointer) override;
    bool RightDown(const TToolPointer& pointer) override;
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Up(TMouseButton button, const TToolPointer& pointer, bool wasLeft, bool wasRight) override;
    void Feedback(const TToolPointer& pointer, TToolFeedback& feedback) override;

private:
    void ForgetStroke();
    void PlaceStep(int tileX, int tileY);
    int PlacementOwner(int player);
    void PlaceUnitAt(int type, int tileX, int tileY, int owner);
    TPudUnit* FindReplaced(int type, int tileX, int tileY, int owner);
    void FinishPlacement(int tileX, int tileY);

    int type_ = 0;
    std::optional<std::pair<int, int>> lastCell_;
    int lastType_ = -1;
};

} // namespace tarnwick
