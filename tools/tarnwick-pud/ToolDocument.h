#pragma once

// The scenario document the commands of tarnwick-pud work on, made from a game directory as the
// editor's, with messages on standard error.

#include "editor/FileCommands.h"
#include "editor/ScenarioDocument.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "scenario/MapData.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::tool {

// Messages go to standard error; questions are answered with Yes or their default button.
class TConsoleDialogs : public TSilentDialogs {
public:
    TModalResult MessageDlg(const std::string& text, TMsgDlgType kind,
                            TMsgDlgButtons buttons) override {
        std::cerr << "tarnwick-pud: " << (kind == TMsgDlgType::mtError ? "error: " : "warning: ")
                  << text << '\n';
        return buttons == TMsgDlgButtons::mbOK ? TModalResult::mrOk : TModalResult::mrYes;
    }
    int MyMessage(const std::string& caption, const std::string& text, const std::string&, int,
                  int defaultIndex) override {
        std::cerr << "tarnwick-pud: " << caption << ": " << text << '\n';
        return defaultIndex;
    }
};

// The random generator's seed for commands whose output must be the same on every run: pictures
// of a file (unit facings, the grass of a file without terrain) and generated maps.
struct TSeed {
    std::optional<std::uint32_t> Fixed; // none: from the clock
};
// What a command that draws to a file uses.
inline constexpr TSeed kPictureSeed{1};

// Runs `work` on a scenario document made from the game directory, as the editor's; reports
// construction failures.
template <typename TWork>
int WithDocument(const std::string& war2path, TWork&& work, TSeed seed = {}) {
    TConsoleDialogs dialogs;
    if (seed.Fixed)
        TRandom::Seed(*seed.Fixed);
    else
        TRandom::SeedFromClock();
    try {
        auto map = std::make_unique<TMapData>(FindIgnoringCase(war2path, "DATA").string(), dialogs);
        map->SetDefaults();
        TScenarioDocument document(std::move(map), dialogs);
        return work(document);
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: " << error.what() << '\n';
        return 1;
    }
}

// The same on the scenario of `file`, opened as the editor's File > Open does; 1 when the file
// cannot be read whole.
template <typename TWork>
int WithScenario(const std::string& war2path, const std::string& file, TWork&& work,
                 TSeed seed = {}) {
    return WithDocument(
        war2path,
        [&](TScenarioDocument& document) {
            if (document.Open(file) != TOpenOutcome::Opened)
                return 1;
            return work(document.Map());
        },
        seed);
}

// As the editor's Save: the region map is rebuilt before writing, since the game reads it.
// The checks the editor's Save makes before it writes (the questions answered as their
// defaults); a scenario they refuse is not written.

// The game directory the editor last used, or "" when none is set.
inline std::string SettingsGameDirectory() {
    return TIniFile(SettingsDirectory() / "tarnwick.ini").ReadString("path", "war2path", "");
}

} // namespace tarnwick::tool
