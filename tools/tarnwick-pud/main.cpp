// tarnwick-pud: looks into PUD files and rewrites them through the editor's document, without a
// display. For people who script their maps, and for our own checks.

#include "Diff.h"
#include "editor/FileCommands.h"
#include "editor/MapAnalysis.h"
#include "editor/PlacementRules.h"
#include "editor/ScenarioDocument.h"
#include "Generate.h"
#include "Merge.h"
#include "terrain/TerrainJoins.h"
#include "Thumbnail.h"
#include "ToolDocument.h"
#include "ToolOptions.h"
#ifdef TARNWICK_WITH_RENDER
#include "Render.h"
#endif
#include "gamedata/UnitGraphics.h"
#include "platform/BinaryFile.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/SilentDialogs.h"
#include "platform/Version.h"
#include "scenario/MapData.h"
#include "scenario/PudInfo.h"
#include "scenario/SideFileImport.h"
#include "terrain/ResizeMap.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tarnwick::tool::kSizes;
using tarnwick::tool::ParseEra;
using tarnwick::tool::Refuse;
using tarnwick::tool::TConsoleDialogs;
using tarnwick::tool::WithDocument;
using tarnwick::tool::WithScenario;

// Printed to standard output for --help, and to standard error for any command line that main does
// not recognise.
constexpr const char* kUsage =
    "Usage:\n"
    "  tarnwick-pud info FILE\n"
    "      List the chunks of a PUD file with their lengths, the map size, era fields, version,\n"
    "      description, units per owner and anything the editor would read differently.\n"
    "  tarnwick-pud resave --war2path DIR IN OUT\n"
    "      Read IN into a scenario (game data from DIR, the WarCraft II directory) and write it\n"
    "      to OUT as the editor saves it (with a rebuilt region map), after the checks the\n"
    "      editor's Save makes; a scenario they refuse is not written (exit status 1).\n"
    "  tarnwick-pud newmap --war2path DIR --size N --era E OUT\n"
    "      Write a new scenario of N x N cells (32, 64, 96 or 128) in era E (0 Forest, 1 Winter,\n"
    "      2 Wasteland, 3 Swamp, or the era's name), covered with light grass.\n"
    "  tarnwick-pud import --war2path DIR IN SIDEFILE OUT\n"
    "      Read IN, replace its rules with those of SIDEFILE (.unt, .un, .up, .pl, .alo or .alw,\n"
    "      as File > Import does) and write it to OUT. OUT is not written on failure.\n"
    "  tarnwick-pud regions --war2path DIR IN OUT\n"
    "      Read IN, rebuild its region map (REGM) and write it to OUT.\n"
    "  tarnwick-pud resize --war2path DIR IN OUT SIZE [--anchor A | --offset X,Y] [--fill F]\n"
    "      Give IN's map the size SIZE (32, 64, 96 or 128) and write it to OUT. The old map\n"
    "      sits at anchor A (top-left, top, top-right, left, center, right, bottom-left, bottom,\n"
    "      bottom-right; center by default, rounded down) or with its top-left cell at (X,Y);\n"
    "      new cells get terrain F (water, grass, dirt, rock or tree; grass by default). The\n"
    "      units that no longer fit are removed and listed on standard error. OUT is not\n"
    "      written on failure.\n"
    "  tarnwick-pud check --war2path DIR FILE\n"
    "      List every unit standing where the editor's placement rules refuse it, and every\n"
    "      cell whose tile does not join its neighbour's by the rule the terrain brush keeps;\n"
    "      exit status 1 when there is one.\n"
    "  tarnwick-pud render --war2path DIR [--minimap SCALE | [--zoom Z] [--no-units]\n"
    "                      [--no-marks] [--grid] [--area X,Y,W,H]\n"
    "                      [--placement TYPE [--player P]]] IN OUT.png\n"
    "      Draw the map as the editor's map view shows it into a PNG file: at zoom Z (400, 200,\n"
    "      100, 50, 25 or 12.5 percent; 100 by default), without units or the marks of special\n"
    "      units, with the movement grid, only the W x H cells from (X,Y), with the placement\n"
    "      overlay of unit TYPE (its number or its name) for player P (1 to 8 or neutral; 1 by\n"
    "      default). With --minimap, its minimap at a scale of 1, 2 or 3 pixels per cell\n"
    "      instead.\n"
    "  tarnwick-pud analyze [--war2path DIR] [--json] FILE\n"
    "      How fair the map is for its players: per start location the nearest gold mine by\n"
    "      land, the mines and gold within 20 steps, which other starts it reaches by land,\n"
    "      only by water or only by air, and a line per measure naming the spread. Without\n"
    "      --war2path, the game directory the editor last used.\n"
    "  tarnwick-pud thumbnail [--war2path DIR] --size S IN OUT.png\n"
    "      Write the map's minimap (terrain and units) scaled so that its larger side is S\n"
    "      pixels (16 to 1024). Without game data (no --war2path and none the editor last used)\n"
    "      each cell is coloured by its kind of terrain.\n"
    "  tarnwick-pud generate --war2path DIR --size N --players P [--style S] [--symmetry M]\n"
    "                        [--era E] [--seed K] [--mines-per-player G] OUT\n"
    "      Make a random map that is fair by construction: style S (land, islands, lakes or\n"
    "      forest), painted with the terrain brush under symmetry M (auto: the one that gives\n"
    "      the players the same ground), G gold mines per player (1 to 4), and a start location\n"
    "      for each player; checked by the placement rules and the fairness analysis before it\n"
    "      is written. The seed K (from the clock by default) is printed as \"seed: K\"; the\n"
    "      same options and seed give the same map. Exit status 1 when no map met every rule.\n"
    "  tarnwick-pud diff [--json] A B\n"
    "      What differs between two scenarios, without game data: size and era, the changed\n"
    "      cells of each layer as areas, the units added, removed, changed and moved, and the\n"
    "      rules one line each. Exit status 0 when nothing a save writes differs, 1 when\n"
    "      something does, 2 on trouble. --json gives the same as one JSON object.\n"
    "  tarnwick-pud diff --text FILE\n"
    "      The scenario as text, its rules and units one per line and each layer a row per\n"
    "      line, for git's textconv.\n"
    "  tarnwick-pud merge [--war2path DIR] BASE OURS THEIRS OUT\n"
    "      Merge the changes of OURS and THEIRS to their common BASE into OUT, by cells, units\n"
    "      and rules: a change on one side is taken, the same change on both once, different\n"
    "      changes to one cell, unit or rule are conflicts, listed on standard error, where OUT\n"
    "      keeps OURS' side. So are seams between the sides' changes where the terrain does not\n"
    "      join, and units on changed ground that may no longer stand there. Exit status 0\n"
    "      when merged cleanly, 1 with conflicts, 2 on trouble (OUT untouched). Without\n"
    "      --war2path, the game directory the editor last used.\n"
    "  tarnwick-pud --help | --version\n";

// Reads the whole file into memory and prints the PUD inspection, without game data. Only a
// failure to open or read the file is caught, and it gives status 1.
int Info(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        tarnwick::TDiskReadFile file(path);
        // The buffer is sized to the file's length so that one read from offset 0 fills it.
        bytes.resize(static_cast<std::size_t>(file.Size()));
        file.ReadExactly(0, bytes.data(), bytes.size());
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: " << error.what() << '\n';
        return 1;
    }
    std::cout << "file: " << path << '\n' << tarnwick::FormatPudInfo(tarnwick::InspectPud(bytes));
    return 0;
}

// Runs the editor's pre-save checks on the open map, with questions answered by the document's
// dialogs; false means the scenario must not be written.
bool SaveChecks(tarnwick::TScenarioDocument& document) {
    return tarnwick::RunSaveChecks(document.Map(), document.Dialogs());
}

// Opens IN and saves it to OUT through the document. resave passes checked as true, so the save
// checks can refuse the write; regions passes false, and the check lambda then always approves.
int Resave(const std::string& war2path, const std::string& in, const std::string& out,
           bool checked) {
    return WithDocument(war2path, [&](tarnwick::TScenarioDocument& document) {
        if (document.Open(in) != tarnwick::TOpenOutcome::Opened)
            return 1;
        // The checks are handed to Save as a callable rather than run here, so Save decides when
        // they run relative to writing.
        const auto checks = [&] { return !checked || SaveChecks(document); };
        return document.Save(out, checks) ? 0 : 1;
    });
}

// File > Import without a display: IN with the rules of SIDEFILE, written to OUT as Save does.
int Import(const std::string& war2path, const std::string& in, const std::string& sideFile,
           const std::string& out) {
    return WithDocument(war2path, [&](tarnwick::TScenarioDocument& document) {
        // Open and Import short-circuit. A file that does not open is never imported into, and a
        // failed import returns 1 before Save is called, so OUT is not written.
        if (document.Open(in) != tarnwick::TOpenOutcome::Opened || !document.Import(sideFile))
            return 1;
        return document.Save(out, [&] { return SaveChecks(document); }) ? 0 : 1;
    });
}

int NewMap(const std::string& war2path, const std::string& sizeText, const std::string& eraText,
           const std::string& out) {
    const std::optional<int> era = ParseEra(eraText);
    // atoi plus the to_string round trip accepts only the canonical spelling. "64" passes, while
    // "064", "64x" and "+64" each parse to 64, whose text differs from what was typed, so they are
    // refused.
    const int size = std::atoi(sizeText.c_str());
    if ((size != 32 && size != 64 && size != 96 && size != 128) || sizeText != std::to_string(size))
        return Refuse("--size " + sizeText + ": " + kSizes);
    if (!era)
        return Refuse("--era " + eraText + ": " + tarnwick::tool::kEras);
    return WithDocument(war2path, [&](tarnwick::TScenarioDocument& document) {
        // A failed New skips Save through && and gives 1. No save checks are passed for a new map.
        return document.New(size, *era) && document.Save(out) ? 0 : 1;
    });
}

// Owners are numbered from 0 inside the map and printed from 1, so owner 0 reads "player 1"; the
// neutral owner gets its own word.
std::string OwnerName(int owner) {
    return owner == tarnwick::kNeutralOwner ? std::string("neutral")
                                            : "player " + std::to_string(owner + 1);
}

// The name of one unit type, taken from the list formatter with a single entry.
std::string UnitName(const tarnwick::TMapData& map, int type) {
    return tarnwick::UnitNameList(map, {type});
}

// Prints each unit the placement rules refuse and each unjoined terrain cell to standard output,
// and returns 1 if either list is non-empty. Both checks always run, so one report lists every
// problem.
int Check(const std::string& war2path, const std::string& file) {
    return WithScenario(war2path, file, [&](tarnwick::TMapData& map) {
        int refused = 0;
        for (const tarnwick::TPudUnit& unit : map.Units) {
            if (tarnwick::IsValidUnitPosition(map, {}, unit.type, unit.x, unit.y, &unit,
                                              unit.Player()))
                continue;
            std::cout << UnitName(map, unit.type) << ", " << OwnerName(unit.Player()) << ", at ("
                      << unit.x << "," << unit.y << ")\n";
            ++refused;
        }
        const std::vector<tarnwick::TUnjoined> unjoined = tarnwick::UnjoinedTerrain(map);
        for (const tarnwick::TUnjoined& cell : unjoined)
            std::cout << tarnwick::UnjoinedText(cell) << "\n";
        return refused == 0 && unjoined.empty() ? 0 : 1;
    });
}

// Parses "X,Y" for --offset. Only the first comma splits, so "1,2,3" leaves "2,3" as Y; its atoi
// value 2 does not round-trip, so it is refused. Each coordinate must be canonical and within -127
// to 127; for example, "-10,5" gives (-10, 5).
std::optional<std::pair<int, int>> ParseOffset(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string xText = text.substr(0, comma), yText = text.substr(comma + 1);
    const int x = std::atoi(xText.c_str()), y = std::atoi(yText.c_str());
    if (xText != std::to_string(x) || yText != std::to_string(y) || x < -127 || x > 127 ||
        y < -127 || y > 127)
        return std::nullopt;
    return std::pair(x, y);
}

// resize --war2path DIR IN OUT SIZE [--anchor A | --offset X,Y] [--fill F]
int Resize(const std::vector<std::string>& args) {
    // main passes only lists of at least six words here, so args[5] is SIZE, and args[2], args[3]
    // and args[4] are DIR, IN and OUT.
    const std::string& sizeText = args[5];
    const int size = std::atoi(sizeText.c_str());
    if (!tarnwick::IsGameMapSize(size) || sizeText != std::to_string(size))
        return Refuse("SIZE " + sizeText + ": " + kSizes);
    std::optional<int> anchor;
    std::optional<std::pair<int, int>> offset;
    tarnwick::TResizeFill fill = tarnwick::TResizeFill::Grass;
    // Options come in pairs from index 6, so i advances by two. The value check below refuses a
    // trailing option that has no value.
    for (std::size_t i = 6; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--anchor" && option != "--offset" && option != "--fill")
            return Refuse(option + ": resize takes --anchor, --offset and --fill");
        if (i + 1 >= args.size())
            return Refuse(option + ": give its value");
        const std::string& value = args[i + 1];
        if (option == "--fill") {
            const auto named = tarnwick::ResizeFillNamed(value);
            if (!named)
                return Refuse("--fill " + value + ": use water, grass, dirt, rock or tree");
            fill = *named;
        } else if (anchor || offset) {
            return Refuse(option + ": give one --anchor or one --offset");
        } else if (option == "--anchor") {
            // The assignment inside the test stores the parsed anchor and refuses the option when
            // the name is unknown.
            if (!(anchor = tarnwick::ResizeAnchorNamed(value)))
                return Refuse("--anchor " + value +
                              ": use top-left, top, top-right, left, center, right, "
                              "bottom-left, bottom or bottom-right");
        } else if (!(offset = ParseOffset(value))) {
            return Refuse("--offset " + value + ": use X,Y with each from -127 to 127");
        }
    }
    // Every option is checked before the scenario is opened, so a wrong command line is refused
    // with status 2 before any scenario is read.
    return WithScenario(args[2], args[3], [&](tarnwick::TMapData& map) {
        tarnwick::TResizePlan plan{size, 0, 0, fill};
        // An explicit offset is used as given; otherwise the chosen anchor, or the value 4 when
        // none was given, turns the old and new widths into an offset.
        std::tie(plan.OffsetX, plan.OffsetY) =
            offset ? *offset : tarnwick::AnchorOffset(map.Width(), size, anchor.value_or(4));
        // The old map overlaps along an axis when its span from shift to shift plus the old width
        // meets 0 to size. For example, a 64-wide map at shift -70 ends at -6, and at shift 100
        // into a 96 map it starts past the edge; both are refused with status 2, even though the
        // scenario was read.
        const auto overlaps = [&](int shift) { return shift < size && shift + map.Width() > 0; };
        if (!overlaps(plan.OffsetX) || !overlaps(plan.OffsetY)) {
            std::cerr << "tarnwick-pud: the old map would not overlap the new one\n";
            return 2;
        }
        // The units the plan leaves out are listed before ResizeMap runs, while map.Units still
        // holds them at their old indices and positions.
        for (const std::size_t i : tarnwick::UnitsLeftOut(map, plan)) {
            const tarnwick::TPudUnit& unit = map.Units[i];
            std::cerr << "tarnwick-pud: removed: " << UnitName(map, unit.type) << ", "
                      << OwnerName(unit.Player()) << ", at (" << unit.x << "," << unit.y << ")\n";
        }
        tarnwick::ResizeMap(map, plan); // rebuilds the region map itself
        // Saves through the map, not through the document's Save, so no save checks run for
        // resize.
        return map.SaveToPud(args[4]) ? 0 : 1;
    });
}

#ifdef TARNWICK_WITH_RENDER
// A picture goes to a ".png" file (any case) that is not the scenario read.
bool WritablePicture(const std::string& in, const std::string& out) {
    // The extension is lowercased byte by byte, so ".PNG" and ".Png" both count.
    std::string extension = std::filesystem::path(out).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::error_code error;
    // equivalent only succeeds when both paths exist, so a new OUT is never reported as the same
    // file. The lexical comparison also catches spellings such as "a/./map.pud" against
    // "a/map.pud" without touching the disk.
    const bool same = std::filesystem::equivalent(in, out, error) ||
                      std::filesystem::path(in).lexically_normal() ==
                          std::filesystem::path(out).lexically_normal();
    return extension == ".png" && !same;
}

// Parses X,Y,W,H. The first three parts end at a comma and the last runs to the end of the text,
// so "1,2,3,4,5" makes H "4,5", which is refused. Each part must be canonical and from 0 to 128;
// "10,20,30,40" becomes the rectangle from (10,20) to (40,60).
std::optional<tarnwick::TRect> ParseArea(const std::string& text) {
    int values[4] = {};
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t end = k < 3 ? text.find(',', at) : text.size();
        if (end == std::string::npos)
            return std::nullopt;
        const std::string part = text.substr(at, end - at);
        values[k] = std::atoi(part.c_str());
        if (part != std::to_string(values[k]) || values[k] < 0 || values[k] > 128)
            return std::nullopt;
        at = end + 1;
    }
    return tarnwick::TRect{values[0], values[1], values[0] + values[2], values[1] + values[3]};
}

// "1" to "8" or "neutral": the owner number.
std::optional<int> PlayerNamed(const std::string& text) {
    if (text == "neutral")
        return tarnwick::kNeutralOwner;
    // Players are typed from 1 and stored from 0, so "3" gives owner 2.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '8')
        return text[0] - '1';
    return std::nullopt;
}

// A unit type by its number (0 to 109) or by its name as the game data give it, in any case.
std::optional<int> UnitTypeNamed(const tarnwick::TMapData& map, const std::string& text) {
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // A number matches directly. A name is compared, ignoring case, with the map's text for the
    // type, looked up at type + 1. Empty text never matches by name, so an empty unit text cannot
    // be picked by "".
    for (int type = 0; type < tarnwick::kUnitTypes; ++type)
        if (text == std::to_string(type) ||
            (!text.empty() && lower(map.UnitText(type + 1)) == lower(text)))
            return type;
    return std::nullopt;
}

#endif

// render --war2path DIR [--minimap SCALE | picture options] IN OUT
int Render(const std::vector<std::string>& args) {
#ifdef TARNWICK_WITH_RENDER
    // The render options are scanned from index 3, after render, --war2path and DIR. The loop
    // stops while two words remain, and those are IN and OUT.png.
    std::optional<int> scale;
    tarnwick::TPictureOptions options;
    bool pictureOption = false, playerGiven = false;
    std::optional<std::string> placement;
    std::size_t at = 3;
    for (; at + 2 < args.size(); ++at) {
        const std::string& option = args[at];
        const bool flag = option == "--no-units" || option == "--no-marks" || option == "--grid";
        if (!flag && option != "--minimap" && option != "--zoom" && option != "--area" &&
            option != "--placement" && option != "--player")
            return Refuse(option + ": render takes --minimap, --zoom, --no-units, --no-marks, "
                                   "--grid, --area, --placement and --player");
        // Each option updates every flag in one pass. Any option other than --minimap marks a
        // picture option, and the three flags are folded into the options without a branch per
        // flag.
        pictureOption = pictureOption || option != "--minimap";
        options.Units = options.Units && option != "--no-units";
        options.Marks = options.Marks && option != "--no-marks";
        options.Grid = options.Grid || option == "--grid";
        if (flag)
            continue;
        // A valued option needs its value plus IN and OUT after it. With at pointing at the
        // option, at + 3 must still lie inside args.
        if (at + 3 >= args.size())
            return Refuse(option + ": give its value before IN and OUT.png");
        const std::string& value = args[++at];
        if (option == "--minimap") {
            const int number = std::atoi(value.c_str());
            if (number < 1 || number > 3 || value != std::to_string(number))
                return Refuse("--minimap " + value + ": use 1, 2 or 3");
            scale = number;
        } else if (option == "--zoom") {
            const auto zoom = tarnwick::PictureZoomNamed(value);
            if (!zoom)
                return Refuse("--zoom " + value + ": use 400, 200, 100, 50, 25 or 12.5");
            options.Zoom = *zoom;
        } else if (option == "--area") {
            options.Cells = ParseArea(value);
            if (!options.Cells)
                return Refuse("--area " + value + ": use X,Y,W,H with each from 0 to 128");
            if (options.Cells->Empty())
                return Refuse("--area " + value + ": the area is empty");
        } else if (option == "--placement") {
            placement = value;
        } else {
            const auto owner = PlayerNamed(value);
            // A second --player is refused even when its value is valid.
            if (!owner || playerGiven)
                return Refuse("--player " + value + ": use one of 1 to 8 or neutral");
            options.PlacementOwner = *owner;
            playerGiven = true;
        }
    }
    if (at + 2 != args.size())
        return Refuse("render takes the options, then IN and OUT.png");
    // --minimap excludes every picture option, since the minimap path ignores them; for example,
    // --minimap 2 --grid is refused.
    if (scale && pictureOption)
        return Refuse("--minimap: draws the minimap alone, without the picture options");
    if (playerGiven && !placement)
        return Refuse("--player: goes with --placement TYPE");
    // IN and OUT.png are the last two words, where the loop stopped.
    const std::string &in = args[at], &out = args[at + 1];
    if (!WritablePicture(in, out)) {
        std::cerr << "tarnwick-pud: render writes a PNG picture: OUT must end in \".png\" and "
                     "be another file than IN\n";
        return 2;
    }
    // The fixed picture seed makes anything drawn with random choices come out the same on every
    // run.
    return WithScenario(
        args[2], in,
        [&](tarnwick::TMapData& map) {
            if (placement) {
                // The placement type is resolved only after the scenario is open, because names
                // come from the map's unit texts. An unknown type gives status 2, as a wrong
                // command line does.
                options.PlacementType = UnitTypeNamed(map, *placement);
                if (!options.PlacementType) {
                    std::cerr << "tarnwick-pud: --placement " << *placement
                              << ": no unit type has this number or name\n";
                    return 2;
                }
            }
            return RenderToPng(map, scale, options, out) ? 0 : 1;
        },
        tarnwick::tool::kPictureSeed);
#else
    (void)args;
    // Without the render build, the command is still recognised but always fails with status 1.
    std::cerr << "tarnwick-pud: this build has no Qt, so it cannot render\n";
    return 1;
#endif
}

// analyze [--war2path DIR] [--json] FILE
int Analyze(const std::vector<std::string>& args) {
    std::string war2path;
    // good starts false when only "analyze" is given, so the loop is skipped and the usage message
    // follows. The loop leaves the last word for FILE.
    bool json = false, good = args.size() >= 2;
    std::size_t at = 1;
    for (; good && at + 1 < args.size(); ++at) {
        // --war2path needs both its value and FILE after it. Otherwise the word falls through to
        // the last branch and the command line is refused.
        if (args[at] == "--war2path" && at + 2 < args.size())
            war2path = args[++at];
        else if (args[at] == "--json")
            json = true;
        else
            good = false;
    }
    if (!good || at + 1 != args.size()) {
        std::cerr << "tarnwick-pud: analyze takes --war2path DIR and --json, then FILE\n";
        return 2;
    }
    // An empty --war2path value also falls back to the settings.
    if (war2path.empty())
        war2path = tarnwick::tool::SettingsGameDirectory();
    if (war2path.empty()) {
        std::cerr << "tarnwick-pud: no game directory: give --war2path DIR\n";
        return 2;
    }
    // The analysis is printed either as JSON with a trailing newline or as text, and the command
    // always returns 0, so an unfair map is reported but is not an error.
    return WithScenario(war2path, args[at], [&](tarnwick::TMapData& map) {
        const tarnwick::TMapFairness fairness = tarnwick::AnalyzeFairness(map);
        std::cout << (json ? tarnwick::FairnessJson(fairness) + "\n"
                           : tarnwick::FairnessText(fairness));
        return 0;
    });
}

} // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << tarnwick::kVersionLine << '\n';
        return 0;
    }
    // Commands with a fixed shape are matched on their exact word count and on --war2path in
    // second place. The other commands pass the whole argument list to their own parser.
    if (args.size() == 2 && args[0] == "info")
        return Info(args[1]);
    // resave and regions share Resave; only regions skips the save checks.
    if (args.size() == 5 && args[0] == "resave" && args[1] == "--war2path")
        return Resave(args[2], args[3], args[4], true);
    if (args.size() == 5 && args[0] == "regions" && args[1] == "--war2path")
        return Resave(args[2], args[3], args[4], false);
    if (args.size() == 6 && args[0] == "import" && args[1] == "--war2path")
        return Import(args[2], args[3], args[4], args[5]);
    // render and resize only check a minimum word count here, since their options vary; Render and
    // Resize parse the rest.
    if (args.size() >= 5 && args[0] == "render" && args[1] == "--war2path")
        return Render(args);
    if (args.size() >= 6 && args[0] == "resize" && args[1] == "--war2path")
        return Resize(args);
    if (!args.empty() && args[0] == "thumbnail")
        return Thumbnail(args);
    if (!args.empty() && args[0] == "generate")
        return Generate(args);
    if (!args.empty() && args[0] == "merge")
        return Merge(args);
    if (!args.empty() && args[0] == "diff")
        return Diff(args);
    if (!args.empty() && args[0] == "analyze")
        return Analyze(args);
    if (args.size() == 4 && args[0] == "check" && args[1] == "--war2path")
        return Check(args[2], args[3]);
    // newmap accepts its options in this order only, with --size at index 3 and --era at index 5.
    if (args.size() == 8 && args[0] == "newmap" && args[1] == "--war2path" && args[3] == "--size" &&
        args[5] == "--era")
        return NewMap(args[2], args[4], args[6], args[7]);
    // Anything unmatched, including a known command with the wrong shape, prints the usage to
    // standard error and gives status 2.
    std::cerr << kUsage;
    return 2;
}
