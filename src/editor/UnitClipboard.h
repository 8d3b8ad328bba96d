#pragma once

// The unit clipboard: copying the selection, cutting it, turning what was copied, and pasting
// it at an origin with the start-location and 600-unit rules. Where the paste goes (the anchor
// and the preview) is the paste tool's business.

#include "editor/ClipboardTransform.h"
#include "scenario/PudUnit.h"

#include <vector>

namespace tarnwick {

class TMapEditor;

class TUnitClipboard {
public:
    explicit TUnitClipboard(TMapEditor& editor) : editor_(editor) {}

    // Units relative to (0, 0) and their extent in tiles.
    std::vector<TPudUnit> Units;
    int MaxX = 0, MaxY = 0;
    bool Empty() const { return Units.empty(); }

    void Copy();
    void Cut();
    void Transform(TClipboardTransform transform);
    // Pastes with the clipboard's (0, 0) at (originX, originY), after the questions; the pasted
    // units end up the only ones selected.
    void Paste(int originX, int originY);

private:
    // A unit a paste places, at its cell (which may lie off the map).
    struct TPiece {
        TPudUnit Unit;
        int X = 0, Y = 0;
    };
    // Each clipboard unit at the origin and, under the symmetry, its images: a start location's
    // image is the image player's, of that player's race.
    std::vector<TPiece> PastedPieces(int originX, int originY) const;

    TMapEditor& editor_;
};

} // namespace tarnwick
