#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick {

using TColorTable = std::array<std::uint32_t, 256>;

// An off-screen 8-bit image: one palette index per pixel, rows from top to bottom, each row
// padded to a multiple of 4 bytes, with the 256 colours (0x00RRGGBB) it is shown in. The Qt
// layer turns it into a QImage for drawing.
class TMyBitmap {
public:
    // `rows` holds height rows of `width` bytes each, or is null for a blank (index 0) image.
    // Throws ETarnwickError("GetMem") when the pixels cannot be allocated.
    TMyBitmap(int width, int height, const std::uint8_t* rows, const TColorTable& colors);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowLength() const { return rowLength_; }
    std::uint8_t* Pixels() { return pixels_.data(); }
    const std::uint8_t* Pixels() const { return pixels_.data(); }
    std::uint8_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * rowLength_ + x];
    }
    const TColorTable& Colors() const { return colors_; }

private:
    int width_, height_, rowLength_;
    std::vector<std::uint8_t> pixels_;
    TColorTable colors_;
};

} // namespace tarnwick
