/*
 * Builds the two demo game archives in memory and writes them to disk. MakeDemoArchives first
 * plans which sprite entries exist. It fills the main archive with the unit data bodies built from
 * that plan, the grid body, each era's tileset and the unit sprites, and fills the string archive
 * with the unit name table; Build then turns each writer into bytes. WriteDemoGameData creates the
 * DATA folder and writes the files, turning each failure into an ETarnwickError that names the
 * path.
 */
#include "demodata/DemoData.h"

#include "demodata/DemoSprites.h"
#include "demodata/DemoStrings.h"
#include "demodata/DemoTileset.h"
#include "demodata/DemoUnitData.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"

#include <system_error>

namespace tarnwick::demo {

namespace {

constexpr int kStrdatSlotCount = 8;

// Each era's four tileset parts go at fixed offsets from that era's base entry, so each era needs
// its own base in kEraTilesetBase.
void AddTilesets(TWarArchiveWriter& maindat) {
    for (int era = 0; era < kEraCount; ++era) {
        TDemoTileset tileset = MakeDemoTileset(era);
        const int base = kEraTilesetBase[static_cast<std::size_t>(era)];
        // Palettes are stored as they are, the other parts packed.
        maindat.SetEntry(base + tsPalette, std::move(tileset.Palette), false);
        maindat.SetEntry(base + tsMMI, std::move(tileset.MMI), true);
        maindat.SetEntry(base + tsMMT, std::move(tileset.MMT), true);
        maindat.SetEntry(base + tsTMI, std::move(tileset.TMI), true);
    }
}

// An entry number below zero means the type has no picture in that slot. The all-era picture is
// drawn in the forest era; each per-era entry is drawn in its own era.
void AddSprites(TWarArchiveWriter& maindat, const TGraphicsPlan& plan) {
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto ut = static_cast<std::size_t>(t);
        if (plan.AllEras[ut] >= 0)
            maindat.SetEntry(plan.AllEras[ut], EncodeSpriteEntry(DrawUnitFrames(t, eraForest)),
                             true);
        for (int era = 0; era < kEraCount; ++era) {
            const int entry = plan.PerEra[static_cast<std::size_t>(era)][ut];
            if (entry >= 0)
                maindat.SetEntry(entry, EncodeSpriteEntry(DrawUnitFrames(t, era)), true);
        }
    }
}

// Rethrows write errors with the path put in front, so the message tells which of the files
// failed.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const ETarnwickError& error) {
        throw ETarnwickError("Cannot write \"" + path.string() + "\": " + error.what());
    }
}

} // namespace

TDemoArchives MakeDemoArchives() {
    // The plan comes first because both unit data bodies and the sprite entries use the same entry
    // numbers from it.
    const TGraphicsPlan plan = PlanGraphicsEntries();
    TWarArchiveWriter maindat(kMaindatId, kDemoSlotCount);
    maindat.SetEntry(kDefaultUdtaEntry, MakeBaseUdtaBody(plan), true);
    maindat.SetEntry(kDefaultUgrdEntry, MakeUgrdBody(), false);
    maindat.SetEntry(kExpansionUdtaEntry, MakeExpansionUdtaBody(plan), true);
    AddTilesets(maindat);
    AddSprites(maindat, plan);

    TWarArchiveWriter strdat(kStrdatId, kStrdatSlotCount);
    strdat.SetEntry(kUnitNamesEntry, MakeUnitNameTable(), true);
    return {maindat.Build(), strdat.Build()};
}

void WriteDemoGameData(const std::filesystem::path& dir, const TDemoArchives& archives) {
    std::error_code ec;
    // The error code form is used so a failure can be rethrown as an ETarnwickError with the
    // folder's path.
    std::filesystem::create_directories(dir / "DATA", ec);
    if (ec)
        throw ETarnwickError("Cannot create \"" + (dir / "DATA").string() + "\": " + ec.message());
    // An empty file is written at this path.
    WriteFile(dir / "WAR2.EXE", {});
    WriteFile(dir / "DATA" / "MAINDAT.WAR", archives.Maindat);
    WriteFile(dir / "DATA" / "STRDAT.WAR", archives.Strdat);
}

} // namespace tarnwick::demo
