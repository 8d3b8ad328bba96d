// The plug-in exchange block: its layout, the document written into it, and what comes back
// from a plug-in, including the values a plug-in must not change and values that are wrong.
#include "plugins/PlugInBlock.h"

#include "editor/PlacementRules.h"
#include "platform/BinaryFile.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarnwick {
namespace {

using namespace block;
using testing::TDocument;

// Every field follows the one before it without a gap, and the fixed part is 126822 bytes.
TEST(PlugInBlockTest, FieldsFollowEachOtherWithoutGaps) {
    // Each entry pairs a field's offset constant with the byte size the test expects for it, in
    // block order. The loop below checks that every field starts where the one before it ended.
    // For example, kEndpoint must be 0 and is 4 bytes long, so kType must be 4; kType is 16 bytes,
    // so kVer must be 20.
    const std::pair<std::size_t, std::size_t> fields[] = {
        {kEndpoint, 4},    {kType, 16},       {kVer, 2},         {kDesc, 32},
        {kOwnr, 16},       {kEra, 2},         {kErax, 2},        {kWidth, 2},
        {kHeight, 2},      {kUdta, 5950},     {kUgrd, 782},      {kAlow, 384},
        {kSide, 16},       {kSgld, 32},       {kSlbr, 32},       {kSoil, 32},
        {kAipl, 16},       {kMtxm, 32768},    {kSqm, 32768},     {kOilm, 16384},
        {kRegm, 32768},    {kUnits, 4800},    {kEraxPresent, 1}, {kAlowPresent, 1},
        {kUdtaPresent, 1}, {kUgrdPresent, 1}, {kUdtaLength, 4},  {kUnitCount, 4},
    };
    // `next` holds the end of the previous field. Starting it at zero requires the first field to
    // begin at byte 0.
    std::size_t next = 0;
    for (const auto& [offset, size] : fields) {
        EXPECT_EQ(offset, next);
        next = offset + size;
    }
    // The sizes add up to the end of the fixed part. Unit names are placed right after it, as a
    // tail whose length varies.
    EXPECT_EQ(next, 126822u);
    EXPECT_EQ(kUnitNames, 126822u);
}

// The fixture puts values at the very ends of fields: the last UDTA byte, the last map cell and
// the highest SGLD slot used. An off-by-one in the layout then shows up as a wrong byte. Fill must
// run after the document is set up, because the block's size is taken from the document.
class PlugInBlockFillTest : public ::testing::Test {
protected:
    TDocument doc;
    std::vector<std::uint8_t> block;
    PlugInBlockFillTest() {
        // A 32-cell map. Each block layer is laid out in rows of 32 cells, so only its first rows
        // are used and the rest stay zero.
        doc.NewMap(32, 1);
        doc->DESC = {'I', 's', 'l', 'e'};
        doc->OWNR[3] = 4;
        doc->SGLD[2] = 0x1234;
        // The last of the 5950 UDTA bytes, together with the largest length, probes the upper end
        // of the field.
        doc->UDTA[5949] = 0x77;
        doc->UdtaLength = 5950;
        doc->AlowPresent = true;
        // (31, 31) is the last cell of a 32 x 32 map, so it lands at the end of the used part of
        // the layer.
        doc->setMTXM(31, 31, 0x0123);
        doc->setSQM(1, 0, 0x0040);
        doc->setOILM(2, 31, 0x99);
        doc->setREGM(0, 1, 0x4321);
        // The fields are x, y, type, owner and value. The second unit's value 800 is 0x0320, so it
        // is expected as the bytes 0x20, 0x03 in its record.
        doc->Units = {{5, 6, 74, 0x12, 0}, {30, 30, 92, 15, 800}};
    }
    void Fill() {
        // assign both sizes and zeroes the buffer, so any byte the fill does not write, such as
        // the unused layer rows, reads as 0.
        block.assign(PlugInBlockSize(*doc.map), 0);
        // The endpoint value passed here is expected back unchanged in the first field.
        FillPlugInBlock(block, *doc.map, 0xABCD1234);
    }
    std::uint16_t U16(std::size_t at) const { return GetU16(&block[at]); }
};

TEST_F(PlugInBlockFillTest, TheDocumentGoesInFieldByField) {
    // With no unit names, the block is exactly the fixed part and has no tail.
    doc->UnitNames.clear();
    EXPECT_EQ(PlugInBlockSize(*doc.map), 126822u) << "no unit names: the fixed part alone";
    Fill();
    EXPECT_EQ(GetU32(&block[kEndpoint]), 0xABCD1234u);
    EXPECT_EQ(U16(kVer), doc->VER);
    EXPECT_EQ(block[kDesc + 3], 'e');
    EXPECT_EQ(block[kOwnr + 3], 4);
    EXPECT_EQ(U16(kEra), doc->EraValue);
    EXPECT_EQ(U16(kWidth), 32);
    EXPECT_EQ(U16(kHeight), 32);
    EXPECT_EQ(block[kUdta + 5949], 0x77);
    // SGLD slots are two bytes each, so slot 2 starts at byte 4.
    EXPECT_EQ(U16(kSgld + 4), 0x1234);
    // Rows of 32 cells: a 32 x 32 map fills the first 2048 bytes of a u16 layer, 1024 of OILM.
    EXPECT_EQ(U16(kMtxm + 2 * (31 * 32 + 31)), 0x0123);
    // Byte 2048 is the first one past the 32 x 32 cells of a two-byte layer, so it must stay zero.
    EXPECT_EQ(U16(kMtxm + 2048), 0);
    // setSQM takes x first, then y: (1, 0) is cell index 1, which is byte 2.
    EXPECT_EQ(U16(kSqm + 2), 0x0040);
    // OILM has one byte per cell: (2, 31) is index 31 * 32 + 2 = 994.
    EXPECT_EQ(block[kOilm + 31 * 32 + 2], 0x99);
    EXPECT_EQ(block[kOilm + 1024], 0);
    // (0, 1) is index 32, which is byte 64 at two bytes per cell.
    EXPECT_EQ(U16(kRegm + 64), 0x4321);
    EXPECT_EQ(GetU32(&block[kUnitCount]), 2u);
    // Records are 8 bytes, so the second one starts at kUnits + 8. Its x and y are 16-bit values,
    // and its value comes last.
    const std::uint8_t second[8] = {30, 0, 30, 0, 92, 15, 0x20, 0x03};
    EXPECT_TRUE(std::equal(second, second + 8, &block[kUnits + 8]));
    // The block keeps the full owner byte 0x12, while the PUD writer keeps only the player bits.
    EXPECT_EQ(block[kUnits + 5], 0x12) << "the owner byte with the editor's own bits";
    EXPECT_EQ(block[kAlowPresent], 1);
    EXPECT_EQ(GetU32(&block[kUdtaLength]), 5950u);
}

// Five name bytes make the block 126827 bytes long. The UNIT field holds 4800 / 8 = 600 records,
// so a count of 700 is cut to 600.
TEST_F(PlugInBlockFillTest, UnitNamesFollowAndOnly600UnitsGoIn) {
    doc->UnitNames = {'F', 'o', 'o', 't', 0};
    // Pads the list to 700 units with copies of the given unit.
    doc->Units.resize(700, {1, 1, 0, 0, 0});
    Fill();
    EXPECT_EQ(block.size(), 126822u + 5);
    EXPECT_EQ(block[kUnitNames + 3], 't');
    EXPECT_EQ(GetU32(&block[kUnitCount]), 600u);
}

// The array ends with a zero byte, so the search below uses only its first four characters.
constexpr char kAlowName[] = "ALOW";

TEST_F(PlugInBlockFillTest, ChangesComeBackAndTheFixedValuesStay) {
    Fill();
    block[kDesc] = 'X';
    block[kSide + 1] = 1;
    block[kMtxm + 2 * 5] = 0x50; // cell (5, 0)
    block[kOilm + 7] = 3;
    // Clearing the presence flag must clear UgrdPresent in the document.
    block[kUgrdPresent] = 0;
    // 5950 is 0x173E, so its two upper bytes are already zero. Rewriting only the low two bytes
    // gives 0x0010 = 16.
    block[kUdtaLength] = 16; // from 5950
    block[kUdtaLength + 1] = 0;
    // This call passes no placement rules, and the unit edits here leave Units as it was. The last
    // test passes rules and does see units taken back.
    block[kUnits + 4] = 2; // units are not taken back
    block[kUnitCount] = 1;
    testing::TFakeUserDialogs& dialogs = doc.dialogs;
    ASSERT_TRUE(TakeBackPlugInBlock(block, *doc.map, dialogs));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(doc->DESC[0], 'X');
    EXPECT_EQ(doc->SIDE[1], 1);
    EXPECT_EQ(doc->getMTXM(5, 0), 0x50);
    // OILM byte 7 is cell (7, 0), at one byte per cell.
    EXPECT_EQ(doc->getOILM(7, 0), 3);
    EXPECT_FALSE(doc->UgrdPresent);
    EXPECT_EQ(doc->UdtaLength, 16);
    EXPECT_EQ(doc->Units.size(), 2u);
    EXPECT_EQ(doc->Units[0].type, 74);
    // The restrictions the plug-in left alone stay present, and are written.
    EXPECT_TRUE(doc->AlowPresent);
    // Serializing the document and finding the chunk name shows that the restrictions are still
    // written.
    const auto bytes = doc->PudBytes();
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), kAlowName, kAlowName + 4), bytes.end());
}

// Each refused change gives its own message, dimensions first and then tileset. The rest of the
// block is still taken back.
TEST_F(PlugInBlockFillTest, SizeAndEraChangesAreReportedAndIgnored) {
    Fill();
    // Changes the width from 32 to 64 in the low byte.
    block[kWidth] = 64;
    block[kErax] = 9;
    // Byte offset 64 is cell index 32. At width 32 that is (0, 1); had the block's width of 64
    // been used, it would have been (32, 0).
    block[kMtxm + 2 * 32] = 0x30; // cell (0, 1) at the document's own width
    ASSERT_TRUE(TakeBackPlugInBlock(block, *doc.map, doc.dialogs));
    ASSERT_EQ(doc.dialogs.messages.size(), 2u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "PlugIn tried to change the map dimensions.\rThis is not (yet) supported and thus "
              "ignored.");
    EXPECT_EQ(doc.dialogs.messages[1].text,
              "PlugIn tried to change the map tileset.\rThis is not (yet) supported and thus "
              "ignored.");
    EXPECT_EQ(doc->Width(), 32);
    // Shows that the tile layer was read at the document's width, not at the block's.
    EXPECT_EQ(doc->getMTXM(0, 1), 0x30);
}

// Every bad value refuses the whole block. The DESC change made beside it must not land, and
// neither may any layer.
TEST_F(PlugInBlockFillTest, WrongValuesChangeNothing) {
    Fill();
    const std::vector<std::uint16_t> before = doc->MtxmLayer();
    block[kDesc] = 'X';
    struct TCase {
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // 0x3F, 0x17 is 0x173F = 5951, one past the largest length. Four 0xFF bytes read as -1, so the
    // length is taken as signed. 0x09E0 is 2528, one past the highest tile, written at cell (4, 3)
    // = index 100, byte 200.
    const TCase cases[] = {
        {kUdtaLength,
         {0x3F, 0x17, 0, 0},
         "An error occured: The PlugIn set the unit data length to 5951; it must be 0 to 5950."},
        {kUdtaLength,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "An error occured: The PlugIn set the unit data length to -1; it must be 0 to 5950."},
        {kMtxm + 2 * (3 * 32 + 4),
         {0xE0, 0x09},
         "An error occured: The PlugIn put tile number 2528 at (4,3); tile numbers go up to 2527."},
    };
    for (const TCase& c : cases) {
        // Each case starts from the good block, so only one wrong value is present at a time.
        std::vector<std::uint8_t> wrong = block;
        std::copy(c.bytes.begin(), c.bytes.end(), wrong.begin() + static_cast<long>(c.at));
        doc.dialogs.messages.clear();
        EXPECT_FALSE(TakeBackPlugInBlock(wrong, *doc.map, doc.dialogs));
        ASSERT_EQ(doc.dialogs.messages.size(), 1u);
        EXPECT_EQ(doc.dialogs.messages[0].text, c.message);
        // 'I' is the fixture's description, so the block's 'X' was not copied.
        EXPECT_EQ(doc->DESC[0], 'I') << "nothing copied";
        EXPECT_EQ(doc->MtxmLayer(), before);
    }
    // A description without its zero byte stays a text.
    std::fill(block.begin() + kDesc, block.begin() + kDesc + 32, 'A');
    ASSERT_TRUE(TakeBackPlugInBlock(block, *doc.map, doc.dialogs));
    EXPECT_EQ(doc->DESC[30], 'A');
    EXPECT_EQ(doc->DESC[31], 0);
    // A block cut to 1000 bytes, far shorter than the fixed part, is refused.
    EXPECT_FALSE(TakeBackPlugInBlock(std::span<const std::uint8_t>(block).first(1000), *doc.map,
                                     doc.dialogs));
}

// Offered units come back when every added or changed one may stand where it is on the
// plug-in's own terrain; otherwise nothing at all comes back. The mine at (30, 30) overhangs the
// map's edge but the plug-in left it as it was, so it is not the plug-in's to answer for.
TEST_F(PlugInBlockFillTest, OfferedUnitsAreCheckedWithThePlacementRulesOnThePlugInsTerrain) {
    // The block comes from the fixture's document, with a hall at (5, 6) and a mine at (30, 30).
    // Each case edits a copy and takes it back into a new document that has those same units.
    Fill();
    block[kDesc] = 'X';
    // Writes an 8-byte record with only the low bytes of x, y and value, so it serves only for
    // values below 256. The count is raised to cover the index but never lowered.
    auto putUnit = [](std::vector<std::uint8_t>& b, int index, TPudUnit u) {
        const std::size_t at = kUnits + static_cast<std::size_t>(index) * kUnitRecordSize;
        const std::uint8_t bytes[8] = {static_cast<std::uint8_t>(u.x),
                                       0,
                                       static_cast<std::uint8_t>(u.y),
                                       0,
                                       u.type,
                                       u.owner,
                                       static_cast<std::uint8_t>(u.value),
                                       0};
        std::copy(bytes, bytes + 8, b.begin() + static_cast<long>(at));
        // Editing index 0 keeps the count at 2; adding index 2 makes it 3.
        b[kUnitCount] = std::max<std::uint8_t>(b[kUnitCount], static_cast<std::uint8_t>(index + 1));
    };
    // Paints the 3 x 3 cells from (x, y) to (x + 2, y + 2) in both the tile layer and the movement
    // layer of the block.
    auto water = [](std::vector<std::uint8_t>& b, int x, int y) {
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                // Row-major cell index at the fixture's width of 32.
                const std::size_t cell = static_cast<std::size_t>((y + dy) * 32 + x + dx);
                b[kMtxm + 2 * cell] = 0x10;
                b[kSqm + 2 * cell] = 0x40;
            }
    };
    // Passing placement options to TakeBackPlugInBlock is what turns on the unit checks.
    const TPlacementOptions rules;
    struct TCase {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* message; // empty: taken
    } const cases[] = {
        {"moved",
         [&](auto& b) {
             // Moves the hall from (5, 6) to (10, 6).
             putUnit(b, 0, {10, 6, 74, 0x02, 0});
         },
         ""},
        {"added",
         [&](auto& b) {
             // Adds a third unit of type 92, which the error message below names as the Gold Mine,
             // on the new map's own terrain.
             putUnit(b, 2, {18, 14, 92, 15, 4});
         },
         ""},
        {"on the plug-in's water",
         [&](auto& b) {
             // The same unit as in the case before, but on water painted in the block. It is
             // refused, so the check uses the block's terrain.
             water(b, 18, 14);
             putUnit(b, 2, {18, 14, 92, 15, 4});
         },
         "An error occured: The PlugIn put the Gold Mine at (18,14), where it may not stand: "
         "on water."},
        {"no such type",
         [&](auto& b) {
             putUnit(b, 2, {1, 1, 110, 0, 0});
         },
         "An error occured: The PlugIn put unit type 110 at (1,1)."},
        {"601 units",
         [](auto& b) {
             // The count bytes 0x59, 0x02 make 0x0259 = 601, one past the 600 records the field
             // holds.
             b[kUnitCount] = 0x59;
             b[kUnitCount + 1] = 2;
         },
         "An error occured: The PlugIn set the unit count to 601; it must be 0 to 600."},
    };
    for (const TCase& c : cases) {
        // A new document per case, so nothing one case takes back feeds into the next.
        TDocument fresh;
        fresh->NewMap(32, 1);
        // The same units the block was filled from, so only the plug-in's edits count as added or
        // changed.
        fresh->Units = doc->Units;
        // Kept to show that a refused block leaves the tiles alone.
        const std::vector<std::uint16_t> tiles = fresh->MtxmLayer();
        std::vector<std::uint8_t> offered = block;
        c.change(offered);
        const bool taken = TakeBackPlugInBlock(offered, *fresh.map, fresh.dialogs, &rules);
        EXPECT_EQ(taken, c.message[0] == '\0') << c.what;
        if (taken) {
            EXPECT_EQ(fresh->DESC[0], 'X') << c.what;
            // Reading only the low count byte is enough here, because these counts are at most 3.
            EXPECT_EQ(fresh->Units.size(), static_cast<std::size_t>(offered[kUnitCount])) << c.what;
            continue;
        }
        ASSERT_EQ(fresh.dialogs.messages.size(), 1u) << c.what;
        EXPECT_EQ(fresh.dialogs.messages[0].text, c.message);
        // A new map's description starts with 0, so any 'X' here would mean the refused block was
        // partly copied.
        EXPECT_EQ(fresh->DESC[0], 0) << c.what << ": nothing taken";
        EXPECT_EQ(fresh->MtxmLayer(), tiles) << c.what;
        EXPECT_EQ(fresh->Units.size(), 2u) << c.what;
        // The hall is still at x 5, so even the move that was allowed was not applied.
        EXPECT_EQ(fresh->Units[0].x, 5) << c.what;
    }
}

} // namespace
} // namespace tarnwick
