#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarnwick {

inline constexpr int kUnitTypes = 110;
inline constexpr int kMobileUnitTypes = 58;
inline constexpr int kStoredFacings = 5;

// The standing pictures of one unit type in the current era: the frames side by side in one
// 8-bit image (0 = transparent where the mask bit is clear) and a 1-bit mask, bit 7 leftmost.
struct TUnitGfx {
    std::uint32_t GraphicsNumber = 0;
    std::uint16_t CellWidth = 0, CellHeight = 0;
    std::array<std::uint16_t, kStoredFacings> FrameWidth{}, FrameHeight{}, FrameX{}, FrameY{};
    int FrameCount = 0;
    bool Loaded = false;
    std::vector<std::uint8_t> Image; // FrameCount * CellWidth bytes per row, CellHeight rows
    std::vector<std::uint8_t> Mask;  // (FrameCount * CellWidth + 7) / 8 bytes per row

    int ImageRowLength() const { return FrameCount * CellWidth; }
    int MaskRowLength() const { return (FrameCount * CellWidth + 7) / 8; }
    void Release();
};

// Frames stored for a type: five facings for mobile units, one picture for the rest.
inline int FrameCountOf(int type) {
    return type < kMobileUnitTypes ? kStoredFacings : 1;
}

// The stored frame a facing 0..7 shows, and whether it is drawn mirrored left to right.
inline std::pair<int, bool> FrameOfFacing(int facing) {
    facing &= 7;
    return facing <= 4 ? std::pair(facing, false) : std::pair(8 - facing, true);
}

// The graphics number of type t in an era, read from the expansion's default unit data body
// (5948 bytes): the all-eras table, else the era's; 0 means no pictures.
std::uint16_t GraphicsNumberOf(const std::uint8_t* expansionBody, std::size_t bodyLength, int type,
                               int era);

// Decodes one sprite row of w pixels into dest (room for destRoom pixels; the rest is clipped)
// and sets mask bits from bit `maskBit` on (room for maskRoom bits). Returns the bytes of row
// data used. Throws "Control byte $00 found." and the like on invalid data, and "Cannot read
// graphics from maindat.war" when the row runs past the end of its data.
std::size_t DecodeSpriteRow(int w, const std::uint8_t* row, std::size_t rowLength,
                            std::uint8_t* dest, std::size_t destRoom, std::uint8_t* mask,
                            std::size_t maskBit, std::size_t maskRoom);

// Decodes frames 0 .. n-1 of a graphics entry into the record. Frames and runs that would
// leave their cell are clipped. On failure the record holds no image or mask.
void MakeGfxBmp(const std::vector<std::uint8_t>& entry, int n, TUnitGfx& gfx);

} // namespace tarnwick
