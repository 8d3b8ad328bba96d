#include "editor/ui/MapPainter.h"

#include "editor/MiniMap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace tarnwick {

namespace {

QImage ToImage(const TRgbImage& image) {
    QImage out(image.Width, image.Height, QImage::Format_RGB32);
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(out.scanLine(y), &image.Pixels[static_cast<std::size_t>(y) * image.Width],
                    sizeof(std::uint32_t) * static_cast<std::size_t>(image.Width));
    return out;
}

} // namespace

QImage PaintMapArea(TMapRenderer& renderer, const TMapData& map, const QRect& mapArea,
                    const TViewOptions& options, int zoomShift) {
    TRgbImage pixels;
    std::vector<TUnitMark> marks;
    renderer.RenderScaled(map, mapArea.x(), mapArea.y(), mapArea.width(), mapArea.height(),
                          zoomShift, options, pixels, &marks);
    QImage image = ToImage(pixels);
    if (marks.empty())
        return image;
    QPainter painter(&image);
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const TUnitMark& mark : marks) {
        const QString text = QString::fromLatin1(mark.Text.c_str());
        const QRect box(mark.X, mark.Y, metrics.horizontalAdvance(text) + 2, metrics.height());
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    return image;
}

QImage PaintMiniMap(const TMiniMap& miniMap, const TMapData& map, int scrollX, int scrollY,
                    int viewWidth, int viewHeight) {
    TRgbImage pixels;
    miniMap.Compose(map, scrollX, scrollY, viewWidth, viewHeight, pixels);
    return ToImage(pixels);
}

} // namespace tarnwick
