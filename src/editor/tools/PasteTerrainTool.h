#pragma once

#include "editor/tools/MapTool.h"

#include <optional>
#include <utility>

namespace tarnwick {

// The terrain paste tool: the outline of the copied area held by the pointer at the anchor; a
// left click or drag pastes there, a right click moves the anchor on.
class TPasteTerrainTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    // The tool was chosen: the anchor at the top-left.
    void Begin() { anchor_ = TPasteAnchor::TopLeft; }
    // The outline in cells, while there is one.
    std::optional<TRect> Outline() const;

    void LeftDown(const TToolPointer& pointer) override;
    bool RightDown(const TToolPointer& pointer) override;
    bool RightClickOpensUnit() const override { return false; }
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Feedback(const TToolPointer& pointer, TToolFeedback& feedback) override;
    bool ClearPreview() override;

private:
    void PlaceOutline(const TToolPointer& pointer);

    TPasteAnchor anchor_ = TPasteAnchor::TopLeft;
    std::optional<std::pair<int, int>> outline_; // the outline's top-left cell
};

} // namespace tarnwick
