/*
 * Turns 32-bit pixels into the bytes of a PNG file. FindPalette first tries to map the picture
 * onto at most 256 colours, and EncodePng then writes the signature, IHDR, PLTE for paletted
 * pictures, one IDAT chunk and IEND. ImageData builds the IDAT content: it cuts the rows into
 * bands, deflates each band on its own thread, and joins the results into one zlib stream with a
 * combined Adler-32. Rows are filtered on demand by a row maker (IndexedData or RgbData), so the
 * whole filtered image is never held at once. The top byte of each pixel is ignored.
 */
#include "platform/PngFile.h"

#include "platform/Errors.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tarnwick {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The zlib levels run from 0 to 9.
constexpr int kCompression = 3; // fast, and close to the default's size for these pictures
// These are the PNG filter-type bytes that begin each stored row.
constexpr std::uint8_t kFilterNone = 0, kFilterSub = 1;

// Writes the value big-endian, as PNG requires: 0x01020304 gives 01 02 03 04.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t length) {
    PutU32(out, static_cast<std::uint32_t>(length));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    // The CRC covers the chunk type and data but not the length, as PNG defines, so it starts at
    // `start`.
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The colours of the picture, when there are at most 256: the palette and each pixel's index.
struct TPalette {
    std::vector<std::uint32_t> Colours;
    std::vector<std::uint8_t> Indexes; // width x height
};

std::optional<TPalette> FindPalette(const std::uint32_t* pixels, int width, int height,
                                    std::size_t stride) {
    // Open addressing over 1024 slots; the last colour looked up is remembered, as runs of one
    // colour are common.
    constexpr std::size_t kSlots = 1024;
    std::array<std::uint32_t, kSlots> keys{};
    // -1 marks an empty slot, and int16_t is wide enough for indexes 0 to 255.
    std::array<std::int16_t, kSlots> values;
    values.fill(-1);
    TPalette palette;
    palette.Indexes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t last = 0;
    int lastIndex = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = &palette.Indexes[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            // The top byte is forced to FF, so two pixels that differ only there share one palette
            // entry.
            const std::uint32_t colour = row[x] | 0xFF000000u;
            // lastIndex < 0 makes sure the first pixel is always looked up.
            if (colour != last || lastIndex < 0) {
                // Multiplicative hashing keeps the top 10 bits of the wrapped 32-bit product,
                // which gives a slot from 0 to 1023.
                std::size_t slot = (colour * 2654435761u) >> 22 & (kSlots - 1);
                // Linear probing ends, because at most 256 of the 1024 slots are ever filled.
                while (values[slot] >= 0 && keys[slot] != colour)
                    slot = (slot + 1) & (kSlots - 1);
                if (values[slot] < 0) {
                    // A 257th distinct colour abandons the palette, and the caller then writes
                    // RGB.
                    if (palette.Colours.size() == 256)
                        return std::nullopt;
                    keys[slot] = colour;
                    values[slot] = static_cast<std::int16_t>(palette.Colours.size());
                    palette.Colours.push_back(colour);
                }
                last = colour;
                lastIndex = values[slot];
            }
            out[x] = static_cast<std::uint8_t>(lastIndex);
        }
    }
    return palette;
}

// The filtered row `y` as the image data holds it.
using TRowMaker = std::function<void(int y, std::uint8_t* row)>;

// One part of the image data (rows `first` to `end` - 1) deflated as a raw stream that ends on
// a byte boundary (the last part ends the stream), so that parts made side by side join into
// one zlib stream; and the part's checksum. Made a few rows at a time, in small buffers.
struct TDeflatedPart {
    std::vector<std::uint8_t> Bytes;
    // 1 is the initial Adler-32 value. Length counts the uncompressed bytes, which adler32_combine
    // needs.
    std::uint32_t Check = 1;
    std::size_t Length = 0;
};

TDeflatedPart DeflatePart(const TRowMaker& make, std::size_t rowBytes, int first, int end,
                          bool last) {
    z_stream stream{};
    // Window bits of -15 give raw deflate with no zlib header or trailer, so the parts' bytes can
    // be placed one after another.
    if (deflateInit2(&stream, kCompression, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ETarnwickError("the picture cannot be compressed");
    TDeflatedPart part;
    constexpr int kBatch = 32;
    std::vector<std::uint8_t> rows(rowBytes * kBatch);
    std::vector<std::uint8_t> buffer(1 << 18);
    // The extra condition runs the loop once even for an empty range. That part then still emits
    // its flush or its stream end, and the step below guarantees progress.
    for (int y = first; y < end || y == first;) {
        const int count = std::min(kBatch, end - y);
        for (int k = 0; k < count; ++k)
            make(y + k, &rows[rowBytes * static_cast<std::size_t>(k)]);
        const std::size_t length = rowBytes * static_cast<std::size_t>(std::max(0, count));
        part.Check =
            static_cast<std::uint32_t>(adler32(part.Check, rows.data(), static_cast<uInt>(length)));
        part.Length += length;
        y += std::max(count, 1);
        // Z_NO_FLUSH is used while rows remain. A middle part ends with Z_SYNC_FLUSH, which aligns
        // the output to a byte and leaves the stream open for the next part's bytes. Only the last
        // part uses Z_FINISH, which marks the final block.
        const int flush = y < end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        stream.next_in = rows.data();
        stream.avail_in = static_cast<uInt>(length);
        int result = Z_OK;
        // Output is drained in 256 KB pieces. The loop repeats while deflate filled the buffer or
        // input is left, and it stops on Z_STREAM_END or on Z_BUF_ERROR, which means no progress.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            part.Bytes.insert(part.Bytes.end(), buffer.data(),
                              buffer.data() + (buffer.size() - stream.avail_out));
        } while (result == Z_OK && (stream.avail_out == 0 || stream.avail_in > 0));
        if (result == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            throw ETarnwickError("the picture cannot be compressed");
        }
    }
    deflateEnd(&stream);
    return part;
}

// The zlib stream of the image data, its parts deflated on every core there is.
std::vector<std::uint8_t> ImageData(const TRowMaker& make, std::size_t rowBytes, int height) {
    // One part per hardware thread, at least one, and at most height/64 so that each part has at
    // least 64 rows. With 8 threads, a height of 4096 gives 8 parts and a height of 100 gives 1. A
    // hardware_concurrency of 0 is raised to 1.
    const int parts = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                 std::max(1, height / 64));
    std::vector<TDeflatedPart> deflated(static_cast<std::size_t>(parts));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    // Each worker writes only its own slots in deflated and failures, so no locking is needed.
    // Exceptions are stored and rethrown on the calling thread.
    auto work = [&](int part) {
        try {
            deflated[static_cast<std::size_t>(part)] =
                DeflatePart(make, rowBytes, height * part / parts, height * (part + 1) / parts,
                            part + 1 == parts);
        } catch (...) {
            failures[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(work, part);
    // The calling thread deflates part 0 itself.
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
    // The rethrow comes only after every helper has joined, and the failure from the
    // lowest-numbered part is thrown.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    // 0x7801 is a multiple of 31 (31 x 991), which the zlib header check requires.
    std::vector<std::uint8_t> out = {0x78, 0x01}; // deflate, 32 KB window
    uLong check = deflated[0].Check;
    for (std::size_t k = 0; k < deflated.size(); ++k) {
        out.insert(out.end(), deflated[k].Bytes.begin(), deflated[k].Bytes.end());
        if (k > 0)
            check =
                adler32_combine(check, deflated[k].Check, static_cast<z_off_t>(deflated[k].Length));
    }
    // The Adler-32 trailer, big-endian, completes the zlib stream.
    PutU32(out, static_cast<std::uint32_t>(check));
    return out;
}

std::vector<std::uint8_t> IndexedData(const TPalette& palette, int width, int height) {
    const auto w = static_cast<std::size_t>(width);
    return ImageData(
        [&](int y, std::uint8_t* row) {
            row[0] = kFilterNone; // indexes do not subtract well
            const std::uint8_t* from = &palette.Indexes[static_cast<std::size_t>(y) * w];
            std::copy(from, from + w, row + 1);
        },
        w + 1, height);
}

std::vector<std::uint8_t> RgbData(const std::uint32_t* pixels, int width, int height,
                                  std::size_t stride) {
    return ImageData(
        [&](int y, std::uint8_t* row) {
            // Sub stores each channel minus the same channel of the pixel to the left, modulo 256,
            // with 0 to the left of the first pixel. A left pixel of 0x102030 and a current pixel
            // of 0x112233 give the bytes 01 02 03.
            row[0] = kFilterSub;
            const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * stride;
            std::uint32_t left = 0;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = from[x];
                std::uint8_t* to = row + 1 + 3 * static_cast<std::size_t>(x);
                to[0] = static_cast<std::uint8_t>((c >> 16) - (left >> 16));
                to[1] = static_cast<std::uint8_t>((c >> 8) - (left >> 8));
                to[2] = static_cast<std::uint8_t>(c - left);
                left = c;
            }
        },
        3 * static_cast<std::size_t>(width) + 1, height);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height,
                                    std::size_t stride) {
    // Zero or negative sizes are rejected before any memory is touched.
    if (width <= 0 || height <= 0)
        throw ETarnwickError("the picture has no pixels");
    const std::optional<TPalette> palette = FindPalette(pixels, width, height, stride);
    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    // The fields are bit depth 8 and colour type 3 for indexed or 2 for RGB, followed by
    // compression, filter and interlace methods, all 0.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(palette ? 3 : 2), 0, 0, 0});
    PutChunk(out, "IHDR", header.data(), header.size());
    std::vector<std::uint8_t> data;
    if (palette) {
        // The RGB triples are written in index order, so the values in Indexes point at the
        // matching entries.
        std::vector<std::uint8_t> colours;
        for (const std::uint32_t c : palette->Colours)
            colours.insert(colours.end(),
                           {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c)});
        PutChunk(out, "PLTE", colours.data(), colours.size());
        data = IndexedData(*palette, width, height);
    } else {
        data = RgbData(pixels, width, height, stride);
    }
    // The whole zlib stream goes into a single IDAT chunk, and its length is written as a 32-bit
    // value.
    PutChunk(out, "IDAT", data.data(), data.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace tarnwick
