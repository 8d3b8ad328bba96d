// The PNG files pictures are written as, read back by Qt's own reader: pixel for pixel, with a
// palette for pictures of up to 256 colours and as RGB beyond, whatever the rows' stride and
// however the rows are shared out among the cores.
#include "platform/PngFile.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

TEST(PictureFilesTest, APngReadsBackPixelForPixel) {
    struct TCase {
        const char* what;
        int width, height, stride, colours; // colours: how many different ones the picture has
        bool palette;
    } const cases[] = {
        {"one pixel", 1, 1, 1, 1, true},
        {"three colours, wider rows", 70, 50, 80, 3, true},
        {"256 colours, many parts", 64, 1000, 64, 256, true},
        {"257 colours", 64, 300, 64, 257, false},
        {"a gradient", 300, 200, 300, 300 * 200, false},
    };
    for (const TCase& c : cases) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.stride) * c.height, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const auto n = static_cast<std::uint32_t>((y * c.width + x) % c.colours);
                pixels[static_cast<std::size_t>(y) * c.stride + x] =
                    0xFF000000u | (n * 2654435761u & 0xFFFFFFu);
            }
        const std::vector<std::uint8_t> png =
            EncodePng(pixels.data(), c.width, c.height, static_cast<std::size_t>(c.stride));
        EXPECT_EQ(png[25], c.palette ? 3 : 2) << c.what << ": the colour type";
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray(reinterpret_cast<const char*>(png.data()),
                                                  static_cast<qsizetype>(png.size())),
                                       "PNG"))
            << c.what;
        ASSERT_EQ(image.width(), c.width) << c.what;
        ASSERT_EQ(image.height(), c.height) << c.what;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += (image.pixel(x, y) | 0xFF000000u) !=
                         pixels[static_cast<std::size_t>(y) * c.stride + x];
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

} // namespace
} // namespace tarnwick
