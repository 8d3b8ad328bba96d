// The editor's entry: the splash window, the main window, and the message loop.

#include "app/QtUserDialogs.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapEdSplash.h"
#include "platform/Version.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick [--war2path DIR] [FILE.pud]\n"
    "\n"
    "A scenario editor for WarCraft II (expansion edition).\n"
    "\n"
    "  --war2path DIR  the game directory (with WAR2.EXE and DATA) for this run only\n"
    "  FILE.pud        a scenario to open\n"
    "  --version       print the version and exit\n"
    "  --help          print this help and exit\n";

// --version and --help are answered without a display; true when one was.
bool AnsweredWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", tarnwick::kVersionLine);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
    }
    return false;
}

tarnwick::TStartOptions ParseArguments(int argc, char** argv) {
    tarnwick::TStartOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--war2path") == 0 && i + 1 < argc) {
            options.War2Path = argv[++i];
        } else if (options.FileToOpen.empty()) {
            options.FileToOpen = argv[i];
        }
    }
    return options;
}

// The window icon from the icons installed beside the program (or laid out so in the build).
QIcon ApplicationIcon() {
    QIcon icon;
    const QString icons = QCoreApplication::applicationDirPath() + "/../share/icons/hicolor/";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = icons + QString("%1x%1/apps/tarnwick.png").arg(size);
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon.isNull() ? QIcon::fromTheme("tarnwick") : icon;
}

} // namespace

int main(int argc, char** argv) {
    if (AnsweredWithoutWindow(argc, argv))
        return 0;
    QApplication application(argc, argv);
    auto* splash = new tarnwick::TMapEdSplashForm;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->repaint();
    // No display name: the window system would append it to every window title.
    QApplication::setApplicationName("Tarnwick");
    QApplication::setDesktopFileName("tarnwick");
    QApplication::setWindowIcon(ApplicationIcon());
    tarnwick::TQtUserDialogs dialogs;
    tarnwick::TMapEdForm form(dialogs, ParseArguments(argc, argv), splash);
    dialogs.SetParent(&form);
    form.show();
    return application.exec();
}
