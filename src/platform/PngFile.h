#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {

// A PNG file of a true-colour picture (0xFFRRGGBB per pixel, `stride` pixels from one row to the
// next). Pictures of at most 256 colours (the map at 100 % and above: the game's palette) are
// written with a palette, a third of the data and a much smaller file; others as RGB. Fast
// compression: a whole map's picture takes a fraction of a second.
std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height,
                                    std::size_t stride);

} // namespace tarnwick
