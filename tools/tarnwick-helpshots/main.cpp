// tarnwick-helpshots GAMEDIR OUTDIR: draws the pictures of the built-in guide with the editor
// itself, on the offscreen platform: the main window over a small painted island, the minimap,
// the Find and Replace window, the Unit Properties dialog and a random map of each style.

#include "dialogs/MapEdMiniMap.h"
#include "editor/MapEditor.h"
#include "editor/RandomMap.h"
#include "editor/Thumbnail.h"
#include "editor/ui/MapEdMain.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

using tarnwick::TMapData;

// An island with a lake, a wood and a rocky corner.
void PaintIsland(TMapData& map) {
    // Fills the half-open rectangle [x0, x1) by [y0, y1), one PlaceTile call per cell, always
    // passing 0 as the last argument.
    auto paint = [&map](int x0, int y0, int x1, int y1, std::uint16_t tile) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                map.PlaceTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tile,
                              0);
    };
    // Every cell of the 48 by 32 area outside x 2 to 36 and y 2 to 24 gets tile 0x20; the island
    // is the block that is left.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 2 || y < 2 || x > 36 || y > 24)
                paint(x, y, x + 1, y + 1, 0x20);
    // These three rectangles are painted after the border and overwrite it. This one covers x 20
    // to 25 and y 9 to 13, which is 6 by 5 cells.
    paint(20, 9, 26, 14, 0x10);
    paint(4, 3, 13, 8, 0x70);
    paint(28, 17, 33, 22, 0x80);
}

// Places units the way a map maker does: the unit's menu item, then a click on the cell.
void PlaceUnits(tarnwick::TMapEdForm& form) {
    struct TPlacement {
        const char* item;
        int x, y;
    };
    const TPlacement units[] = {{"unit741", 7, 12},  {"unit21", 13, 13},  {"unit01", 14, 15},
                                {"unit601", 16, 10}, {"unit941", 10, 18}, {"unit921", 10, 20}};
    // Each placement first triggers the unit's menu action to choose the tool. It then sends a
    // move, a left press and a release at one point, with both trailing flags false.
    for (const TPlacement& unit : units) {
        form.Action(unit.item)->trigger();
        auto& tools = form.Editor()->Tools();
        // This is the centre of a 32-pixel cell; for example, cell (7, 12) becomes pixel (240,
        // 400).
        const int px = unit.x * 32 + 16, py = unit.y * 32 + 16;
        tools.MouseMove(px, py, false, false);
        tools.MouseDown(tarnwick::TMouseButton::Left, px, py, false, false);
        tools.MouseUp(tarnwick::TMouseButton::Left, px, py, false, false);
    }
    // Afterwards the Select1 action is triggered, so the editor is not left on the last unit's
    // tool.
    form.Action("Select1")->trigger();
}

// A null widget and a failed grab or save are both reported on standard error and return false.
// Callers combine results with "&& ok", so one failure does not stop the later pictures.
bool Save(QWidget* widget, const std::filesystem::path& file) {
    if (widget == nullptr || !widget->grab().save(QString::fromStdString(file.string()))) {
        std::cerr << "tarnwick-helpshots: cannot draw " << file << "\n";
        return false;
    }
    return true;
}

// Runs a menu item that opens a modal dialog and draws the dialog before closing it.
bool SaveModal(tarnwick::TMapEdForm& form, const char* item, const std::filesystem::path& file) {
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        saved = Save(dialog, file);
        if (dialog != nullptr)
            dialog->reject();
    });
    form.Action(item)->trigger();
    return saved;
}

// A 64 x 64 map of each style for four players, as its minimap shows it.
bool SaveRandomMaps(TMapData& map, const std::filesystem::path& out) {
    struct TStyleShot {
        tarnwick::TMapStyle Style;
        const char* File;
    };
    const TStyleShot shots[] = {{tarnwick::TMapStyle::Land, "random-land.png"},
                                {tarnwick::TMapStyle::Islands, "random-islands.png"},
                                {tarnwick::TMapStyle::Lakes, "random-lakes.png"},
                                {tarnwick::TMapStyle::Forest, "random-forest.png"}};
    // A style that fails is reported, and the remaining styles are still drawn.
    bool ok = true;
    for (const TStyleShot& shot : shots) {
        tarnwick::TRandomMapOptions options;
        options.Players = 4;
        options.Style = shot.Style;
        // With a fixed seed, each run asks the generator for the same four maps.
        options.Seed = 12;
        options.MinesPerPlayer = 2;
        // A non-empty result is the generator's failure reason, so the minimap is not drawn for
        // that style.
        if (tarnwick::GenerateRandomMap(map, options)) {
            std::cerr << "tarnwick-helpshots: no random map for " << shot.File << "\n";
            ok = false;
            continue;
        }
        const tarnwick::TRgbImage picture = tarnwick::MiniMapPicture(map);
        // QImage wraps the pixel buffer without copying it, taking four bytes per pixel and width
        // * 4 bytes per row. The buffer must therefore outlive the image, which it does here
        // because picture stays in scope.
        const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                           picture.Height, picture.Width * 4, QImage::Format_RGB32);
        // scaled() stretches to 192 by 192 whatever the picture's size, ignoring its aspect ratio.
        // The save runs before "&& ok", so it runs even after an earlier failure.
        ok = image.scaled(192, 192).save(QString::fromStdString((out / shot.File).string())) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: tarnwick-helpshots GAMEDIR OUTDIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    const std::filesystem::path config = out / ".config";
    // Both variables are set before QApplication is constructed; the platform choice only takes
    // effect then. The configuration goes into OUTDIR/.config, which is removed on the normal exit
    // path.
    setenv("TARNWICK_CONFIG_DIR", config.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    tarnwick::TSilentDialogs dialogs;
    tarnwick::TMapEdForm form(dialogs, tarnwick::TStartOptions{argv[1], ""});
    // Showing the form and processing events lets startup run before Initialised() is checked.
    form.show();
    QApplication::processEvents();
    if (!form.Initialised()) {
        std::cerr << "tarnwick-helpshots: the editor did not start on " << argv[1] << "\n";
        return 1;
    }
    // A fixed window size keeps the shots the same size from run to run.
    form.resize(900, 640);
    PaintIsland(*form.Map());
    PlaceUnits(form);
    form.Action("ZoomOut1")->trigger();
    form.Action("Refresh1")->trigger();
    // This event pass lets the zoom and refresh repaint before the window is grabbed.
    QApplication::processEvents();

    bool ok = Save(&form, out / "main-window.png");
    ok = Save(form.MiniMapForm(), out / "minimap.png") && ok;
    form.Action("FindandReplace1")->trigger();
    QApplication::processEvents();
    // Find and Replace opens as a non-modal top-level window, so it is found by its visible title;
    // if several match, the last one wins. If none is found, Save reports the missing window.
    QWidget* search = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Find and Replace")
            search = window;
    ok = Save(search, out / "find-replace.png") && ok;
    // It is hidden before the modal dialog is drawn.
    if (search != nullptr)
        search->hide();
    ok = SaveModal(form, "UnitProperties1", out / "unit-properties.png") && ok;
    // The random maps overwrite the form's own map, painted island included, so they must come
    // after every window shot.
    ok = SaveRandomMaps(*form.Map(), out) && ok;
    std::filesystem::remove_all(config);
    return ok ? 0 : 1;
}
