// tarnwick-pud: looks into PUD files and rewrites them through the editor's document, without a
// display. For people who script their maps, and for our own checks.

#include "platform/BinaryFile.h"
#include "platform/FileNames.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/PudInfo.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "tarnwick-pud 0.96";

constexpr const char* kUsage =
    "Usage:\n"
    "  tarnwick-pud info FILE\n"
    "      List the chunks of a PUD file with their lengths, the map size, era fields, version,\n"
    "      description, units per owner and anything the editor would read differently.\n"
    "  tarnwick-pud resave --war2path DIR IN OUT\n"
    "      Read IN into a scenario (game data from DIR, the WarCraft II directory) and write it\n"
    "      to OUT as the editor saves it.\n"
    "  tarnwick-pud --help | --version\n";

// Messages go to standard error; questions are answered with their first button.
class TConsoleDialogs : public tarnwick::TUserDialogs {
public:
    tarnwick::TModalResult MessageDlg(const std::string& text, tarnwick::TMsgDlgType kind,
                                      tarnwick::TMsgDlgButtons buttons) override {
        std::cerr << (kind == tarnwick::TMsgDlgType::mtError ? "error: " : "warning: ") << text
                  << '\n';
        return buttons == tarnwick::TMsgDlgButtons::mbOK ? tarnwick::TModalResult::mrOk
                                                         : tarnwick::TModalResult::mrYes;
    }
    int MyMessage(const std::string& caption, const std::string& text, const std::string&, int,
                  int defaultIndex) override {
        std::cerr << caption << ": " << text << '\n';
        return defaultIndex;
    }
    std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                            const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                            const std::string&) override {
        return std::nullopt;
    }
};

int Info(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        tarnwick::TDiskReadFile file(path);
        bytes.resize(static_cast<std::size_t>(file.Size()));
        file.ReadExactly(0, bytes.data(), bytes.size());
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: " << error.what() << '\n';
        return 1;
    }
    std::cout << "file: " << path << '\n' << tarnwick::FormatPudInfo(tarnwick::InspectPud(bytes));
    return 0;
}

int Resave(const std::string& war2path, const std::string& in, const std::string& out) {
    TConsoleDialogs dialogs;
    tarnwick::TRandom::SeedFromClock();
    try {
        tarnwick::TMapData map(tarnwick::FindIgnoringCase(war2path, "DATA").string(), dialogs);
        map.SetDefaults();
        if (!map.LoadFromPud(in))
            return 1;
        return map.SaveToPud(out) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: " << error.what() << '\n';
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << kVersion << '\n';
        return 0;
    }
    if (args.size() == 2 && args[0] == "info")
        return Info(args[1]);
    if (args.size() == 5 && args[0] == "resave" && args[1] == "--war2path")
        return Resave(args[2], args[3], args[4]);
    std::cerr << kUsage;
    return 2;
}
