// The scenario document: construction from a game directory, default data, names, new maps,
// era changes and the cell accessors.

#include "gamedata/UnitGraphics.h"
#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/Errors.h"
#include "scenario/MapData.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
using testing::ReadAll;
using testing::TDocument;
using testing::TFakeUserDialogs;
using testing::WriteAll;
using testing::WriteDamagedGameDir;

// Builds a TMapData on the directory and returns the text of the ETarnwickError it throws, or an
// empty string when construction succeeds; any other exception type passes through to the test.
std::string ConstructionError(const std::string& dataDir) {
    TFakeUserDialogs dialogs;
    try {
        TMapData map(dataDir, dialogs);
    } catch (const ETarnwickError& error) {
        return error.what();
    }
    return "";
}

// The archives are copied under mixed-case names ("maindat.war", "StrDat.War"), and construction
// still finds both.
TEST(MapDataTest, FindsTheArchivesWhateverTheirCaseAndTrailingSeparator) {
    testing::TTempDir dir;
    std::filesystem::copy_file(testing::MaindatPath(), dir.Path() / "maindat.war");
    std::filesystem::copy_file(testing::GameDir() / "DATA" / "STRDAT.WAR",
                               dir.Path() / "StrDat.War");
    TFakeUserDialogs dialogs;
    // The same directory is given once without and once with a trailing '/', and both give the
    // same DataPath.
    TMapData withoutSeparator(dir.Path().string(), dialogs);
    TMapData withSeparator(dir.Path().string() + "/", dialogs);
    EXPECT_EQ(withoutSeparator.DataPath(), withSeparator.DataPath());
    EXPECT_EQ(withSeparator.DataPath().back(), '/');
    // MaindatFile keeps the spelling found on disk, not the upper-case name used elsewhere in
    // these tests.
    EXPECT_EQ(withSeparator.MaindatFile(), dir.Path() / "maindat.war");
    // Index 1 reads "Footman", which shows the unit names were read from the mixed-case string
    // archive.
    EXPECT_EQ(withSeparator.getUnitString(1), "Footman");
    EXPECT_FALSE(withSeparator.HasMap());
}

TEST(MapDataTest, DefaultDataMustBeThereWithItsLengths) {
    testing::TTempDir dir;
    std::filesystem::copy_file(testing::GameDir() / "DATA" / "STRDAT.WAR",
                               dir.Path() / "STRDAT.WAR");
    // The demo MAINDAT.WAR is read into memory so that single entries can be copied into
    // hand-built archives.
    TMemoryReadFile demo(ReadAll(testing::MaindatPath()));
    TFakeUserDialogs dialogs;
    auto entry = [&](int i) { return *ExtractEntry(demo, i, dialogs); };

    TWarArchiveWriter noExpansion(kMaindatId, 472); // 472 slots: entry 472 cannot exist
    // Only entries 0 and 1 are set, so the archive is valid but lacks the default expansion data
    // the constructor asks for.
    noExpansion.SetEntry(0, entry(0), true);
    noExpansion.SetEntry(1, entry(1), true);
    WriteAll(dir.Path() / "MAINDAT.WAR", noExpansion.Build());
    EXPECT_EQ(ConstructionError(dir.Path().string()),
              "Cannot read default expansion UDTA from maindat.war");

    // With 528 slots the count no longer rules out entry 472, and entry 0 is written one byte
    // short, which gives the UDTA error instead.
    TWarArchiveWriter shortUdta(kMaindatId, 528);
    TBytes udta = entry(0);
    udta.pop_back();
    shortUdta.SetEntry(0, udta, true);
    WriteAll(dir.Path() / "MAINDAT.WAR", shortUdta.Build());
    EXPECT_EQ(ConstructionError(dir.Path().string()), "Invalid default UDTA in maindat.war.");

    // Eight bytes that do not form a valid archive; the error quotes the full path with the
    // upper-case file name.
    WriteAll(dir.Path() / "MAINDAT.WAR", TBytes{25, 0, 0, 0, 0x10, 0, 0xA0, 0x0F});
    EXPECT_EQ(ConstructionError(dir.Path().string()),
              "\"" + (dir.Path() / "MAINDAT.WAR").string() + "\" is not a valid MAINDAT.WAR file.");
}

TEST(MapDataTest, UnitNamesByIndex) {
    TDocument doc;
    // Index 0 is the names table's first string, not a unit's name.
    EXPECT_EQ(doc->getUnitString(0), "Tarnwick demo data");
    EXPECT_EQ(doc->getUnitString(2), "Grunt");
    EXPECT_EQ(doc->getUnitString(159), "Land Attack");
    // Negative and very large indexes both return an empty string and do not throw.
    EXPECT_EQ(doc->getUnitString(-1), "");
    EXPECT_EQ(doc->getUnitString(60000), "");
    doc->UnitNames = {3, 0, 8, 0, 200, 0}; // damaged: offsets beyond the table, count too large
    // Every lookup in the damaged table returns an empty string.
    EXPECT_EQ(doc->getUnitString(0), "");
    EXPECT_EQ(doc->getUnitString(1), "");
    EXPECT_EQ(doc->getUnitString(2), "");
}

TEST(MapDataTest, DefaultsOfANewScenario) {
    TDocument doc;
    TMapData& map = *doc.map;
    // Only the first eight bytes of TYPE are compared with the tag.
    EXPECT_EQ(std::string(map.TYPE.begin(), map.TYPE.begin() + 8), "WAR2 MAP");
    EXPECT_EQ(map.VER, 17);
    EXPECT_EQ(map.OWNR[0], 5);
    EXPECT_EQ(map.OWNR[8], 3);
    EXPECT_EQ(map.OWNR[15], 2);
    EXPECT_EQ(map.SIDE[14], 0);
    EXPECT_EQ(map.SIDE[15], 2);
    EXPECT_EQ(map.SGLD[7], 1000);
    EXPECT_EQ(map.SOIL[8], 0);
    // The first ALOW double word has every bit set, the double word at 64 + 12 holds its own mask,
    // and the one at 192 is zero.
    EXPECT_EQ(GetU32(&map.ALOW[0]), 0xFFFFFFFFu);
    EXPECT_EQ(GetU32(&map.ALOW[64 + 4 * 3]), 0x00004020u);
    EXPECT_EQ(GetU32(&map.ALOW[192]), 0u);
    // UDTA begins with a 16-bit value of 1, and every byte after it matches the default expansion
    // unit data.
    EXPECT_EQ(GetU16(map.UDTA.data()), 1);
    EXPECT_TRUE(std::equal(map.UDTA.begin() + 2, map.UDTA.end(),
                           map.DefaultExpansionUnitData.Data.begin()));
    EXPECT_EQ(map.UdtaLength, 5696);
    EXPECT_EQ(GetU16(map.UGRD.data()), 1);
    // A new scenario marks UDTA and UGRD as present but not ALOW or ERAX.
    EXPECT_TRUE(map.UdtaPresent && map.UgrdPresent && !map.AlowPresent && !map.EraxPresent);
    EXPECT_EQ(map.UnitTileSize(74), std::make_pair(4, 4));
    EXPECT_EQ(map.UnitFlags(93), 0x00200020u);
}

TEST(MapDataTest, NewMapIsLightGrassAndSetsTheEraFields) {
    TDocument doc;
    // The era passed to NewMap appears as EraxValue 3, while EraValue reads 2.
    doc.NewMap(64, 3);
    EXPECT_EQ(doc->Width(), 64);
    EXPECT_EQ(doc->EraValue, 2);
    EXPECT_EQ(doc->EraxValue, 3);
    std::set<int> variants;
    for (std::uint16_t y = 0; y < 64; ++y)
        for (std::uint16_t x = 0; x < 64; ++x) {
            // The upper twelve bits of every tile hold 0x50, every movement value is 0x01 and
            // every oil value is 0.
            ASSERT_EQ(doc->getMTXM(x, y) & 0xFFF0, 0x50);
            ASSERT_EQ(doc->getSQM(x, y), 0x01);
            ASSERT_EQ(doc->getOILM(x, y), 0);
            variants.insert(doc->getMTXM(x, y) & 0x0F);
        }
    // At least two different low-nibble variants must occur among the 4096 cells.
    EXPECT_GT(variants.size(), 1u) << "each cell draws its own plain variant";
}

TEST(MapDataTest, ChangeEraKeepsTheEraValuesAndLoadsPictures) {
    TDocument doc;
    doc.NewMap(32, 0);
    doc->Units = {{3, 4, 0, 1, 0}, {6, 6, 74, 0, 0}};
    // Both units' types (0 and 74) must have their pictures loaded for era 3 once ChangeEra
    // returns.
    doc->ChangeEra(3);
    EXPECT_EQ(doc->Era(), 3);
    // Both era fields stay at the zeros that NewMap(32, 0) set; ChangeEra does not rewrite them.
    EXPECT_EQ(doc->EraValue, 0);
    EXPECT_EQ(doc->EraxValue, 0);
    EXPECT_TRUE(doc->GfxLoaded(0));
    EXPECT_TRUE(doc->GfxLoaded(74));
    EXPECT_EQ(doc->Units[0].owner & 0x0F, 1) << "the facing goes to bits 4-6 only";
    // The era-3 tileset holds 158 × 42 tile-info entries.
    EXPECT_EQ(doc->Terrain().TMI().size(), 158u * 42);
}

// Game data with a missing Winter palette and a missing Footman picture.
class DamagedGameDataTest : public ::testing::Test {
protected:
    // Finds the Footman's entry number from the default expansion data, then builds a damaged game
    // directory that lacks that entry and the era-1 palette. The PUD with one footman is saved
    // from an intact document before the damaged TMapData is built, because that map could not
    // load the picture needed to save it.
    DamagedGameDataTest() {
        TDocument good;
        footmanEntry = GraphicsNumberOf(good->DefaultExpansionUnitData.Data.data(),
                                        kExpansionUdtaBodyLength, 0, 0) -
                       kGraphicsNumberBase;
        WriteDamagedGameDir(dir.Path() / "game", {kEraTilesetBase[1] + tsPalette, footmanEntry});
        good->NewMap(32, 0);
        good->Units = {{3, 4, 0, 0, 0}};
        EXPECT_TRUE(good->SaveToPud((dir.Path() / "footman.pud").string()));
        map = std::make_unique<TMapData>((dir.Path() / "game" / "DATA").string(), dialogs);
        map->SetDefaults();
    }
    testing::TTempDir dir;
    TFakeUserDialogs dialogs;
    std::unique_ptr<TMapData> map;
    int footmanEntry = 0;
};

TEST_F(DamagedGameDataTest, FailedPictureIsReportedAtEveryLoad) {
    const std::string file = (dir.Path() / "footman.pud").string();
    // Two rounds show that a failed picture load is not remembered as done: each load reports the
    // same single message again.
    for (int round = 0; round < 2; ++round) {
        dialogs.messages.clear();
        EXPECT_FALSE(map->LoadFromPud(file)) << round;
        ASSERT_EQ(dialogs.messages.size(), 1u) << round;
        EXPECT_EQ(dialogs.messages[0].text,
                  "Error loading PUD \"" + file + "\": Cannot read graphics from maindat.war");
        EXPECT_FALSE(map->GfxLoaded(0));
    }
}

TEST_F(DamagedGameDataTest, NewMapInABrokenEraKeepsTheScenario) {
    map->NewMap(64, 0);
    map->setMTXM(5, 5, 0x0012);
    map->Units = {{3, 4, 74, 0, 0}};
    // Era 1 has no palette, so NewMap throws, and the checks below show that width, era, tiles,
    // units and the loaded tileset are all left as they were.
    EXPECT_THROW(map->NewMap(32, 1), ETarnwickError);
    EXPECT_EQ(map->Width(), 64);
    EXPECT_EQ(map->Era(), 0);
    EXPECT_EQ(map->getMTXM(5, 5), 0x0012);
    EXPECT_EQ(map->Units.size(), 1u);
    EXPECT_EQ(map->Terrain().LoadedEra(), 0) << "the Forest tileset stays loaded";
    // A later NewMap into an intact era still succeeds.
    map->NewMap(32, 2);
    EXPECT_EQ(map->Era(), 2);
}

TEST(MapDataTest, VisibilityMarksOutsideTheMap) {
    TDocument doc;
    doc.NewMap(32, 0);
    for (std::uint16_t y = 0; y < 32; ++y)
        for (std::uint16_t x = 0; x < 32; ++x)
            doc->setVis(x, y, false);
    // Any coordinate outside the map reads as visible, including 0xFFFF, which would be -1 as a
    // signed value.
    EXPECT_TRUE(doc->getVis(0xFFFF, 0));
    EXPECT_TRUE(doc->getVis(32, 0));
    EXPECT_TRUE(doc->getVis(0, 32));
    EXPECT_FALSE(doc->getVis(31, 31));
    doc->setVis(31, 31, true);
    EXPECT_TRUE(doc->getVis(31, 31));
    // Writes outside the map change nothing, so only the one cell set inside the map holds a 1.
    doc->setVis(32, 0, true); // ignored
    doc->setVis(0xFFFF, 5, true);
    EXPECT_EQ(std::count(doc->VisLayer().begin(), doc->VisLayer().end(), 1), 1);
}

TEST(MapDataTest, TypesBeyondTheTablesAreGuarded) {
    TDocument doc;
    doc.NewMap(32, 0);
    // Each out-of-table type gets a neutral answer: a 1 × 1 size, no flags, a zero box.
    EXPECT_EQ(doc->UnitTileSize(200), std::make_pair(1, 1));
    EXPECT_EQ(doc->UnitFlags(255), 0u);
    EXPECT_EQ(doc->DefaultUnitBoxSize(110), std::make_pair(0, 0));
    // Type 150 is beyond the graphics tables, so loading leaves no picture and UnitGfx returns
    // nullptr.
    doc->LoadGfxFromMaindat(doc->MaindatFile(), 150);
    EXPECT_FALSE(doc->GfxLoaded(150));
    EXPECT_EQ(doc->UnitGfx(150), nullptr);
    doc->LoadGfxFromMaindat(doc->MaindatFile(), 34); // no pictures: not an error
    EXPECT_FALSE(doc->GfxLoaded(34));
}

} // namespace
} // namespace tarnwick
