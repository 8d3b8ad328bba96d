#pragma once

#include "editor/tools/MapTool.h"
#include "terrain/BrushStroke.h"

#include <array>
#include <cstdint>

namespace tarnwick {

// The map brush: a stroke of the chosen terrain (or the custom brush's picked tile) at the
// pointer and at its images.
class TTerrainBrushTool : public TMapTool {
public:
    using TMapTool::TMapTool;

    TBrushSettings& Brush() { return brush_; }
    const TBrushSettings& Brush() const { return brush_; }
    // Whether Filler and Random make sense for the current brush value.
    bool FillerAvailable() const;
    // The filler variant the brush remembers (Fill uses it too).
    std::uint8_t FillerVariant() const { return strokes_[0].FillerVariant(); }

    void LeftDown(const TToolPointer& pointer) override;
    void Move(const TToolPointer& pointer, bool dragging) override;
    void Up(TMouseButton button, const TToolPointer& pointer, bool wasLeft, bool wasRight) override;
    void Feedback(const TToolPointer& pointer, TToolFeedback& feedback) override;
    // A stroke ends when the button is released, the tool is left or the document replaced.
    void Reset() override;

private:
    void PaintStep(int tileX, int tileY);
    void EndStrokes();

    TBrushSettings brush_;
    std::array<TBrushStroke, 4> strokes_; // the pointer's and its images'
};

// The cells a brush of `size` paints around a cell, on the map, in map pixels.
TRect BrushFootprint(int width, int height, int tileX, int tileY, int size);

} // namespace tarnwick
