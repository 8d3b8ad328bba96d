#include "editor/ui/MapPainter.h"

#include "editor/MiniMap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnwick {

namespace {

// The picture takes the pixels over without copying them (a whole map is 64 MB).
QImage ToImage(TRgbImage&& image) {
    if (image.Width <= 0 || image.Height <= 0)
        return QImage(std::max(0, image.Width), std::max(0, image.Height), QImage::Format_RGB32);
    using TPixels = decltype(image.Pixels);
    auto* pixels = new TPixels(std::move(image.Pixels));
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
    return ToImage(std::move(pixels));
}

} // namespace tarnwick
