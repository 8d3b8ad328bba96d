#include "Render.h"

#include "editor/MiniMap.h"
#include "editor/ui/MapPainter.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"
#include "scenario/MapData.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <iostream>

bool RenderToPng(tarnwick::TMapData& map, std::optional<int> miniMapScale, const std::string& out) {
    // Fonts for the unit marks need a GUI application, but never a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "tarnwick-pud";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    QImage image;
    if (miniMapScale) {
        tarnwick::TMiniMap miniMap;
        miniMap.SetScale(*miniMapScale);
        miniMap.Rebuild(map);
        image = tarnwick::PaintMiniMap(miniMap, map, 0, 0, -1, -1);
    } else {
        tarnwick::TMapRenderer renderer;
        image =
            tarnwick::PaintMapArea(renderer, map, QRect(0, 0, map.Width() * 32, map.Height() * 32),
                                   tarnwick::TViewOptions{});
    }
    // The PNG is made in memory and written as PUD files are: a failed write leaves the old
    // file as it was.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    try {
        if (!image.save(&buffer, "PNG"))
            throw tarnwick::ETarnwickError("the picture cannot be encoded");
        tarnwick::WriteFileAtomically(
            out, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                           static_cast<std::size_t>(png.size())));
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: cannot write \"" << out << "\": " << error.what() << "\n";
        return false;
    }
    return true;
}
