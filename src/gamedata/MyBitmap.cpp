/*
 * Builds the bitmap's padded pixel store. A negative width counts as 0 and the height's sign is
 * dropped. Each source row of `width` bytes is copied into its padded row, and the padding stays
 * at index 0.
 */
#include "gamedata/MyBitmap.h"

#include "platform/Errors.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tarnwick {

TMyBitmap::TMyBitmap(int width, int height, const std::uint8_t* rows, const TColorTable& colors)
    : width_(std::max(0, width)), height_(std::abs(height)),
      rowLength_((std::max(0, width) + 3) & ~3), colors_(colors) {
    try {
        pixels_.assign(static_cast<std::size_t>(rowLength_) * static_cast<std::size_t>(height_), 0);
    } catch (const std::bad_alloc&) {
        throw ETarnwickError("GetMem");
    }
    if (rows == nullptr)
        return;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<std::size_t>(y) * rowLength_],
                    rows + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_));
}

} // namespace tarnwick
