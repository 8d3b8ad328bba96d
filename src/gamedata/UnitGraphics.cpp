/*
 * Decodes a unit type's standing frames from a graphics entry into one 8-bit image strip and a
 * 1-bit mask, and looks up which graphics number a type uses in an era. MakeGfxBmp reads the cell
 * size, sizes the strip for the clamped frame count, and then reads each frame's 8-byte header.
 * DecodeFrame follows each row's offset and hands the row to DecodeSpriteRow, which expands the
 * run codes and marks opaque pixels through SetMaskBits. Any error thrown while building leaves
 * the record released, with Loaded false.
 */
#include "gamedata/UnitGraphics.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarnwick {

namespace {

// Body offsets of the graphics tables (127 entries each).
constexpr std::size_t kGraphicsAllEras = 220;
constexpr std::array<std::size_t, 4> kGraphicsOfEra = {474, 728, 982, 5694};
constexpr std::uint16_t kSeeEraTable = 0xFFFF;

constexpr const char* kDamagedGraphics = "Cannot read graphics from maindat.war";
constexpr int kMaxCellSize = 256;

// A type's entry is the 2 bytes at table + 2 * type, so type 3 of the all-eras table is at offset
// 226. A table that runs past the body reads as 0.
std::uint16_t TableEntry(const std::uint8_t* body, std::size_t length, std::size_t table,
                         int type) {
    const std::size_t at = table + 2 * static_cast<std::size_t>(type);
    return at + 2 <= length ? GetU16(body + at) : 0;
}

// Sets `count` bits from bit `first` on (most significant bit first): the partial bytes bit by
// bit, the whole bytes between them at once.
void SetMaskBits(std::uint8_t* mask, std::size_t first, std::size_t count) {
    std::size_t k = first;
    const std::size_t end = first + count;
    for (; k < end && (k & 7) != 0; ++k)
        mask[k / 8] |= static_cast<std::uint8_t>(0x80u >> (k & 7));
    // Once the bit-by-bit loop has reached a byte boundary, whole bytes are filled at once. With
    // first 5 and count 20, bits 5 to 7 are set one at a time, bytes 1 and 2 are filled (bits 8 to
    // 23), and bit 24 is set alone.
    if (end - k >= 8) {
        std::memset(mask + k / 8, 0xFF, (end - k) / 8);
        k += (end - k) / 8 * 8;
    }
    for (; k < end; ++k)
        mask[k / 8] |= static_cast<std::uint8_t>(0x80u >> (k & 7));
}

struct TFrameHeader {
    int x, y, w, h;
    std::size_t data;
};

TFrameHeader FrameHeaderOf(const std::vector<std::uint8_t>& entry, int i) {
    // Headers start at byte 6, 8 bytes each: one byte each for x, y, w and h, then a 32-bit data
    // offset. Frame 2's header is bytes 22 to 29.
    const std::size_t at = 6 + 8 * static_cast<std::size_t>(i);
    if (at + 8 > entry.size())
        throw ETarnwickError(kDamagedGraphics);
    return {entry[at], entry[at + 1], entry[at + 2], entry[at + 3], GetU32(&entry[at + 4])};
}

void DecodeFrame(const std::vector<std::uint8_t>& entry, const TFrameHeader& frame, int i,
                 TUnitGfx& gfx) {
    const std::size_t imageRow = static_cast<std::size_t>(gfx.ImageRowLength());
    const std::size_t maskRow = static_cast<std::size_t>(gfx.MaskRowLength());
    // Frame i starts at column CellWidth * i of every strip row, and that column is also its first
    // mask bit. With 72-pixel cells, frame 2 starts at column 144.
    const std::size_t cellStart =
        static_cast<std::size_t>(gfx.CellWidth) * static_cast<std::size_t>(i);
    // Rows below the cell are clipped, as are pixels right of it.
    const int rows = std::min<int>(frame.h, gfx.CellHeight);
    for (int j = 0; j < rows; ++j) {
        const std::size_t offsetAt = frame.data + 2 * static_cast<std::size_t>(j);
        if (offsetAt + 2 > entry.size())
            throw ETarnwickError(kDamagedGraphics);
        // Row offsets count from frame.data. An offset reaching exactly the end passes this check,
        // and DecodeSpriteRow then throws on its first read if the frame has any width.
        const std::size_t rowAt = frame.data + GetU16(&entry[offsetAt]);
        if (rowAt > entry.size())
            throw ETarnwickError(kDamagedGraphics);
        std::uint8_t* dest = &gfx.Image[static_cast<std::size_t>(j) * imageRow + cellStart];
        std::uint8_t* mask = &gfx.Mask[static_cast<std::size_t>(j) * maskRow];
        // Both the pixel room and the mask room are one cell width, so runs past the cell's right
        // edge are clipped.
        DecodeSpriteRow(frame.w, &entry[0] + rowAt, entry.size() - rowAt, dest, gfx.CellWidth, mask,
                        cellStart, gfx.CellWidth);
    }
}

} // namespace

void TUnitGfx::Release() {
    Loaded = false;
    Image.clear();
    Image.shrink_to_fit();
    Mask.clear();
    Mask.shrink_to_fit();
}

// Eras run from 0 to 3. Any out-of-range type or era gives 0, meaning no pictures.
std::uint16_t GraphicsNumberOf(const std::uint8_t* body, std::size_t length, int type, int era) {
    if (type < 0 || type >= kUnitTypes || era < 0 || era > 3)
        return 0;
    std::uint16_t g = TableEntry(body, length, kGraphicsAllEras, type);
    // An all-eras entry of 0 or 0xFFFF defers to the era's table. 0xFFFF found there also means no
    // pictures.
    if (g == 0 || g == kSeeEraTable)
        g = TableEntry(body, length, kGraphicsOfEra[static_cast<std::size_t>(era)], type);
    if (g == kSeeEraTable)
        g = 0;
    // The top bit is dropped, so 0x8123 gives 0x0123.
    return g & 0x7FFF;
}

std::size_t DecodeSpriteRow(int w, const std::uint8_t* row, std::size_t rowLength,
                            std::uint8_t* dest, std::size_t destRoom, std::uint8_t* mask,
                            std::size_t maskBit, std::size_t maskRoom) {
    std::size_t used = 0;
    std::size_t done = 0;
    auto next = [&]() -> std::uint8_t {
        if (used >= rowLength)
            throw ETarnwickError(kDamagedGraphics);
        return row[used++];
    };
    while (done < static_cast<std::size_t>(w)) {
        const std::uint8_t c = next();
        // These three codes would be runs of length zero. They are rejected by value, for example
        // "Control byte $40 found.".
        if (c == 0x00 || c == 0x40 || c == 0x80) {
            static const char* const kHex = "0123456789ABCDEF";
            throw ETarnwickError(std::string("Control byte $") + kHex[c >> 4] + kHex[c & 15] +
                                 " found.");
        }
        std::size_t n;
        // Codes 0x81 to 0xFF skip c - 0x80 transparent pixels without reading data, so 0x85 skips
        // 5 pixels and leaves their mask bits clear.
        if (c >= 0x81) {
            n = c - 0x80u; // transparent: nothing to write
        } else {
            // Pixels beyond the cell are read but not written.
            const bool fill = c >= 0x41;
            n = fill ? c - 0x40u : c;
            // Only the part inside the room is written: with done 70, a room of 72 and a run of 5,
            // 2 pixels are written.
            const std::size_t written = done < destRoom ? std::min(n, destRoom - done) : 0;
            if (fill) {
                const std::uint8_t index = next();
                if (written > 0)
                    std::memset(dest + done, index, written);
            } else {
                if (rowLength - used < n)
                    throw ETarnwickError(kDamagedGraphics);
                if (written > 0)
                    std::memcpy(dest + done, row + used, written);
                // Literal bytes are consumed in full even when clipped, so the next code is read
                // from the right place.
                used += n;
            }
            const std::size_t visible = done < maskRoom ? std::min(n, maskRoom - done) : 0;
            SetMaskBits(mask, maskBit + done, visible);
        }
        // The last run may carry done past w, and the loop then ends.
        done += n;
    }
    return used;
}

void MakeGfxBmp(const std::vector<std::uint8_t>& entry, int n, TUnitGfx& gfx) {
    gfx.Release();
    try {
        if (entry.size() < 6)
            throw ETarnwickError(kDamagedGraphics);
        // The cell size is read from bytes 2 to 5, and each is refused if it is 0 or above 256.
        gfx.CellWidth = GetU16(&entry[2]);
        gfx.CellHeight = GetU16(&entry[4]);
        // No unit picture needs more, and one damaged header must not cost gigabytes.
        if (gfx.CellWidth == 0 || gfx.CellHeight == 0 || gfx.CellWidth > kMaxCellSize ||
            gfx.CellHeight > kMaxCellSize)
            throw ETarnwickError(kDamagedGraphics);
        // n is clamped to 0..5: a negative n gives an empty strip, and anything above 5 gives five
        // frames.
        gfx.FrameCount = std::clamp(n, 0, kStoredFacings);
        try {
            // Both buffers start at 0, so pixels no run writes stay transparent. Five frames of 72
            // x 64 give image rows of 360 bytes and mask rows of 45 bytes.
            gfx.Image.assign(static_cast<std::size_t>(gfx.ImageRowLength()) * gfx.CellHeight, 0);
            gfx.Mask.assign(static_cast<std::size_t>(gfx.MaskRowLength()) * gfx.CellHeight, 0);
        } catch (const std::bad_alloc&) {
            throw ETarnwickError(kOutOfMemory);
        }
        for (int i = 0; i < gfx.FrameCount; ++i) {
            const TFrameHeader frame = FrameHeaderOf(entry, i);
            const auto fi = static_cast<std::size_t>(i);
            gfx.FrameWidth[fi] = static_cast<std::uint16_t>(frame.w);
            gfx.FrameHeight[fi] = static_cast<std::uint16_t>(frame.h);
            gfx.FrameX[fi] = static_cast<std::uint16_t>(frame.x);
            gfx.FrameY[fi] = static_cast<std::uint16_t>(frame.y);
            DecodeFrame(entry, frame, i, gfx);
        }
        // Loaded is set only after every frame has decoded. GraphicsNumber is not set here.
        gfx.Loaded = true;
    } catch (...) {
        gfx.Release();
        throw;
    }
}

} // namespace tarnwick
