// The editor's entry: the splash window, the main window, and the message loop.

#include "app/QtUserDialogs.h"
#include "editor/ui/MapEdMain.h"
#include "editor/ui/MapEdSplash.h"
#include "platform/Version.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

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

// Qt's own options the program takes too, and whether each takes a value.
constexpr std::pair<const char*, bool> kQtOptions[] = {{"-platform", true},   {"-display", true},
                                                       {"-geometry", true},   {"-style", true},
                                                       {"-stylesheet", true}, {"-reverse", false}};

// --version, --help and wrong options are answered without a display: the exit status, or none
// when the editor is to start.
std::optional<int> AnswerWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--version") {
            std::printf("%s\n", tarnwick::kVersionLine);
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const auto qt = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                     [&](const auto& option) { return argument == option.first; });
        const bool takesValue =
            argument == "--war2path" || (qt != std::end(kQtOptions) && qt->second);
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "tarnwick: %s needs a value\n%s", argv[i], kUsage);
            return 2;
        }
        if (takesValue || qt != std::end(kQtOptions)) {
            i += takesValue ? 1 : 0;
            continue;
        }
        if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "tarnwick: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return std::nullopt;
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
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv))
        return *status;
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
