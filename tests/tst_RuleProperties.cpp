// Unit Properties, Upgrade Properties and Restriction Properties: what a typed value becomes in
// the chunk the game reads, which columns and rows the dialogs show, and what "&OK" keeps.

#include "editor/MapEditor.h"
#include "editor/PropertyCommands.h"
#include "platform/BinaryFile.h"
#include "scenario/MapData.h"
#include "scenario/RestrictionProperties.h"
#include "scenario/UnitProperties.h"
#include "support/GameData.h"
#include "support/RecordingView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using testing::TDocument;

// Each test gets a fresh document holding a new map of size 32, a recording view and an editor
// bound to the document's scenario. Members are built in declaration order, so doc must stay above
// editor, which takes doc.scenario. NewMap runs in the constructor body, after editor is built.
// Map() gives the map the document currently holds.
class RulePropertiesTest : public ::testing::Test {
protected:
    TDocument doc;
    testing::TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    RulePropertiesTest() { doc.NewMap(32, 0); }
    TMapData& Map() { return *doc.map; }
};

// The bytes of two buffers that differ, as offsets.
std::vector<std::size_t> ChangedBytes(const std::vector<std::uint8_t>& before,
                                      const std::vector<std::uint8_t>& after) {
    // Only before's length is walked, so after must be at least as long. Both buffers come from
    // the same grid here, so the lengths match.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(i);
    return changed;
}

// ---- the unit and upgrade grids ----

TEST_F(RulePropertiesTest, EachFieldKindStoresTheClampedValueAtItsTypesEntryOnly) {
    // Row indexes kUnitFields. Shown is the text after clamping to the row's input range and
    // rounding down to the row's step. Example: row 4 stores tenths, so "1234" becomes 123 in the
    // byte and shows as "1230".
    struct TCase {
        int row;
        const char* typed;
        const char* shown;
        long long stored; // the value in the buffer after the entry
    };
    // Column 2 at scroll position 0 is unit type 2 (the peasant).
    const TCase cases[] = {
        {0, "0", "1", 1},
        {0, "12", "9", 9},
        {0, "-40", "1", 1},
        {0, "5", "5", 5},
        {1, "70000", "65535", 65535},
        {1, "258", "258", 258},
        {2, "256", "255", 255},
        {3, " 17 ", "17", 17},
        {4, "1234", "1230", 123},
        {4, "3000", "2550", 255},
        {4, "1230", "1230", 123},
        {5, "9", "0", 0},
        {6, "2549", "2540", 254},
        {7, "+8", "8", 8},
        {10, "255", "255", 255},
    };
    // Each case reads a new grid and takes its own snapshot. Only the bytes changed by this case's
    // entry are then compared.
    for (const TCase& c : cases) {
        TUnitProperties grid = TUnitProperties::Read(Map());
        const std::vector<std::uint8_t> before = grid.Buffer();
        const TFieldEntry entry = grid.Enter(c.row, 2, c.typed);
        ASSERT_TRUE(entry.Valid) << c.typed;
        EXPECT_EQ(entry.Text, c.shown) << c.typed;
        EXPECT_EQ(grid.FieldText(c.row, 2), c.shown) << c.typed;
        const TDataField& field = kUnitFields[static_cast<std::size_t>(c.row)];
        // Entries of a row lie side by side, one per unit type, each Width bytes. For type 2 in
        // row 1 this is 1678 + 2 * 2 = 1682. In row 4 it is 2118 + 2 * 1 = 2120.
        const std::size_t at = static_cast<std::size_t>(field.Offset + 2 * field.Width);
        const std::uint8_t* p = &grid.Buffer()[at];
        // The width picks the reader. One byte is read directly, and two or four bytes go through
        // GetU16 or GetU32.
        const long long stored = field.Width == 1 ? *p : field.Width == 2 ? GetU16(p) : GetU32(p);
        EXPECT_EQ(stored, c.stored) << c.typed;
        // Any changed offset outside the entry's own Width bytes fails. This catches an entry
        // spilling into a neighbouring type or row.
        for (std::size_t i : ChangedBytes(before, grid.Buffer()))
            EXPECT_TRUE(i >= at && i < at + static_cast<std::size_t>(field.Width))
                << c.typed << ": byte " << i << " changed";
    }
}

// Text is rejected whole if it has trailing letters, an inner space, a doubled sign or a hex
// prefix, and empty text is rejected too. Surrounding spaces and one leading '+' are accepted, as
// the first test shows. The message names the range the user types in, so row 4 says 0 to 2550,
// not the stored 0 to 255.
TEST_F(RulePropertiesTest, TextThatIsNoIntegerNamesTheRowsRangeAndChangesNothing) {
    TUnitProperties units = TUnitProperties::Read(Map());
    const std::vector<std::uint8_t> before = units.Buffer();
    for (const char* text : {"x", "", "12a", "1 2", "--3", "0x10"}) {
        const TFieldEntry entry = units.Enter(0, 0, text);
        EXPECT_FALSE(entry.Valid) << text;
        EXPECT_EQ(entry.Error, "Please enter an integer from 1 to 9.") << text;
    }
    EXPECT_EQ(units.Enter(4, 0, "x").Error, "Please enter an integer from 0 to 2550.");
    // None of the rejected entries above touched the buffer.
    EXPECT_EQ(units.Buffer(), before);
    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    EXPECT_EQ(upgrades.Enter(1, 0, "gold").Error, "Please enter an integer from 0 to 65535.");
    EXPECT_EQ(upgrades.Enter(0, 0, "").Error, "Please enter an integer from 0 to 255.");
}

// The grid shows five columns. MaxScroll is the list size minus five, so 91 - 5 = 86, and
// SetScroll clamps into 0..86. At 86 the columns are list items 86 to 90, which are types 91 and
// 96 to 99.
TEST_F(RulePropertiesTest, TheUnitGridShowsTheListedTypesAndScrollsWithinIt) {
    ASSERT_EQ(kUnitDisplayList.size(), 91u);
    TUnitProperties grid = TUnitProperties::Read(Map());
    EXPECT_EQ(grid.MaxScroll(), 86);
    grid.SetScroll(1000);
    EXPECT_EQ(grid.Scroll(), 86);
    EXPECT_EQ((std::vector<int>{grid.EntryAt(0), grid.EntryAt(1), grid.EntryAt(2), grid.EntryAt(3),
                                grid.EntryAt(4)}),
              (std::vector<int>{91, 96, 97, 98, 99}));
    // Types 0 to 33 are all listed, so scroll 33 still starts at type 33.
    grid.SetScroll(33); // the hidden types are skipped: 33, 35, 38, 39, 40
    EXPECT_EQ(grid.EntryAt(0), 33);
    EXPECT_EQ(grid.EntryAt(1), 35);
    EXPECT_EQ(grid.EntryAt(2), 38);
    grid.SetScroll(-3);
    EXPECT_EQ(grid.Scroll(), 0);
    // A column index past the five shown gives -1.
    EXPECT_EQ(grid.EntryAt(5), -1);
    for (int hidden : {34, 36, 37, 48, 54, 92, 93, 94, 95, 100, 109})
        EXPECT_EQ(std::count(kUnitDisplayList.begin(), kUnitDisplayList.end(), hidden), 0)
            << hidden;

    // A value typed at scroll position 33, column 1 belongs to type 35.
    grid.SetScroll(33);
    // Row 8 starts at 3658 with one byte per type. The value therefore lands at 3658 + 35, and the
    // byte of the hidden type 34 beside it stays as it was.
    ASSERT_TRUE(grid.Enter(8, 1, "77").Valid);
    EXPECT_EQ(grid.Buffer()[3658 + 35], 77);
    EXPECT_NE(grid.Buffer()[3658 + 34], 77);

    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    // A MaxScroll of 47 with five columns means 52 upgrades, numbered 0 to 51. Row 3 starts at 262
    // with two bytes each, so upgrade 51 sits at 262 + 102 = 364.
    EXPECT_EQ(upgrades.MaxScroll(), 47);
    upgrades.SetScroll(47);
    EXPECT_EQ(upgrades.EntryAt(4), 51);
    ASSERT_TRUE(upgrades.Enter(3, 4, "65535").Valid);
    EXPECT_EQ(GetU16(&upgrades.Buffer()[262 + 2 * 51]), 65535);
    EXPECT_EQ(upgrades.FieldText(3, 4), "65535");
}

TEST_F(RulePropertiesTest, FieldsShowTheBufferAsTheGameHoldsIt) {
    // Values a file may hold outside the dialog's ranges are shown as they are.
    PutU32(&Map().UDTA[1238], static_cast<std::uint32_t>(-2));
    Map().UDTA[2118] = 40; // gold 400
    PutU16(&Map().UGRD[54], 1500);
    Map().UGRD[2] = 60;
    TUnitProperties units = TUnitProperties::Read(Map());
    // Row 0 is a four-byte word shown as a signed number, so the stored 0xFFFFFFFE reads back as
    // -2 even though the input range is 1 to 9.
    EXPECT_EQ(units.FieldText(0, 0), "-2");
    // Row 4 multiplies the stored byte by ten for display: 40 becomes 400.
    EXPECT_EQ(units.FieldText(4, 0), "400");
    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    EXPECT_EQ(upgrades.FieldText(0, 0), "60");
    EXPECT_EQ(upgrades.FieldText(1, 0), "1500");
}

TEST_F(RulePropertiesTest, UseDefaultDataAndDefaultTouchWhatTheySay) {
    TUnitProperties grid = TUnitProperties::Read(Map());
    // The flag lives in byte 0 of the buffer. ResetToDefault below writes 1 there, and clearing
    // the flag writes 0.
    EXPECT_TRUE(grid.UseDefault()) << "a new scenario's UDTA says: use the default data";
    Map().UDTA[1] = 0x5A; // the second byte of the word is no business of the dialog
    grid = TUnitProperties::Read(Map());
    std::vector<std::uint8_t> before = grid.Buffer();
    grid.SetUseDefault(false);
    // Clearing the flag changes byte 0 alone. Setting it again restores the buffer byte for byte,
    // so the 0x5A in byte 1 survives both steps.
    EXPECT_EQ(ChangedBytes(before, grid.Buffer()), std::vector<std::size_t>{0});
    EXPECT_EQ(grid.Buffer()[0], 0);
    EXPECT_EQ(grid.Buffer()[1], 0x5A);
    grid.SetUseDefault(true);
    EXPECT_EQ(grid.Buffer(), before);

    // Default: the whole buffer from the game's data, the flag word included.
    grid.SetUseDefault(false);
    grid.Enter(1, 0, "999");
    grid.SetScroll(40);
    // Reset sets the scroll back to 0 and rewrites the flag word as 1, 0. It then copies the
    // game's expansion unit data into every byte after the word, which discards the 999 typed
    // above.
    grid.ResetToDefault();
    EXPECT_EQ(grid.Scroll(), 0);
    EXPECT_EQ(grid.Buffer()[0], 1);
    EXPECT_EQ(grid.Buffer()[1], 0);
    EXPECT_TRUE(std::equal(grid.Buffer().begin() + 2, grid.Buffer().end(),
                           Map().DefaultExpansionUnitData.Data.begin()));

    PutU16(&Map().UGRD[54], 7);
    // A zero flag byte in UGRD makes Read report that the scenario uses its own upgrade data.
    Map().UGRD[0] = 0;
    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    EXPECT_FALSE(upgrades.UseDefault());
    // The upgrade reset works like the unit reset: the flag word first, then the game's default
    // upgrade data after it.
    upgrades.ResetToDefault();
    EXPECT_EQ(upgrades.Buffer()[0], 1);
    EXPECT_TRUE(std::equal(upgrades.Buffer().begin() + 2, upgrades.Buffer().end(),
                           Map().DefaultUpgradeData.Data.begin()));
}

// Unit headings come straight from the map's name table, and upgrade headings come split over
// several lines with '\n'. Once the table is empty, both fall back to a numbered label.
TEST_F(RulePropertiesTest, HeadingsComeFromTheNameTableWithAFallback) {
    EXPECT_EQ(TUnitProperties::Heading(Map(), 0), "Footman");
    EXPECT_EQ(TUnitProperties::Heading(Map(), 99), "Orc Cannon Tower");
    EXPECT_EQ(TUpgradeProperties::Heading(Map(), 0), "Upgrade\nSword\nStrength 1");
    EXPECT_EQ(TUpgradeProperties::Heading(Map(), 51), "Spell -\nDeath and Decay");
    Map().UnitNames.clear();
    EXPECT_EQ(TUnitProperties::Heading(Map(), 5), "Unit #5");
    EXPECT_EQ(TUpgradeProperties::Heading(Map(), 3), "Upgrade #3");
}

// Both chunks are marked absent and the document counts as saved. Applying a grid read from that
// state must still store the chunk and mark the document modified.
TEST_F(RulePropertiesTest, OkStoresTheChunkAndKeepsItsLength) {
    Map().UdtaPresent = false;
    Map().UgrdPresent = false;
    editor.Document().Reset(); // as saved
    ApplyUnitPropertiesCommand(editor, TUnitProperties::Read(Map()));
    EXPECT_TRUE(Map().UdtaPresent) << "OK without a change still saves the chunk";
    EXPECT_TRUE(editor.Modified());
    // A chunk created by the dialog gets the length 5696, which is also where the preserved tail
    // starts in the next test.
    EXPECT_EQ(Map().UdtaLength, 5696);
    ApplyUpgradePropertiesCommand(editor, TUpgradeProperties::Read(Map()));
    EXPECT_TRUE(Map().UgrdPresent);

    // Now the chunk is present and unchanged, so applying the same grid leaves the document
    // unmodified.
    editor.Document().Reset(); // as saved
    ApplyUnitPropertiesCommand(editor, TUnitProperties::Read(Map()));
    EXPECT_FALSE(editor.Modified()) << "nothing changed";
}

TEST_F(RulePropertiesTest, ChangedUnitUpgradeAndRestrictionSurviveSaveAndOpen) {
    // A UDTA of 5950 bytes from a file: the part no dialog shows stays whole.
    Map().UdtaLength = 5950;
    // Every byte past 5696 gets a pattern (i * 7 cut to a byte), so a tail byte lost or shifted by
    // Apply, save or load would show in the comparison below.
    for (std::size_t i = 5696; i < kUdtaBufferSize; ++i)
        Map().UDTA[i] = static_cast<std::uint8_t>(i * 7);
    TUnitProperties units = TUnitProperties::Read(Map());
    units.Enter(1, 0, "1234"); // footman hit points
    // Row 4 at column 1 is grunt gold. "1234" is stored as 123 at 2118 + 1.
    units.Enter(4, 1, "1234"); // grunt gold cost
    units.SetUseDefault(false);
    ApplyUnitPropertiesCommand(editor, units);
    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    // Row 2 of the upgrades starts at 158 with two bytes each, so upgrade 3 lands at 158 + 6.
    upgrades.Enter(2, 3, "4321");
    ApplyUpgradePropertiesCommand(editor, upgrades);
    TRestrictionProperties restrictions = TRestrictionProperties::Read(Map());
    restrictions.SetPage(3);
    // Toggle takes a player, then a bit. On page 3 (section 256), player 4's word is at 256 + 4 *
    // 4. Its default 0xFFFFFFFF loses bit 0 and becomes 0xFFFFFFFE, as checked after loading.
    restrictions.Toggle(4, 0);
    ApplyRestrictionPropertiesCommand(editor, restrictions);
    // This snapshot is taken after all three Applies. The reloaded UDTA must equal it in full, the
    // patterned tail included.
    const std::array<std::uint8_t, kUdtaBufferSize> udta = Map().UDTA;

    testing::TTempDir dir;
    const std::string file = (dir.Path() / "rules.pud").string();
    ASSERT_TRUE(Map().SaveToPud(file));
    TDocument other;
    ASSERT_TRUE(other->LoadFromPud(file));
    EXPECT_EQ(other->UdtaLength, 5950);
    EXPECT_EQ(other->UDTA, udta);
    EXPECT_EQ(GetU16(&other->UDTA[1678]), 1234);
    EXPECT_EQ(other->UDTA[2118 + 1], 123);
    EXPECT_EQ(other->UDTA[0], 0);
    EXPECT_EQ(GetU16(&other->UGRD[158 + 2 * 3]), 4321);
    EXPECT_TRUE(other->AlowPresent);
    EXPECT_EQ(GetU32(&other->ALOW[256 + 16]), 0xFFFFFFFEu);
}

TEST_F(RulePropertiesTest, EveryRowReachesItsOwnBytesWithItsOwnRange) {
    // The rows as the game lays them out: offset, width, lowest and highest input, and the
    // factor between the input and the stored number.
    struct TRow {
        int offset, width, low, high, scale;
    };
    const TRow unitRows[] = {{1238, 4, 1, 9, 1},     {1678, 2, 0, 65535, 1}, {1898, 1, 0, 255, 1},
                             {2008, 1, 0, 255, 1},   {2118, 1, 0, 2550, 10}, {2228, 1, 0, 2550, 10},
                             {2338, 1, 0, 2550, 10}, {3328, 1, 0, 255, 1},   {3658, 1, 0, 255, 1},
                             {3988, 1, 0, 255, 1},   {4098, 1, 0, 255, 1}};
    const TRow upgradeRows[] = {
        {2, 1, 0, 255, 1}, {54, 2, 0, 65535, 1}, {158, 2, 0, 65535, 1}, {262, 2, 0, 65535, 1}};
    // For one row after another, an input far above and far below the range is typed into column
    // 0. The entry must clamp to high or low. The stored number is rebuilt little-endian, starting
    // from the highest byte, and compared with value / scale. Example: row 4 turns "99999999" into
    // 2550 and stores 255. Row 0 turns "-99999999" into 1 and stores 1.
    auto check = [](TPropertyGrid& grid, const TRow* rows, int count, int entry) {
        ASSERT_EQ(grid.Rows(), count);
        for (int r = 0; r < count; ++r) {
            const TRow& row = rows[r];
            for (const auto& [typed, value] :
                 {std::pair{"99999999", row.high}, std::pair{"-99999999", row.low}}) {
                const std::vector<std::uint8_t> before = grid.Buffer();
                const TFieldEntry result = grid.Enter(r, 0, typed);
                ASSERT_TRUE(result.Valid);
                EXPECT_EQ(result.Text, std::to_string(value)) << "row " << r;
                const auto at = static_cast<std::size_t>(row.offset + entry * row.width);
                std::uint32_t stored = 0;
                for (int b = row.width - 1; b >= 0; --b)
                    stored = stored << 8 | grid.Buffer()[at + static_cast<std::size_t>(b)];
                EXPECT_EQ(stored, static_cast<std::uint32_t>(value / row.scale)) << "row " << r;
                // Only the bytes of this row's entry for the shown type may change. A wrong offset
                // or width for any row fails here.
                for (std::size_t i : ChangedBytes(before, grid.Buffer()))
                    EXPECT_TRUE(i >= at && i < at + static_cast<std::size_t>(row.width))
                        << "row " << r << " changed byte " << i;
            }
        }
    };
    TUnitProperties units = TUnitProperties::Read(Map());
    units.SetScroll(40); // column 0 shows type 43 (34, 36 and 37 are not listed)
    ASSERT_EQ(units.EntryAt(0), 43);
    check(units, unitRows, 11, 43);
    TUpgradeProperties upgrades = TUpgradeProperties::Read(Map());
    upgrades.SetScroll(30);
    // Scroll 30 shows upgrade 30 in column 0, because upgrades have no hidden entries.
    check(upgrades, upgradeRows, 4, 30);
}

// ---- restrictions ----

TEST_F(RulePropertiesTest, EachPageShowsItsRowsAndNames) {
    TRestrictionProperties r = TRestrictionProperties::Read(Map());
    // Pages map to byte offsets in Bits(): 0, 128, 64 and 256. Each section holds 16 players'
    // 32-bit words, 64 bytes in all.
    EXPECT_TRUE(r.UseDefault) << "a new scenario has no ALOW chunk";
    const std::array<int, 4> rows = {31, 21, 21, 20};
    const std::array<std::size_t, 4> sections = {0, 128, 64, 256};
    for (int page = 0; page < 4; ++page) {
        r.SetPage(page);
        EXPECT_EQ(r.RowCount(), rows[static_cast<std::size_t>(page)]) << page;
        EXPECT_EQ(r.CurrentPage().Section, sections[static_cast<std::size_t>(page)]);
    }
    // SetPage clamps into 0..3, so 9 lands on the last page and -1 on the first.
    r.SetPage(9);
    EXPECT_EQ(r.Page(), 3);
    EXPECT_FALSE(r.CanGoOn());
    r.SetPage(-1);
    EXPECT_FALSE(r.CanGoBack());

    struct TName {
        int page;
        bool orc;
        int bit;
        const char* name;
    };
    const TName names[] = {
        {0, false, 0, "Footman"},
        {0, true, 0, "Grunt"},
        {0, false, 6, "Oil Tanker"},
        {0, false, 13, "Unused"},
        {1, false, 0, "Holy Vision"},
        {1, false, 2, "Unused"},
        {2, false, 19, "Death and Decay"},
        {1, false, 20, "Upgrade Knights to Paladins"},
        {1, true, 20, "Upgrade Ogres to Ogre-Mages"},
        {3, false, 0, "Upgrade Arrow Strength 1"},
        {3, false, 4, "Upgrade Shield Strength 1"},
        {3, true, 4, "Upgrade Shield Strength 1"},
        {3, true, 6, "Upgrade Ship Attack 1"},
        {3, false, 10, "Unused"},
    };
    for (const TName& n : names) {
        r.SetPage(n.page);
        r.OrcNames = n.orc;
        EXPECT_EQ(r.RowName(Map(), n.bit), n.name) << n.page << "/" << n.bit;
    }
    // Every bit of every page names the table entry the game's lists give it.
    const std::array<std::array<int, 32>, 6> indexes = {{
        {1,  3,   5,  7,  9,  11,  244, 31, 246, 33, 39, 41, 43, 0,   15,  71,
         59, 248, 77, 67, 81, 252, 256, 69, 63,  65, 75, 89, 91, 254, 250, 0},
        {2,  4,   6,  8,  10, 12,  245, 32, 247, 34, 40, 42, 44, 0,   16,  72,
         60, 249, 78, 68, 82, 253, 257, 70, 64,  66, 76, 90, 92, 255, 251, 0},
        {140, 141, 0,   142, 143, 144, 145, 146, 147, 148, 149,
         150, 0,   151, 152, 153, 154, 155, 156, 157, 139},
        {140, 141, 0,   142, 143, 144, 145, 146, 147, 148, 149,
         150, 0,   151, 152, 153, 154, 155, 156, 157, 138},
        {110, 111, 106, 107, 114, 115, 118, 119, 122, 123,
         0,   0,   128, 129, 0,   0,   130, 131, 132, 133},
        {112, 113, 108, 109, 116, 117, 120, 121, 124, 125,
         0,   0,   126, 127, 0,   0,   134, 135, 136, 137},
    }};
    const std::array<int, 6> pages = {0, 0, 1, 1, 3, 3};
    for (std::size_t list = 0; list < 6; ++list) {
        r.SetPage(pages[list]);
        r.OrcNames = list % 2 == 1;
        for (int bit = 0; bit < 32; ++bit)
            EXPECT_EQ(r.NameIndex(bit), indexes[list][static_cast<std::size_t>(bit)])
                << "list " << list << ", bit " << bit;
    }
    r.SetPage(2);
    // OrcNames is still true from the last list. Page 2 then names bit 20 the same way page 1's
    // orc list does, 138.
    EXPECT_EQ(r.NameIndex(20), 138) << "the spells at the start use the spell list";
    // A bit past the 32 of a word gives 0.
    EXPECT_EQ(r.NameIndex(32), 0);

    Map().UnitNames.clear();
    r.SetPage(0);
    // Once the name table is empty, restriction rows fall back to "Item #n".
    EXPECT_EQ(r.RowName(Map(), 3), "Item #3");
}

TEST_F(RulePropertiesTest, MarksStandUnderTheirPlayerAndClicksFindThePlayer) {
    TRestrictionProperties r = TRestrictionProperties::Read(Map());
    // The 8 shown players' marks are joined by two spaces: 8 + 7 * 2 = 22 characters. X means the
    // bit is set, and - means it is clear.
    EXPECT_EQ(r.CellText(0), "X  X  X  X  X  X  X  X");
    EXPECT_EQ(r.CellText(0).size(), 22u);
    // Page 2's default word is 0x4020, which has bits 5 and 14 set.
    r.SetPage(2); // spells at the start: bits 5 and 14
    EXPECT_EQ(r.CellText(5), "X  X  X  X  X  X  X  X");
    EXPECT_EQ(r.CellText(4), "-  -  -  -  -  -  -  -");

    // With characters 6 pixels wide: the number of player p stands at 3p characters.
    const std::pair<int, int> clicks[] = {{0, 0},  {11, 0},  {12, 1},  {17, 1},  {29, 1},
                                          {30, 2}, {126, 7}, {131, 7}, {500, 7}, {-20, 0}};
    for (auto [x, player] : clicks)
        EXPECT_EQ(TRestrictionProperties::PlayerAt(x, 6), player) << x;
    // A character width of 0 gives player 0.
    EXPECT_EQ(TRestrictionProperties::PlayerAt(50, 0), 0);

    r.Toggle(1, 4);
    EXPECT_EQ(r.CellText(4), "-  X  -  -  -  -  -  -");
    // Player 1's word on this page is at 64 + 4. Flipping bit 4 (0x10) turns the default 0x4020
    // into 0x4030.
    EXPECT_EQ(GetU32(&r.Bits()[64 + 4]), 0x4030u);
    EXPECT_FALSE(r.UseDefault) << "a changed cell means the scenario's own restrictions";
    r.Toggle(8, 4); // players 9 to 16 are not shown
    r.Toggle(0, 32);
    // 64 + 32 is the word of the ninth player (64 + 4 * 8). It still holds the default 0x4020, so
    // the toggle for an unshown player changed nothing.
    EXPECT_EQ(GetU32(&r.Bits()[64 + 32]), 0x4020u);
}

TEST_F(RulePropertiesTest, DuplicateAndDefaultWorkOnTheRightSections) {
    TRestrictionProperties r = TRestrictionProperties::Read(Map());
    r.SetPage(1);
    r.Toggle(0, 3);
    r.Toggle(5, 7);
    r.UseDefault = true;
    // Duplicate copies the first player's word of the current section to the other seven shown
    // players. Player 6's bit 7 is overwritten, and every shown player ends with bit 3 clear:
    // 0xFFFFFFF7. Duplicate also clears UseDefault.
    r.Duplicate();
    EXPECT_FALSE(r.UseDefault);
    for (int player = 0; player < 8; ++player)
        EXPECT_EQ(GetU32(&r.Bits()[128 + 4 * static_cast<std::size_t>(player)]), 0xFFFFFFF7u)
            << player;
    EXPECT_EQ(GetU32(&r.Bits()[128 + 4 * 8]), 0xFFFFFFFFu) << "player 9 keeps its own";
    EXPECT_EQ(GetU32(&r.Bits()[0 + 4 * 1]), 0xFFFFFFFFu) << "other pages keep theirs";

    r.UseDefault = true;
    // Reset restores all sections, not only the current page, and leaves the UseDefault flag as it
    // was set.
    r.ResetToDefault();
    EXPECT_TRUE(r.UseDefault);
    EXPECT_EQ(r.Bits(), DefaultRestrictions());

    // Default then OK with "Use Default Data" checked: the default bits, but no chunk saved.
    Map().ALOW.fill(0);
    ApplyRestrictionPropertiesCommand(editor, r);
    EXPECT_EQ(Map().ALOW, DefaultRestrictions());
    EXPECT_FALSE(Map().AlowPresent);
    const auto defaults = DefaultRestrictions();
    const std::array<std::uint32_t, 6> words = {0xFFFFFFFF, 0x4020, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0};
    // Each of the six sections repeats one word for all 16 players.
    for (std::size_t s = 0; s < 6; ++s)
        for (std::size_t p = 0; p < 16; ++p)
            EXPECT_EQ(GetU32(&defaults[64 * s + 4 * p]), words[s]) << s << "/" << p;
}

} // namespace
} // namespace tarnwick
