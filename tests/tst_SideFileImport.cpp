// File > Import of the side formats: each format good, cut short, too long and with the wrong
// name; nothing reaches the document unless the whole file passed.

#include "platform/BinaryFile.h"
#include "scenario/MapData.h"
#include "scenario/SideFileImport.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
using testing::TDocument;

// A chunk is a 4-byte name followed by a 32-bit little-endian length, then the body. Only the low
// two length bytes are set, so lengths must fit in 16 bits: 5696 = 0x1640 writes 0x40 then 0x16.
TBytes Chunk(const char* name, std::uint32_t length, std::uint8_t fill) {
    TBytes bytes(8 + length, fill);
    std::memcpy(bytes.data(), name, 4);
    bytes[4] = static_cast<std::uint8_t>(length);
    bytes[5] = static_cast<std::uint8_t>(length >> 8);
    bytes[6] = bytes[7] = 0;
    return bytes;
}

// Six chunks with an 8-byte header each: 48 + 16 + 16 + 32 + 32 + 32 + 16 = 192 bytes. Chunk
// bodies are filled with 1 to 6 in order.
TBytes PlayerPart() {
    TBytes bytes;
    const std::array<std::pair<const char*, std::uint32_t>, 6> chunks = {
        {{"OWNR", 16}, {"SIDE", 16}, {"SGLD", 32}, {"SLBR", 32}, {"SOIL", 32}, {"AIPL", 16}}};
    std::uint8_t fill = 1;
    for (const auto& [name, length] : chunks) {
        const TBytes chunk = Chunk(name, length, fill++);
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
}

class ImportTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TTempDir dir;
    ImportTest() { doc.NewMap(32, 0); }

    // Messages are cleared first, so Message reports only this import.
    bool Import(const std::string& name, const TBytes& bytes) {
        const std::string path = (dir.Path() / name).string();
        testing::WriteAll(path, bytes);
        doc.dialogs.messages.clear();
        return ImportSideFile(*doc.map, path, doc.dialogs);
    }
    std::string Message() const {
        return doc.dialogs.messages.empty() ? std::string() : doc.dialogs.messages.back().text;
    }
    std::string Error(const std::string& name, const std::string& reason) const {
        return "Error importing " + (dir.Path() / name).string() + ": " + reason;
    }
    // Everything an import can touch, to prove a failure touched nothing.
    TBytes Rules() const {
        // This collects the UDTA, UGRD, ALOW, OWNR, SIDE and SGLD bytes and the ALOW flag; a
        // refused import must leave the result unchanged.
        TBytes all(doc.map->UDTA.begin(), doc.map->UDTA.end());
        all.insert(all.end(), doc.map->UGRD.begin(), doc.map->UGRD.end());
        all.insert(all.end(), doc.map->ALOW.begin(), doc.map->ALOW.end());
        all.insert(all.end(), doc.map->OWNR.begin(), doc.map->OWNR.end());
        all.insert(all.end(), doc.map->SIDE.begin(), doc.map->SIDE.end());
        for (std::uint16_t v : doc.map->SGLD)
            all.push_back(static_cast<std::uint8_t>(v));
        all.push_back(doc.map->AlowPresent);
        return all;
    }
};

// 6478 bytes split into 5696 for UDTA and 6478 - 5696 = 782 for UGRD. UDTA bytes past 5696, such
// as index 5900, keep their old value.
TEST_F(ImportTest, UnitFileFillsTheBaseUnitDataAndTheUpgrades) {
    doc->UdtaPresent = doc->UgrdPresent = false;
    TBytes unt(6478, 0x11);
    std::fill(unt.begin() + 5696, unt.end(), 0x22);
    const std::uint8_t tail = doc->UDTA[5900];
    ASSERT_TRUE(Import("rules.UNT", unt));
    EXPECT_EQ(doc->UDTA[0], 0x11);
    EXPECT_EQ(doc->UDTA[5695], 0x11);
    EXPECT_EQ(doc->UDTA[5900], tail) << "the expansion's part stays";
    EXPECT_EQ(doc->UGRD[0], 0x22);
    EXPECT_EQ(doc->UGRD[781], 0x22);
    EXPECT_TRUE(doc->UdtaPresent && doc->UgrdPresent);
    EXPECT_EQ(doc->UdtaLength, 5696) << "no import changes the UDTA length";
    ASSERT_TRUE(Import("lower.unt", unt)) << "the extension in any letter case";
}

// A .UN UDTA chunk may be 5696 or 5950 bytes long; the shorter one leaves the last 5950 - 5696 =
// 254 bytes alone.
TEST_F(ImportTest, UnitPartsOfBothLengths) {
    const std::uint8_t tail = doc->UDTA[5949];
    ASSERT_TRUE(Import("base.un", Chunk("UDTA", 5696, 0x33)));
    EXPECT_EQ(doc->UDTA[5695], 0x33);
    EXPECT_EQ(doc->UDTA[5949], tail) << "the last 254 bytes keep what they had";
    ASSERT_TRUE(Import("full.un", Chunk("UDTA", 5950, 0x44)));
    EXPECT_EQ(doc->UDTA[5949], 0x44);
    EXPECT_EQ(doc->UdtaLength, 5696);
    TBytes longer = Chunk("UDTA", 5696, 0x55);
    longer.resize(longer.size() + 100, 0x99);
    ASSERT_TRUE(Import("longer.un", longer)) << "bytes after the chunk are ignored";
}

TEST_F(ImportTest, UpgradePlayerAndRestrictionParts) {
    ASSERT_TRUE(Import("u.up", Chunk("UGRD", 782, 0x66)));
    EXPECT_EQ(doc->UGRD[781], 0x66);
    ASSERT_TRUE(Import("p.pl", PlayerPart()));
    EXPECT_EQ(doc->OWNR[15], 1);
    // Every entry of every chunk, the last ones too.
    for (std::size_t p = 0; p < 16; ++p) {
        EXPECT_EQ(doc->OWNR[p], 1) << p;
        EXPECT_EQ(doc->SIDE[p], 2) << p;
        // SGLD is 32 bytes filled with 3, read as sixteen 16-bit values of 0x0303.
        EXPECT_EQ(doc->SGLD[p], 0x0303) << p;
        EXPECT_EQ(doc->SLBR[p], 0x0404) << p;
        EXPECT_EQ(doc->SOIL[p], 0x0505) << p;
        EXPECT_EQ(doc->AIPL[p], 6) << p;
    }
    doc->AlowPresent = false;
    ASSERT_TRUE(Import("a.alo", Chunk("ALOW", 384, 0x77)));
    EXPECT_EQ(doc->ALOW[383], 0x77);
    EXPECT_TRUE(doc->AlowPresent);
    doc->AlowPresent = false;
    // A .ALW file is a raw 384 bytes with no chunk header.
    ASSERT_TRUE(Import("a.alw", TBytes(384, 0x88)));
    EXPECT_EQ(doc->ALOW[0], 0x88);
    EXPECT_EQ(doc->ALOW[383], 0x88);
    EXPECT_TRUE(doc->AlowPresent) << "an imported .ALW is saved with the scenario";
}

TEST_F(ImportTest, RefusedFilesSayWhyAndChangeNothing) {
    const TBytes before = Rules();
    // The sizes bracket the accepted ones: 6478 for .UNT, 192 for .PL and 384 for .ALW. The
    // remaining cases use a wrong chunk name or a wrong chunk length.
    const std::vector<std::tuple<std::string, TBytes, std::string>> cases = {
        {"a.unt", TBytes(6477), "Unexpected file size of .UNT file"},
        {"b.unt", TBytes(6479), "Unexpected file size of .UNT file"},
        {"c.un", Chunk("UGRD", 5696, 1), "Unexpected format of .UN file"},
        {"d.un", Chunk("UDTA", 5000, 1), "Unexpected UDTA size in .UN file"},
        {"e.up", Chunk("UDTA", 782, 1), "Unexpected format of .UP file"},
        {"f.up", Chunk("UGRD", 781, 1), "Unexpected UGRD size in .UP file"},
        {"g.pl", TBytes(193), "Unexpected file size of .PL file"},
        {"h.alo", Chunk("ALOX", 384, 1), "Unexpected format of .ALO file"},
        {"i.alo", Chunk("ALOW", 383, 1), "Unexpected ALOW size in .ALO file"},
        {"j.alw", TBytes(385), "Unexpected file size of .ALW file"},
        {"notes.txt", TBytes(10, 'x'), "Unrecognized File Type"},
    };
    for (const auto& [name, bytes, reason] : cases) {
        EXPECT_FALSE(Import(name, bytes)) << name;
        EXPECT_EQ(Message(), Error(name, reason)) << name;
    }
    TBytes wrongName = PlayerPart();
    // Offset 88 is the SLBR header: 24 for OWNR, plus 24 for SIDE, plus 40 for SGLD.
    std::memcpy(&wrongName[88], "SLBX", 4);
    EXPECT_FALSE(Import("k.pl", wrongName));
    EXPECT_EQ(Message(), Error("k.pl", "Unexpected format of .PL file"));
    EXPECT_EQ(Rules(), before);
}

TEST_F(ImportTest, FilesCutShortAnywhereChangeNothing) {
    const TBytes before = Rules();
    const std::vector<std::pair<std::string, TBytes>> whole = {
        {"cut.un", Chunk("UDTA", 5950, 1)},
        {"cut.up", Chunk("UGRD", 782, 2)},
        {"cut.alo", Chunk("ALOW", 384, 3)},
    };
    for (const auto& [name, bytes] : whole) {
        // The cut points are: empty, the name only, the header only, one body byte, half the file,
        // and one byte short.
        for (std::size_t keep : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{9},
                                 bytes.size() / 2, bytes.size() - 1}) {
            const TBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_FALSE(Import(name, cut)) << name << " cut at " << keep;
            EXPECT_EQ(Message().rfind("Error importing ", 0), 0u) << Message();
        }
    }
    EXPECT_EQ(Rules(), before);
}

TEST_F(ImportTest, MissingFileCannotBeOpened) {
    const std::string path = (dir.Path() / "none.un").string();
    EXPECT_FALSE(ImportSideFile(*doc.map, path, doc.dialogs));
    // A file that cannot be opened is reported as "Cannot open", not as "Error importing".
    EXPECT_EQ(Message(), "Cannot open " + path + ": No such file or directory");
}

} // namespace
} // namespace tarnwick
