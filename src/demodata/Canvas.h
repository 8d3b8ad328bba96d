#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tarnwick::demo {

// An 8-bit picture of palette indices, used to draw the demo tiles and sprites. Index 0 is
// transparent for sprites.
class TCanvas {
public:
    TCanvas(int width, int height) : width_(width), height_(height), pixels_(width * height, 0) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t At(int x, int y) const { return pixels_[y * width_ + x]; }
    void Set(int x, int y, std::uint8_t index) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[y * width_ + x] = index;
    }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    void FillRect(int x, int y, int w, int h, std::uint8_t index);
    void FillEllipse(double cx, double cy, double rx, double ry, std::uint8_t index);
    void Line(double x0, double y0, double x1, double y1, double thickness, std::uint8_t index);

    // Calls paint(x, y) for every pixel whose centre lies in the shape; paint returns the index
    // to set, or 0 to leave the pixel as it is.
    // Only pixels within [x0, x1) x [y0, y1) are looked at.
    void Paint(const std::function<bool(double, double)>& inside,
               const std::function<std::uint8_t(double, double)>& paint);
    void Paint(double x0, double y0, double x1, double y1,
               const std::function<bool(double, double)>& inside,
               const std::function<std::uint8_t(double, double)>& paint);

    // The smallest rectangle holding every non-zero pixel (w = 0 when the picture is empty).
    struct TBounds {
        int x = 0, y = 0, w = 0, h = 0;
    };
    TBounds OpaqueBounds() const;

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// Deterministic noise and hashing for the procedural pictures.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0);
// 0 <= result < 1.
double HashUnit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0);
// Smooth value noise in [0, 1) with period 32 pixels in x and y; cellSize divides 32.
double PeriodicNoise(double x, double y, int cellSize, std::uint32_t seed);

} // namespace tarnwick::demo
