/*
 * Implements the thumbnail command: it parses the options, then writes the map's minimap, scaled
 * to fit the requested size, as a PNG. The scenario is opened as the editor does, with the fixed
 * picture seed, when a --war2path is given or when the editor's last game directory holds
 * DATA/MAINDAT.WAR. Otherwise only the stored terrain layers are read, and each tile is coloured
 * by its terrain class, with unit footprints taken from the demo unit facts. Both paths write
 * through WritePng and return 0 or 1; a wrong command line returns 2.
 */
#include "Thumbnail.h"

#include "demodata/GameFacts.h"
#include "editor/Thumbnail.h"
#include "editor/UnitRoles.h"
#include "platform/PngFile.h"
#include "platform/SafeFile.h"
#include "ToolDocument.h"

#include <filesystem>
#include <optional>

namespace {

struct TThumbnailOptions {
    std::string War2Path, In, Out;
    bool War2PathGiven = false;
    int Size = 0;
};

std::optional<TThumbnailOptions> ParseOptions(const std::vector<std::string>& args) {
    TThumbnailOptions options;
    std::vector<std::string> files;
    // Scanning starts at 1 because args[0] is the command word. A flag given as the last word has
    // no value, so it is taken as a file name, and the file count then fails.
    for (std::size_t at = 1; at < args.size(); ++at) {
        const bool hasValue = at + 1 < args.size();
        if (args[at] == "--war2path" && hasValue) {
            options.War2Path = args[++at];
            options.War2PathGiven = true;
        } else if (args[at] == "--size" && hasValue) {
            const std::string& text = args[++at];
            // atoi accepts leading digits, so the round trip through to_string sets Size to 0 for
            // text such as "064" or "64px", and that then fails the range check below.
            options.Size = std::atoi(text.c_str());
            if (text != std::to_string(options.Size))
                options.Size = 0;
        } else {
            files.push_back(args[at]);
        }
    }
    if (files.size() != 2 || options.Size < tarnwick::kSmallestThumbnail ||
        options.Size > tarnwick::kLargestThumbnail)
        return std::nullopt;
    options.In = files[0];
    options.Out = files[1];
    return options;
}

// The footprint of a unit type for the class picture: its width and height in tiles and whether it
// flies. A type outside the fact table gets a default shape instead of an out-of-range read.
tarnwick::TUnitShape ShapeOfFacts(int type) {
    if (type < 0 || type >= tarnwick::demo::kUnitFactCount)
        return {};
    const auto& facts = tarnwick::demo::kUnitFacts[static_cast<std::size_t>(type)];
    return {facts.TileWidth, facts.TileHeight, (facts.Flags & tarnwick::ufFlying) != 0};
}

bool WritePng(const tarnwick::TRgbImage& picture, const std::string& out) {
    // The width is passed as the row stride, so the rows are taken as tightly packed.
    const std::vector<std::uint8_t> png =
        tarnwick::EncodePng(picture.Pixels.data(), picture.Width, picture.Height,
                            static_cast<std::size_t>(picture.Width));
    try {
        // A failed write throws; it is turned into a message and false, so callers only map the
        // result to an exit status.
        tarnwick::WriteFileAtomically(out, png);
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: cannot write \"" << out << "\": " << error.what() << '\n';
        return false;
    }
    return true;
}

// Without game data: the terrain classes of the tiles as the file stores them.
int ClassThumbnail(const TThumbnailOptions& options) {
    try {
        // Reading or parsing failures throw, and the catch below reports them with IN's name and
        // status 1.
        const auto layers = tarnwick::ReadPudLayers(tarnwick::ReadScenarioBytes(options.In));
        const auto picture = tarnwick::TerrainClassPicture(layers, ShapeOfFacts);
        return WritePng(tarnwick::ScaledToFit(picture, options.Size), options.Out) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "tarnwick-pud: \"" << options.In << "\": " << error.what() << '\n';
        return 1;
    }
}

// A directory of the game's data: where MAINDAT.WAR is.
bool HasGameData(const std::string& war2path) {
    std::error_code error;
    return !war2path.empty() &&
           std::filesystem::is_regular_file(
               tarnwick::FindIgnoringCase(tarnwick::FindIgnoringCase(war2path, "DATA"),
                                          "MAINDAT.WAR"),
               error);
}

} // namespace

int Thumbnail(const std::vector<std::string>& args) {
    auto options = ParseOptions(args);
    if (!options) {
        std::cerr << "tarnwick-pud: thumbnail takes --size S (" << tarnwick::kSmallestThumbnail
                  << " to " << tarnwick::kLargestThumbnail
                  << " pixels) and --war2path DIR, then IN and OUT.png\n";
        return 2;
    }
    std::error_code error;
    // The error_code overload does not throw, and it reports false when OUT does not exist yet, so
    // only an existing OUT that is the same file as IN is refused.
    if (std::filesystem::equivalent(options->In, options->Out, error)) {
        std::cerr << "tarnwick-pud: thumbnail writes a picture: OUT must be another file than IN\n";
        return 2;
    }
    if (!options->War2PathGiven)
        options->War2Path = tarnwick::tool::SettingsGameDirectory();
    // An explicit --war2path is always used, even if it holds no game data, so its failure is
    // reported by WithScenario. Only the directory taken from the settings is tested before use.
    if (!options->War2PathGiven && !HasGameData(options->War2Path))
        return ClassThumbnail(*options);
    return tarnwick::tool::WithScenario(
        options->War2Path, options->In,
        [&](tarnwick::TMapData& map) {
            return WritePng(tarnwick::ScaledToFit(tarnwick::MiniMapPicture(map), options->Size),
                            options->Out)
                       ? 0
                       : 1;
        },
        tarnwick::tool::kPictureSeed);
}
