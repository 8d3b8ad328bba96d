#pragma once

#include "editor/tools/MapTool.h"

#include <optional>
#include <utility>

namespace tarnwick {

// The unit paste tool: a preview of the copied units held by the pointer at the anchor; a left
// click pastes them there, a right click moves the anchor on.
class TPasteUnitsTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    // The tool was chosen: the anchor at the top-left, no preview until the pointer moves.
    void Begin();
    // Where the preview's top-left cell lies, while there is one.
    std::optional<std::pair<int, int>> Origin() const;

    void LeftDown(const TToolPointer& pointer) override;
    bool RightDown(const TToolPointer& pointer) override;
    bool RightClickOpensUnit() const override { return false; }
    void Feedback(const TToolPointer& pointer, TToolFeedback& feedback) override;
    bool ClearPreview() override;

private:
    std::pair<int, int> SnappedOrigin(std::pair<int, int> origin) const;

    TPasteAnchor anchor_ = TPasteAnchor::TopLeft;
    std::optional<std::pair<int, int>> origin_;
};

} // namespace tarnwick
