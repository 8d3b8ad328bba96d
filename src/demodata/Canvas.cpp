/*
 * Paints shapes into a canvas of colour indices and supplies repeatable hash and tiling noise
 * helpers. Every shape goes through the bounded Paint, which clips a box to the canvas, tests each
 * pixel's centre with an inside function and writes the index the paint function returns. Index 0
 * is never written there, so it acts as empty, and OpaqueBounds measures the box of the non-zero
 * pixels. Hash, HashUnit and PeriodicNoise depend only on their arguments.
 */
#include "demodata/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::demo {

void TCanvas::FillRect(int x, int y, int w, int h, std::uint8_t index) {
    // Every cell is handed to Set; nothing is clipped here.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, index);
}

void TCanvas::FillEllipse(double cx, double cy, double rx, double ry, std::uint8_t index) {
    // Pixels are tested against the ellipse equation, normalised by the radii. The box reaches one
    // pixel past each radius so that rounding does not cut the edge off.
    Paint(
        cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1,
        [&](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        },
        [&](double, double) { return index; });
}

void TCanvas::Line(double x0, double y0, double x1, double y1, double thickness,
                   std::uint8_t index) {
    const double dx = x1 - x0, dy = y1 - y0;
    // The floor on lengthSquared avoids a division by zero: a zero-length line paints a disc of
    // the given thickness around (x0,y0).
    const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
    const double radius = thickness / 2;
    Paint(
        std::min(x0, x1) - radius - 1, std::min(y0, y1) - radius - 1, std::max(x0, x1) + radius + 1,
        std::max(y0, y1) + radius + 1,
        [&](double x, double y) {
            // t projects the pixel centre onto the segment. Clamping it to 0..1 measures pixels
            // beyond an end to that endpoint, which gives rounded caps.
            double t = ((x - x0) * dx + (y - y0) * dy) / lengthSquared;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            return ex * ex + ey * ey <= radius * radius;
        },
        [&](double, double) { return index; });
}

void TCanvas::Paint(const std::function<bool(double, double)>& inside,
                    const std::function<std::uint8_t(double, double)>& paint) {
    // The bounds cover the whole canvas, so every pixel is tested.
    Paint(0, 0, width_, height_, inside, paint);
}

void TCanvas::Paint(double x0, double y0, double x1, double y1,
                    const std::function<bool(double, double)>& inside,
                    const std::function<std::uint8_t(double, double)>& paint) {
    // The box is rounded outward and clamped to the canvas. For example, x0 = -2.3 gives left 0,
    // and x1 = 10.2 gives right 11, which is exclusive.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Each pixel is sampled at its centre.
            const double px = x + 0.5, py = y + 0.5;
            if (!inside(px, py))
                continue;
            const std::uint8_t index = paint(px, py);
            // A paint result of 0 leaves the pixel unchanged.
            if (index != 0)
                pixels_[y * width_ + x] = index;
        }
    }
}

TCanvas::TBounds TCanvas::OpaqueBounds() const {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixels_[y * width_ + x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // If no pixel is non-zero, the result is a default TBounds. Opaque pixels at x 3..5 give a
    // left of 3 and a width of 3.
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The four inputs are mixed in order with multiply and xor-shift steps, so any change to one
    // input changes the result, and equal inputs always give equal results.
    std::uint32_t h = 0x9E3779B9u;
    for (std::uint32_t v : {a, b, c, d}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

double HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The top 24 bits divided by 2^24 give a value in [0,1); the largest is (2^24 - 1) / 2^24.
    return (Hash(a, b, c, d) >> 8) / 16777216.0;
}

double PeriodicNoise(double x, double y, int cellSize, std::uint32_t seed) {
    // The lattice repeats every 32 / cellSize cells, so the noise repeats every 32 pixels when
    // cellSize divides 32; cellSize 8 gives a period of 4.
    const int period = 32 / cellSize;
    const double gx = x / cellSize, gy = y / cellSize;
    const double fx = std::floor(gx), fy = std::floor(gy);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    auto lattice = [&](int i, int j) {
        // This wraps negative indices into 0..period-1, so -1 becomes period - 1.
        const auto wi = static_cast<std::uint32_t>(((i % period) + period) % period);
        const auto wj = static_cast<std::uint32_t>(((j % period) + period) % period);
        return HashUnit(wi, wj, seed, static_cast<std::uint32_t>(cellSize));
    };
    // The smoothstep weights have zero slope at the lattice points, so neighbouring cells join
    // without creases.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = smooth(gx - fx), ty = smooth(gy - fy);
    // Bilinear blend of the four corner values: first along x in each row, then between the rows
    // along y.
    const double top = lattice(ix, iy) * (1 - tx) + lattice(ix + 1, iy) * tx;
    const double bottom = lattice(ix, iy + 1) * (1 - tx) + lattice(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

} // namespace tarnwick::demo
