#pragma once

// The zoom of the map view: 100 %, 50 %, 25 % or 12.5 %, a scale of 1 / 2^shift. The editing
// core works in map pixels at 100 %; the view converts its pixels with these.

#include <algorithm>

namespace tarnwick {

inline constexpr int kMaxZoomShift = 3;

inline int ClampZoom(int shift) {
    return std::clamp(shift, 0, kMaxZoomShift);
}

// A length in view pixels as map pixels, and back (rounded down).
inline int ViewToMap(int pixels, int shift) {
    return pixels * (1 << shift);
}
inline int MapToView(int pixels, int shift) {
    return pixels >> shift; // arithmetic: -1 stays left of 0
}

// The scroll offset at zoom `to` that keeps the map pixel under the pointer (`pointer` view
// pixels from the view's edge) where it is, from `offset` at zoom `from`.
inline int ZoomedOffset(int offset, int pointer, int from, int to) {
    const int mapPixel = ViewToMap(offset + pointer, from);
    return MapToView(mapPixel, to) - pointer;
}

} // namespace tarnwick
