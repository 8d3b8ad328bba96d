#pragma once

// The zoom of the map view as a shift: 0 is 100 %, 1 to 3 are 50 %, 25 % and 12.5 % (a scale of
// 1 / 2^shift), -1 and -2 are 200 % and 400 % (each map pixel a square of 2^-shift view pixels).
// The editing core works in map pixels at 100 %; the view converts its pixels with these.

#include <algorithm>
#include <string>

namespace tarnwick {

inline constexpr int kMinZoomShift = -2;
inline constexpr int kMaxZoomShift = 3;

inline int ClampZoom(int shift) {
    return std::clamp(shift, kMinZoomShift, kMaxZoomShift);
}

// A length in view pixels as map pixels, and back, rounded down (arithmetic shifts: -1 stays
// left of 0 both ways).
inline int ViewToMap(int pixels, int shift) {
    return shift >= 0 ? pixels * (1 << shift) : pixels >> -shift;
}
inline int MapToView(int pixels, int shift) {
    return shift >= 0 ? pixels >> shift : pixels * (1 << -shift);
}

// How many view pixels one map pixel covers (1 at 100 % and below).
inline int ViewPixelsPerMapPixel(int shift) {
    return shift >= 0 ? 1 : 1 << -shift;
}

// The view's scale as a factor (0.125 to 4).
inline double ZoomScale(int shift) {
    return shift >= 0 ? 1.0 / (1 << shift) : static_cast<double>(1 << -shift);
}

// "Zoom 200 %", "Zoom 12.5 %": the zoom as the status bar says it.
inline std::string ZoomText(int shift) {
    if (shift <= 0)
        return "Zoom " + std::to_string(100 << -shift) + " %";
    const int tenths = 1000 >> shift; // 500, 250, 125
    return "Zoom " + std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : std::string()) + " %";
}

// The scroll offset at zoom `to` that keeps the map pixel under the pointer (`pointer` view
// pixels from the view's edge) where it is, from `offset` at zoom `from`.
inline int ZoomedOffset(int offset, int pointer, int from, int to) {
    const int mapPixel = ViewToMap(offset + pointer, from);
    return MapToView(mapPixel, to) - pointer;
}

} // namespace tarnwick
