/*
 * Turns rendered pixel buffers into QImages. ToImage hands a buffer to the picture without copying
 * it. PaintMapArea renders a map rectangle at a zoom shift and then writes the special-unit marks
 * over it. PlacementTint makes a one-pixel-per-cell picture of the placement grid. PaintMiniMap
 * wraps the minimap's composed pixels the same way.
 */
#include "editor/ui/MapPainter.h"

#include "editor/MiniMap.h"
#include "editor/ViewZoom.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnwick {

namespace {

// Multiplied by the zoom scale, this gives the height the letters would have on screen.
constexpr int kMarkFontPixels = 11;           // the marks' letters at 100 %
constexpr double kSmallestMarkFontPixels = 5; // below it a mark is a white patch

// The picture takes the pixels over without copying them (a whole map is 64 MB).
QImage ToImage(TRgbImage&& image) {
    // A side of zero or less gets a newly allocated image of the clamped size, so no buffer is
    // handed over.
    if (image.Width <= 0 || image.Height <= 0)
        return QImage(std::max(0, image.Width), std::max(0, image.Height), QImage::Format_RGB32);
    using TPixels = decltype(image.Pixels);
    // The moved vector lives on the heap until the QImage's cleanup function deletes it, which
    // happens once the last image sharing the buffer is gone.
    auto* pixels = new TPixels(std::move(image.Pixels));
    // The stride is four bytes times the width, so the rows must be packed with no padding.
    return QImage(
        reinterpret_cast<uchar*>(pixels->data()), image.Width, image.Height,
        static_cast<qsizetype>(sizeof(std::uint32_t)) * image.Width, QImage::Format_RGB32,
        [](void* owned) { delete static_cast<TPixels*>(owned); }, pixels);
}

} // namespace

QImage PaintMapArea(TMapRenderer& renderer, const TMapData& map, const QRect& mapArea,
                    const TViewOptions& options, int zoomShift) {
    TRgbImage pixels;
    std::vector<TUnitMark> marks;
    renderer.RenderScaled(map, mapArea.x(), mapArea.y(), mapArea.width(), mapArea.height(),
                          zoomShift, options, pixels, &marks);
    QImage image = ToImage(std::move(pixels));
    if (marks.empty())
        return image;
    // The marks scale with the map: at small zooms a white patch the size the text would
    // take, where letters would be too small to read.
    QPainter painter(&image);
    QFont font("Arial");
    font.setPixelSize(kMarkFontPixels);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const double scale = ZoomScale(zoomShift);
    // For example, at a scale of 0.5 the letters are 5.5 pixels and are drawn; at 0.25 they would
    // be 2.75 pixels, so only the white patch is filled.
    const bool lettered = kMarkFontPixels * scale >= kSmallestMarkFontPixels;
    painter.setPen(Qt::black);
    for (const TUnitMark& mark : marks) {
        const QString text = QString::fromLatin1(mark.Text.c_str());
        // The box is the text's width plus 2 pixels and the font's height, both at 100 %, scaled
        // down and placed at the mark's point.
        const QRectF box(mark.X, mark.Y, (metrics.horizontalAdvance(text) + 2) * scale,
                         metrics.height() * scale);
        painter.fillRect(box, Qt::white);
        if (!lettered)
            continue;
        painter.save();
        painter.translate(box.topLeft());
        // The text is laid out at full size in a scaled coordinate system, so it shrinks with the
        // map; save and restore keep each mark's transform from carrying over to the next.
        painter.scale(scale, scale);
        painter.drawText(QRectF(0, 0, box.width() / scale, box.height() / scale), Qt::AlignCenter,
                         text);
        painter.restore();
    }
    return image;
}

QImage PlacementTint(const std::vector<std::uint8_t>& grid, int width, int height) {
    constexpr QRgb kMay = qRgba(0, 220, 0, 70), kMayNot = qRgba(255, 0, 0, 70);
    // On a size mismatch a null image is returned; the product is taken in size_t, so large maps
    // do not overflow int.
    if (grid.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    QImage tint(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tint.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = grid[static_cast<std::size_t>(y) * width + x] ? kMay : kMayNot;
    }
    return tint;
}

QImage PaintMiniMap(const TMiniMap& miniMap, const TMapData& map, int scrollX, int scrollY,
                    int viewWidth, int viewHeight) {
    TRgbImage pixels;
    miniMap.Compose(map, scrollX, scrollY, viewWidth, viewHeight, pixels);
    return ToImage(std::move(pixels));
}

} // namespace tarnwick
