// tarnwick-pud generate: a random map that is fair by construction, written only when it met
// every rule.

#include "Generate.h"

#include "editor/RandomMap.h"
#include "ToolDocument.h"
#include "ToolOptions.h"

#include <array>
#include <chrono>
#include <iostream>
#include <optional>

namespace {

using tarnwick::tool::Refuse;

struct TStyleName {
    tarnwick::TMapStyle Style;
    const char* Name;
};
// These are the words --style accepts; TakeOption looks each one up here.
constexpr std::array<TStyleName, 4> kStyleNames = {{{tarnwick::TMapStyle::Land, "land"},
                                                    {tarnwick::TMapStyle::Islands, "islands"},
                                                    {tarnwick::TMapStyle::Lakes, "lakes"},
                                                    {tarnwick::TMapStyle::Forest, "forest"}}};

// This is the largest value a std::uint32_t holds, so the cast in the --seed branch keeps every
// accepted number.
constexpr long long kLargestSeed = 4294967295LL;
constexpr int kMostMinesPerPlayer = 4;

// The Given flags record which options appeared, since Options has defaults. Generate requires
// size and players, and takes the seed from the clock when none was given.
struct TGenerateCommand {
    std::string War2Path, Out;
    tarnwick::TRandomMapOptions Options;
    bool SizeGiven = false, PlayersGiven = false, SeedGiven = false;
};

// One option and its value into the command; the refusal's exit status, or none.
std::optional<int> TakeOption(TGenerateCommand& command, const std::string& option,
                              const std::string& value) {
    // The value is parsed as a number for every option, but only the numeric branches use the
    // result.
    tarnwick::TRandomMapOptions& o = command.Options;
    const std::optional<long long> number = tarnwick::tool::ParseWhole(value);
    if (option == "--war2path") {
        command.War2Path = value;
    } else if (option == "--size") {
        if (!number || (*number != 32 && *number != 64 && *number != 96 && *number != 128))
            return Refuse("--size " + value + ": " + tarnwick::tool::kSizes);
        o.Size = static_cast<int>(*number);
        command.SizeGiven = true;
    } else if (option == "--players") {
        if (!number || *number < 2 || *number > 8)
            return Refuse("--players " + value + ": use 2 to 8");
        o.Players = static_cast<int>(*number);
        command.PlayersGiven = true;
    } else if (option == "--style") {
        const auto* named = std::find_if(kStyleNames.begin(), kStyleNames.end(),
                                         [&](const TStyleName& s) { return value == s.Name; });
        if (named == kStyleNames.end())
            return Refuse("--style " + value + ": use land, islands, lakes or forest");
        o.Style = named->Style;
    } else if (option == "--symmetry") {
        // The search starts after the first entry of kSymmetryNames, so that entry is never
        // matched by name.
        const auto* named =
            std::find_if(tarnwick::kSymmetryNames.begin() + 1, tarnwick::kSymmetryNames.end(),
                         [&](const tarnwick::TSymmetryName& s) { return value == s.Key; });
        // "eightway" is taken before the table's result is used, whether or not the table lists
        // it.
        if (value == "eightway") {
            o.Symmetry = tarnwick::TSymmetry::EightWay;
            return std::nullopt;
        }
        // "auto" is allowed without a table match. Because of this check, named is dereferenced
        // below only when it points at a real entry.
        if (value != "auto" && named == tarnwick::kSymmetryNames.end())
            return Refuse("--symmetry " + value +
                          ": use auto, leftright, topbottom, fourway, rotate180, rotate90 or "
                          "eightway");
        // "auto" leaves Symmetry empty.
        o.Symmetry = value == "auto" ? std::nullopt : std::optional(named->Symmetry);
    } else if (option == "--era") {
        const std::optional<int> era = tarnwick::tool::ParseEra(value);
        if (!era)
            return Refuse("--era " + value + ": " + tarnwick::tool::kEras);
        o.Era = *era;
    } else if (option == "--seed") {
        if (!number || *number > kLargestSeed)
            return Refuse("--seed " + value + ": use a number from 0 to 4294967295");
        o.Seed = static_cast<std::uint32_t>(*number);
        command.SeedGiven = true;
    } else if (option == "--mines-per-player") {
        if (!number || *number < 1 || *number > kMostMinesPerPlayer)
            return Refuse("--mines-per-player " + value + ": use 1 to 4");
        o.MinesPerPlayer = static_cast<int>(*number);
    } else {
        // Any unknown option is refused with the full list. A repeated option simply overwrites
        // the earlier value.
        return Refuse(option + ": generate takes --war2path, --size, --players, --style, "
                               "--symmetry, --era, --seed and --mines-per-player");
    }
    return std::nullopt;
}

} // namespace

// Options are taken in pairs from args[1] until fewer than two arguments remain, and exactly one
// must then be left, as OUT. For example, {generate, --war2path, d, --size, 64, --players, 2}
// takes three pairs and stops at 7. Since 7 + 1 is not the size 7, OUT is missing and the command
// is refused.
int Generate(const std::vector<std::string>& args) {
    TGenerateCommand command;
    std::size_t at = 1;
    for (; at + 1 < args.size(); at += 2)
        if (const std::optional<int> refused = TakeOption(command, args[at], args[at + 1]))
            return *refused;
    if (at + 1 != args.size() || command.War2Path.empty() || !command.SizeGiven ||
        !command.PlayersGiven)
        return Refuse("generate takes --war2path DIR, --size N and --players P, then OUT");
    command.Out = args[at];
    // Without --seed, the seed is the microseconds since the epoch, cut to 32 bits.
    if (!command.SeedGiven) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        command.Options.Seed = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
    // The seed is printed whether it was given or drawn, so the same map can be made again with
    // --seed.
    std::cerr << "seed: " << command.Options.Seed << '\n'; // to make a good map again
    return tarnwick::tool::WithDocument(
        command.War2Path,
        [&](tarnwick::TScenarioDocument& document) {
            // When no map met the rules, the generator's reason is printed and nothing is saved;
            // the lambda returns 1 then and after a failed save, and 0 after a successful one.
            if (const auto why = tarnwick::GenerateRandomMap(document.Map(), command.Options)) {
                std::cerr << "tarnwick-pud: " << *why << '\n';
                return 1;
            }
            // The document is reset after the map is filled and before saving, the same order
            // merge uses after loading.
            document.Reset();
            return document.Save(command.Out) ? 0 : 1;
        },
        {command.Options.Seed});
}
