// The packed stream of the game archives: decoding edge cases, agreement with a plain ring
// decoder on arbitrary streams, and round trips through the packer.

#include "gamedata/WarArchive.h"
#include "gamedata/WarWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;

// `hint`: the packed size the archive's table suggests (0: unknown); a wrong one must not
// change the result.
TBytes Decode(const TBytes& stream, std::size_t size, std::uint64_t hint = 0) {
    TMemoryReadFile file(stream);
    TBytes out(size, 0xEE);
    DecompressEntry(file, 0, out.data(), size, hint);
    return out;
}

// The decoder exactly as the format describes it: a zeroed ring, absolute positions, one byte
// at a time. Input past the end reads as zero.
TBytes ReferenceDecode(const TBytes& in, std::size_t size) {
    std::array<std::uint8_t, 4096> ring{};
    std::size_t w = 0, ip = 0, remaining = size;
    unsigned control = 0;
    auto next = [&]() -> std::uint8_t { return ip < in.size() ? in[ip++] : 0; };
    TBytes out;
    while (remaining > 0) {
        control >>= 1;
        if (!(control & 0x100))
            control = next() | 0xFF00u;
        if (control & 1) {
            const std::uint8_t b = next();
            ring[w] = b;
            out.push_back(b);
            w = (w + 1) % 4096;
            --remaining;
            continue;
        }
        const std::uint8_t lo = next(), hi = next();
        const std::size_t p = lo | ((hi & 0x0Fu) << 8), n = (hi >> 4) + 3u;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t b = ring[(p + k) % 4096];
            ring[w] = b;
            out.push_back(b);
            w = (w + 1) % 4096;
            if (--remaining == 0)
                break;
        }
    }
    return out;
}

// A copy item: count 3..18 from ring position p.
std::array<std::uint8_t, 2> Copy(unsigned p, unsigned n) {
    return {static_cast<std::uint8_t>(p & 0xFF),
            static_cast<std::uint8_t>(((n - 3) << 4) | (p >> 8))};
}

TEST(DecompressTest, CopyThatOutrunsTheSizeStopsAtTheSize) {
    // "AB" then a copy of 18 from position 0 for a 7-byte entry.
    const auto c = Copy(0, 18);
    const TBytes stream = {0b011, 'A', 'B', c[0], c[1]};
    EXPECT_EQ(Decode(stream, 7), (TBytes{'A', 'B', 'A', 'B', 'A', 'B', 'A'}));
}

TEST(DecompressTest, SourceAheadOfTheWritePositionReadsZeros) {
    const auto c = Copy(100, 4);
    const TBytes stream = {0b01, 'X', c[0], c[1]};
    EXPECT_EQ(Decode(stream, 5), (TBytes{'X', 0, 0, 0, 0}));
}

TEST(DecompressTest, CopyFromTheLastByteRepeatsIt) {
    const auto c = Copy(2, 10); // w - 1 after three literals
    const TBytes stream = {0b0111, 'a', 'b', 'c', c[0], c[1]};
    EXPECT_EQ(Decode(stream, 13),
              (TBytes{'a', 'b', 'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c', 'c'}));
}

TEST(DecompressTest, EightItemsNeedNoFurtherControlByte) {
    const TBytes stream = {0xFF, '1', '2', '3', '4', '5', '6', '7', '8'};
    EXPECT_EQ(Decode(stream, 8), (TBytes{'1', '2', '3', '4', '5', '6', '7', '8'}));
    // A ninth item takes the next control byte.
    const TBytes longer = {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'};
    EXPECT_EQ(Decode(longer, 9).back(), '9');
}

TEST(DecompressTest, SizeZeroWritesNothing) {
    TMemoryReadFile file(TBytes{});
    std::uint8_t sentinel = 0x5A;
    DecompressEntry(file, 0, &sentinel, 0);
    EXPECT_EQ(sentinel, 0x5A);
}

TEST(DecompressTest, PositionEqualToTheWritePositionReadsTheByteOfOneRingAgo) {
    // 4096 literal bytes fill the ring once; a copy from position 0 (= w) then repeats them.
    TBytes stream, expected;
    for (int i = 0; i < 4096; ++i) {
        if (i % 8 == 0)
            stream.push_back(0xFF);
        stream.push_back(static_cast<std::uint8_t>(i * 7));
        expected.push_back(static_cast<std::uint8_t>(i * 7));
    }
    const auto c = Copy(0, 18);
    stream.push_back(0x00);
    stream.push_back(c[0]);
    stream.push_back(c[1]);
    for (int k = 0; k < 18; ++k)
        expected.push_back(expected[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Decode(stream, expected.size()), expected);
}

TEST(DecompressTest, StreamStartingInsideAFileIsReadFromThere) {
    TBytes file = {9, 9, 9, 0x03, 'h', 'i'};
    TMemoryReadFile source(file);
    TBytes out(2);
    DecompressEntry(source, 3, out.data(), 2);
    EXPECT_EQ(out, (TBytes{'h', 'i'}));
}

TEST(DecompressTest, AgreesWithThePlainRingDecoderOnArbitraryStreams) {
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        const std::size_t size = random() % (round < 250 ? 3000 : 20000);
        // Streams biased toward copies, so that runs, wraps and zero reads all occur; some are
        // too short for the size and run into the end of the file.
        TBytes stream(random() % (size + 16));
        for (auto& b : stream)
            b = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 4 : random());
        const TBytes expected = ReferenceDecode(stream, size);
        ASSERT_EQ(Decode(stream, size), expected) << "round " << round;
        for (std::uint64_t hint : {std::uint64_t{1}, std::uint64_t{stream.size() / 2},
                                   std::uint64_t{stream.size()}, std::uint64_t{1} << 20})
            ASSERT_EQ(Decode(stream, size, hint), expected)
                << "round " << round << " hint " << hint;
    }
}

TEST(DecompressTest, PackedDataUnpacksToTheSameBytes) {
    std::mt19937 random(99);
    for (std::size_t size : {0, 1, 2, 3, 17, 18, 19, 100, 4095, 4096, 4097, 8197, 65536, 200000}) {
        TBytes noise(size), runs(size);
        for (std::size_t i = 0; i < size; ++i) {
            noise[i] = static_cast<std::uint8_t>(random());
            runs[i] = static_cast<std::uint8_t>((i / 37) % 5 == 0 ? random() % 3 : (i / 11) % 7);
        }
        for (const TBytes& data : {noise, runs}) {
            const TBytes packed = CompressEntry(data);
            ASSERT_EQ(Decode(packed, size), data) << "size " << size;
        }
        if (size >= 4096) {
            EXPECT_LT(CompressEntry(runs).size(), size / 3) << "repetitive data packs well";
        }
    }
}

TEST(DecompressTest, PackerUsesTheZeroRingAtTheStart) {
    const TBytes zeros(18, 0);
    EXPECT_EQ(CompressEntry(zeros).size(), 3u); // one control byte and one copy item
    EXPECT_EQ(Decode(CompressEntry(zeros), 18), zeros);
}

// Copies from three bytes back, far from both ends of the output: the fast path's short
// distances must index inside the output.
TEST(DecompressTest, ShortDistanceCopiesFarFromTheEnds) {
    TBytes stream{0x07, 'a', 'b', 'c'};
    std::size_t written = 3;
    for (int group = 0; group < 40; ++group) {
        if (group > 0)
            stream.push_back(0x00); // eight copies
        for (int item = group == 0 ? 3 : 0; item < 8; ++item) {
            const std::size_t p = (written - 3) % 4096;
            stream.push_back(static_cast<std::uint8_t>(p & 0xFF));
            stream.push_back(static_cast<std::uint8_t>(0xF0 | (p >> 8)));
            written += 18;
        }
    }
    const TBytes out = Decode(stream, written);
    EXPECT_EQ(out, ReferenceDecode(stream, written));
    for (std::size_t i = 0; i < written; ++i)
        ASSERT_EQ(out[i], "abc"[i % 3]) << i;
}

} // namespace
} // namespace tarnwick
