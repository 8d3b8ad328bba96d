/*
 * Draws a scenario into a PNG file, either as its minimap at a given scale or as the map view's
 * picture under the picture options. A QGuiApplication lives for this call only, on the offscreen
 * platform unless the environment already names one. The picture options are checked by
 * PictureProblem before drawing. Both paths end in WritePicture, and a non-empty error text from
 * it or from PictureProblem is printed and turns into a false result.
 */
#include "Render.h"

#include "editor/MapRenderer.h"
#include "editor/MiniMap.h"
#include "editor/ui/MapPainter.h"
#include "editor/ui/MapPicture.h"
#include "scenario/MapData.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <iostream>

bool RenderToPng(tarnwick::TMapData& map, std::optional<int> miniMapScale,
                 const tarnwick::TPictureOptions& options, const std::string& out) {
    // Fonts for the unit marks need a GUI application, but never a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt needs argc and argv to stay valid for as long as the application object exists, so both
    // are locals declared before it.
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
        if (const std::string problem = tarnwick::PictureProblem(map, options); !problem.empty()) {
            std::cerr << "tarnwick-pud: " << problem << "\n";
            return false;
        }
        tarnwick::TMapRenderer renderer;
        image = tarnwick::PaintMapPicture(renderer, map, options);
    }
    if (const std::string error = tarnwick::WritePicture(image, out); !error.empty()) {
        std::cerr << "tarnwick-pud: cannot write \"" << out << "\": " << error << "\n";
        return false;
    }
    return true;
}
