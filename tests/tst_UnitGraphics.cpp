// Unit pictures: which entry a type takes in an era, the run-length rows, the mask bits and the
// clipping of frames that do not fit their cell.

#include "gamedata/UnitGraphics.h"
#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;

TEST(GraphicsNumberTest, AllErasEntryOrTheEraTable) {
    TBytes body(5948, 0);
    auto put = [&](std::size_t table, int t, std::uint16_t v) {
        PutU16(&body[table + 2 * static_cast<std::size_t>(t)], v);
    };
    put(220, 1, 1100); // the same in every era
    put(220, 2, 0);    // per era
    put(474, 2, 1200);
    put(728, 2, 1201);
    put(982, 2, 1202);
    put(5694, 2, 1203);
    put(220, 3, 0xFFFF);        // per era, the other way of saying it
    put(474, 3, 0xFFFF);        // and no picture in Forest
    put(728, 3, 1300 | 0x8000); // bit 15 is dropped
    put(220, 4, 1400 | 0x8000);
    for (int era = 0; era < 4; ++era) {
        EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 1, era), 1100);
        EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 2, era), 1200 + era);
        EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 4, era), 1400);
    }
    EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 3, 0), 0);
    EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 3, 1), 1300);
    EXPECT_EQ(GraphicsNumberOf(body.data(), body.size(), 110, 0), 0);
    EXPECT_EQ(GraphicsNumberOf(body.data(), 5694, 2, 3), 0) << "no swamp table in the base form";
}

TEST(SpriteRowTest, LiteralFillAndSkipRunsWithTheirMaskBits) {
    const TBytes row = {0x02, 7, 8, 0x83, 0x43, 9};
    std::array<std::uint8_t, 16> dest{};
    std::array<std::uint8_t, 4> mask{};
    EXPECT_EQ(
        DecodeSpriteRow(8, row.data(), row.size(), dest.data(), dest.size(), mask.data(), 13, 100),
        row.size());
    EXPECT_EQ((std::vector<std::uint8_t>(dest.begin(), dest.begin() + 8)),
              (std::vector<std::uint8_t>{7, 8, 0, 0, 0, 9, 9, 9}));
    // Bits 13, 14 and 18..20: from the middle of byte 1 into byte 2.
    EXPECT_EQ(mask[1], 0b00000110);
    EXPECT_EQ(mask[2], 0b00111000);
    EXPECT_EQ(mask[0], 0);
}

TEST(SpriteRowTest, LongRunsSetExactlyTheirMaskBits) {
    // A fill of 11 from bit 13 (into the middle of a byte, then a whole byte), and a fill of
    // 12 from bit 32 (a whole byte, then half of the next).
    struct TCase {
        int width;
        std::size_t first;
        TBytes row;
        std::array<std::uint8_t, 6> mask;
    };
    const TCase cases[] = {
        {11, 13, {0x4B, 5}, {0, 0b00000111, 0xFF, 0, 0, 0}},
        {12, 32, {0x4C, 5}, {0, 0, 0, 0, 0xFF, 0b11110000}},
        {1, 13, {0x41, 6}, {0, 0b00000100, 0, 0, 0, 0}}, // a fill of one
    };
    for (const TCase& c : cases) {
        std::array<std::uint8_t, 16> dest{};
        std::array<std::uint8_t, 6> mask{};
        EXPECT_EQ(DecodeSpriteRow(c.width, c.row.data(), c.row.size(), dest.data(), dest.size(),
                                  mask.data(), c.first, 100),
                  c.row.size())
            << c.first;
        EXPECT_EQ(mask, c.mask) << "from bit " << c.first;
        EXPECT_EQ(dest[0], c.row[1]);
    }
}

TEST(SpriteRowTest, SkipLeavesPixelsAndMaskUntouched) {
    const TBytes row = {0x85};
    std::array<std::uint8_t, 5> dest;
    dest.fill(0x33);
    std::array<std::uint8_t, 1> mask{};
    DecodeSpriteRow(5, row.data(), row.size(), dest.data(), dest.size(), mask.data(), 0, 8);
    EXPECT_TRUE(std::all_of(dest.begin(), dest.end(), [](std::uint8_t b) { return b == 0x33; }));
    EXPECT_EQ(mask[0], 0);
}

TEST(SpriteRowTest, InvalidControlBytesAndShortData) {
    std::array<std::uint8_t, 8> dest{}, mask{};
    for (std::uint8_t c : {0x00, 0x40, 0x80}) {
        const TBytes row = {c};
        try {
            DecodeSpriteRow(4, row.data(), row.size(), dest.data(), dest.size(), mask.data(), 0,
                            64);
            FAIL();
        } catch (const ETarnwickError& error) {
            const char* expected =
                c == 0 ? "Control byte $00 found."
                       : (c == 0x40 ? "Control byte $40 found." : "Control byte $80 found.");
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
    const TBytes shortRow = {0x05, 1, 2};
    EXPECT_THROW(DecodeSpriteRow(5, shortRow.data(), shortRow.size(), dest.data(), dest.size(),
                                 mask.data(), 0, 64),
                 ETarnwickError);
}

TEST(SpriteRowTest, RunsPastTheRowOrTheCellAreClipped) {
    // A 6-pixel fill for a 4-pixel row: the row covers the whole run, but only 5 pixels fit.
    const TBytes row = {0x46, 4};
    std::array<std::uint8_t, 8> dest{};
    std::array<std::uint8_t, 2> mask{};
    DecodeSpriteRow(4, row.data(), row.size(), dest.data(), 5, mask.data(), 0, 5);
    EXPECT_EQ((std::vector<std::uint8_t>(dest.begin(), dest.end())),
              (std::vector<std::uint8_t>{4, 4, 4, 4, 4, 0, 0, 0}));
    EXPECT_EQ(mask[0], 0b11111000);
    EXPECT_EQ(mask[1], 0);
}

// An entry with cell W x H and the given frames (x, y, w, h, rows of control bytes).
struct TFrame {
    int x, y, w, h;
    std::vector<TBytes> rows;
};
TBytes MakeEntry(int cellWidth, int cellHeight, const std::vector<TFrame>& frames) {
    TBytes out;
    AppendU16(out, static_cast<std::uint16_t>(frames.size()));
    AppendU16(out, static_cast<std::uint16_t>(cellWidth));
    AppendU16(out, static_cast<std::uint16_t>(cellHeight));
    const std::size_t headers = out.size();
    out.resize(headers + 8 * frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TFrame& f = frames[i];
        std::uint8_t* h = &out[headers + 8 * i];
        h[0] = static_cast<std::uint8_t>(f.x);
        h[1] = static_cast<std::uint8_t>(f.y);
        h[2] = static_cast<std::uint8_t>(f.w);
        h[3] = static_cast<std::uint8_t>(f.h);
        const std::size_t start = out.size();
        PutU32(&out[headers + 8 * i + 4], static_cast<std::uint32_t>(start));
        out.resize(start + 2 * f.rows.size());
        for (std::size_t j = 0; j < f.rows.size(); ++j) {
            PutU16(&out[start + 2 * j], static_cast<std::uint16_t>(out.size() - start));
            out.insert(out.end(), f.rows[j].begin(), f.rows[j].end());
        }
    }
    return out;
}

TEST(MakeGfxBmpTest, FramesSideBySideWithMasksStartingMidByte) {
    // Cell width 5: frame 1 starts at column 5, in the middle of the first mask byte.
    std::vector<TFrame> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(
            {i,
             2 * i,
             2,
             1,
             {{0x02, static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(20 + i)}}});
    frames[3] = {1, 1, 0, 0, {}}; // height 0: nothing decoded
    TUnitGfx gfx;
    MakeGfxBmp(MakeEntry(5, 3, frames), 5, gfx);
    ASSERT_TRUE(gfx.Loaded);
    EXPECT_EQ(gfx.ImageRowLength(), 25);
    EXPECT_EQ(gfx.MaskRowLength(), 4);
    EXPECT_EQ(gfx.Image[5], 11);
    EXPECT_EQ(gfx.Image[6], 21);
    EXPECT_EQ(gfx.Image[15], 0);
    EXPECT_EQ(gfx.Mask[0], 0b11000110); // columns 0, 1 and 5, 6
    EXPECT_EQ(gfx.FrameY[4], 8);
    EXPECT_EQ(gfx.FrameWidth[3], 0);
}

TEST(MakeGfxBmpTest, FramesLargerThanTheirCellAreClipped) {
    // A 200 x 40 frame in a 4 x 2 cell: only the cell is written.
    std::vector<TBytes> rows(40, TBytes{0x7F, 9, 0x7F, 9, 0x7F, 9, 0x4B, 9});
    TUnitGfx gfx;
    MakeGfxBmp(MakeEntry(4, 2, {{0, 0, 200, 40, rows}}), 1, gfx);
    ASSERT_TRUE(gfx.Loaded);
    EXPECT_EQ(gfx.Image, TBytes(8, 9));
    EXPECT_EQ(gfx.Mask, (TBytes{0xF0, 0xF0}));
}

TEST(MakeGfxBmpTest, DamagedEntriesLeaveNoPicture) {
    TUnitGfx gfx;
    const TBytes good = MakeEntry(4, 1, {{0, 0, 2, 1, {{0x02, 1, 2}}}});
    MakeGfxBmp(good, 1, gfx);
    EXPECT_TRUE(gfx.Loaded);
    TBytes cut(good.begin(), good.end() - 1);
    EXPECT_THROW(MakeGfxBmp(cut, 1, gfx), ETarnwickError);
    EXPECT_FALSE(gfx.Loaded);
    EXPECT_TRUE(gfx.Image.empty());
    EXPECT_THROW(MakeGfxBmp(good, 5, gfx), ETarnwickError) << "frame headers missing";
    EXPECT_THROW(MakeGfxBmp(TBytes{1, 0, 4}, 1, gfx), ETarnwickError);
    // Cell sizes no unit picture needs are refused before anything is allocated.
    for (const auto& [w, h] : {std::pair(65535, 65535), std::pair(0, 4), std::pair(4, 0),
                               std::pair(257, 8), std::pair(8, 257)}) {
        TBytes header = MakeEntry(4, 1, {{0, 0, 2, 1, {{0x02, 1, 2}}}});
        PutU16(&header[2], static_cast<std::uint16_t>(w));
        PutU16(&header[4], static_cast<std::uint16_t>(h));
        EXPECT_THROW(MakeGfxBmp(header, 1, gfx), ETarnwickError) << w << " x " << h;
        EXPECT_TRUE(gfx.Image.empty());
    }
    TBytes largest = MakeEntry(256, 256, {{0, 0, 2, 1, {{0x02, 1, 2}}}});
    MakeGfxBmp(largest, 1, gfx);
    EXPECT_TRUE(gfx.Loaded) << "256 x 256 is still a picture";
}

TEST(MakeGfxBmpTest, FrameHeadersMayEndTheEntry) {
    // One frame of height 0: its header is the last eight bytes, and there are no rows.
    TUnitGfx gfx;
    const TBytes entry = MakeEntry(4, 4, {{0, 0, 0, 0, {}}});
    MakeGfxBmp(TBytes(entry.begin(), entry.begin() + 14), 1, gfx);
    EXPECT_TRUE(gfx.Loaded);
    EXPECT_THROW(MakeGfxBmp(TBytes(entry.begin(), entry.begin() + 13), 1, gfx), ETarnwickError);
}

TEST(FacingTest, FacingsFiveToSevenMirrorThreeToOne) {
    EXPECT_EQ(FrameOfFacing(0), std::make_pair(0, false));
    EXPECT_EQ(FrameOfFacing(4), std::make_pair(4, false));
    EXPECT_EQ(FrameOfFacing(5), std::make_pair(3, true));
    EXPECT_EQ(FrameOfFacing(6), std::make_pair(2, true));
    EXPECT_EQ(FrameOfFacing(7), std::make_pair(1, true));
    EXPECT_EQ(FrameCountOf(57), 5);
    EXPECT_EQ(FrameCountOf(58), 1);
}

} // namespace
} // namespace tarnwick
