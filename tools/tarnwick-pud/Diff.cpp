// tarnwick-pud diff: what differs between two scenarios, by what it means; and the text form of
// one, for version control's textconv.

#include "Diff.h"

#include "demodata/GameFacts.h"
#include "scenario/PudLayers.h"
#include "scenario/ScenarioDiff.h"

#include <exception>
#include <iostream>
#include <map>
#include <optional>

// A std::exception from either reading the bytes or splitting them into layers becomes
// "tarnwick-pud: FILE: reason" on standard error; callers turn the empty result into exit status
// 2.
std::optional<tarnwick::TPudLayers> ReadStoredScenario(const std::string& file) {
    try {
        return tarnwick::ReadPudLayers(tarnwick::ReadScenarioBytes(file));
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: " << file << ": " << error.what() << '\n';
        return std::nullopt;
    }
}

tarnwick::TNameTable FactNames() {
    // The table is built once, on the first call. If an entry number appears twice among the
    // facts, the later text wins.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> table;
        for (const tarnwick::demo::TStringFact& fact : tarnwick::demo::kStringFacts)
            table[fact.Entry] = fact.Text;
        return table;
    }();
    // The lambda captures nothing; it reads the static table directly. An entry with no fact gives
    // an empty string.
    return [](int entry) {
        const auto found = texts.find(entry);
        return found != texts.end() ? found->second : std::string();
    };
}

int Diff(const std::vector<std::string>& args) {
    // The --text form is recognised first, so a three-argument call that starts with --text is
    // never read as A and B.
    if (args.size() == 3 && args[1] == "--text") {
        const auto scenario = ReadStoredScenario(args[2]);
        if (!scenario)
            return 2;
        std::cout << tarnwick::ScenarioText(*scenario, FactNames());
        return 0;
    }
    const bool json = args.size() == 4 && args[1] == "--json";
    if (args.size() != 3 && !json) {
        std::cerr << "tarnwick-pud: diff takes --json, then A and B; or --text FILE\n";
        return 2;
    }
    const auto from = ReadStoredScenario(args[args.size() - 2]);
    // B is read only if A was read, so a bad A gives exactly one message.
    const auto to = from ? ReadStoredScenario(args[args.size() - 1]) : std::nullopt;
    if (!from || !to)
        return 2;
    const tarnwick::TScenarioDiff diff = tarnwick::DiffScenarios(*from, *to, FactNames());
    // Only the JSON form gets a trailing newline added here.
    std::cout << (json ? tarnwick::DiffJson(diff) + "\n" : tarnwick::DiffText(diff));
    // As with diff(1), status 1 means the scenarios differ, not that something went wrong.
    return diff.Empty() ? 0 : 1;
}
