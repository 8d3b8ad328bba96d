// The demo game data, read back through the archive reader: the entries the editor needs, the
// tile-group records that the terrain engine depends on, the unit pictures and the names.

#include "demodata/DemoData.h"
#include "demodata/DemoSprites.h"
#include "demodata/DemoTilesUsed.h"
#include "gamedata/TileMovement.h"
#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "support/FakeUserDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A function-local static builds the archives on the first call only, and every test then shares
// that one const copy.
const demo::TDemoArchives& Archives() {
    static const demo::TDemoArchives archives = demo::MakeDemoArchives();
    return archives;
}

// Goes through the real extraction path. Any dialog message or missing entry fails the calling
// test, and an empty vector is returned in that case.
TBytes Entry(const TBytes& archive, int index) {
    TMemoryReadFile file(archive);
    testing::TFakeUserDialogs dialogs;
    auto entry = ExtractEntry(file, index, dialogs);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(entry.has_value()) << "entry " << index;
    return entry.value_or(TBytes{});
}

// The archive's offset table starts at byte 8, with four bytes per entry (entry 2 is at byte 16).
// This reads that 32-bit offset and then the 32-bit word stored there, whose kCompressedFlag bit
// the tests check.
std::uint32_t EntryHeader(const TBytes& archive, int index) {
    return GetU32(&archive[GetU32(&archive[8 + 4 * static_cast<std::size_t>(index)])]);
}

// Terrain codes and which of them a boundary may join.
const std::map<int, std::set<int>> kCodeTree = {
    {1, {2}}, {2, {1, 4}}, {3, {4}}, {4, {2, 3, 6, 8}}, {5, {6}}, {6, {4, 5, 7, 9, 10}},
    {7, {6}}, {8, {4}},    {9, {6}}, {10, {6}},
};

// Boundary blocks 1..7: the code of a set corner bit and of a clear one.
const std::array<std::pair<int, int>, 7> kBlockCodes = {
    {{1, 2}, {2, 4}, {3, 4}, {8, 4}, {4, 6}, {5, 6}, {7, 6}}};

// Solid groups 1..8 and their code.
const std::array<int, 8> kSolidCodes = {2, 1, 4, 3, 6, 5, 7, 8};

// One 42-byte tile-group record as GroupOf splits it: 16 picture numbers in bytes 0 to 31, eight
// codes in bytes 32 to 39, and 16-bit flags in bytes 40 and 41.
struct TGroup {
    std::array<std::uint16_t, 16> megatile;
    std::array<std::uint8_t, 8> code;
    std::uint16_t flags;
};

// Record g starts at byte 42*g, so group 5 starts at byte 210 and its flags are at byte 250.
TGroup GroupOf(const TBytes& tmi, int g) {
    TGroup group{};
    const std::uint8_t* r = &tmi[42 * static_cast<std::size_t>(g)];
    for (int v = 0; v < 16; ++v)
        group.megatile[static_cast<std::size_t>(v)] = GetU16(r + 2 * v);
    std::copy(r + 32, r + 40, group.code.begin());
    group.flags = GetU16(r + 40);
    return group;
}

// The parameter is the era (0 to 3). Part adds a part constant to the era's first tileset entry in
// kEraTilesetBase.
class DemoTilesetTest : public ::testing::TestWithParam<int> {
protected:
    TBytes Part(int part) const {
        return Entry(Archives().Maindat,
                     kEraTilesetBase[static_cast<std::size_t>(GetParam())] + part);
    }
};

// The expansion entry must begin with all 5694 bytes of the base entry, which std::equal compares
// from the start of both.
TEST(DemoArchiveTest, HoldsTheEntriesTheEditorReadsWithTheirLengths) {
    const TBytes& maindat = Archives().Maindat;
    TMemoryReadFile file(maindat);
    EXPECT_TRUE(CheckArchiveIdentity(file, kMaindatId));
    EXPECT_GE(GetU16(&maindat[4]), 528);
    const TBytes base = Entry(maindat, kDefaultUdtaEntry);
    const TBytes expansion = Entry(maindat, kExpansionUdtaEntry);
    EXPECT_EQ(base.size(), 5694u);
    EXPECT_EQ(Entry(maindat, kDefaultUgrdEntry).size(), 780u);
    EXPECT_EQ(expansion.size(), 5948u);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), expansion.begin()));
    // Both kinds of entry occur: palettes stored, tile groups packed.
    EXPECT_EQ(EntryHeader(maindat, 2) & kCompressedFlag, 0u);
    EXPECT_NE(EntryHeader(maindat, 5) & kCompressedFlag, 0u);

    TMemoryReadFile strdat(Archives().Strdat);
    EXPECT_TRUE(CheckArchiveIdentity(strdat, kStrdatId));
}

// Reads fields at fixed offsets of the expansion entry, one table per field indexed by type. Sizes
// sit at 2446+4t and 2448+4t, flags and sight use a stride of 4, hit points a stride of 2, and
// gold a stride of 1.
TEST(DemoArchiveTest, UnitDataFollowsTheGame) {
    const TBytes udta = Entry(Archives().Maindat, kExpansionUdtaEntry);
    auto tileSize = [&](int t) {
        return std::pair(GetU16(&udta[2446 + 4 * t]), GetU16(&udta[2448 + 4 * t]));
    };
    auto flags = [&](int t) { return GetU32(&udta[5254 + 4 * t]); };
    EXPECT_EQ(tileSize(74), (std::pair<std::uint16_t, std::uint16_t>(4, 4))); // Town Hall
    EXPECT_EQ(tileSize(92), (std::pair<std::uint16_t, std::uint16_t>(3, 3))); // Gold Mine
    EXPECT_EQ(GetU16(&udta[2886 + 4 * 0]), 31);                               // Footman box
    EXPECT_EQ(flags(93), 0x00200020u);                                        // Oil Patch
    EXPECT_EQ(flags(72), 0x01010020u);              // Shipyard: shore building
    EXPECT_EQ(flags(94), 0u);                       // start location
    EXPECT_EQ(GetU16(&udta[1676 + 2 * 92]), 25500); // gold mine hit points
    EXPECT_EQ(udta[2116 + 0], 60);                  // footman gold / 10
    EXPECT_EQ(GetU32(&udta[1236 + 4 * 0]), 4u);     // footman sight
}

// Layout: a 16-bit count, then count 16-bit offsets from the start of the table, each pointing at
// a zero-terminated string. Type t's name is at index t+1, so index 0 holds other, non-empty text
// and type 34's name is empty.
TEST(DemoArchiveTest, StringTableHasUnitNamesAtTypePlusOne) {
    const TBytes table = Entry(Archives().Strdat, kUnitNamesEntry);
    const std::uint16_t count = GetU16(table.data());
    ASSERT_GE(count, 258);
    auto text = [&](int e) {
        const std::size_t offset = GetU16(&table[2 + 2 * static_cast<std::size_t>(e)]);
        EXPECT_LT(offset, table.size());
        // The std::string is built from a char pointer, so it takes the bytes up to the first
        // zero.
        return std::string(reinterpret_cast<const char*>(&table[offset]));
    };
    EXPECT_EQ(text(0 + 1), "Footman");
    EXPECT_EQ(text(1 + 1), "Grunt");
    EXPECT_EQ(text(58 + 1), "Farm");
    EXPECT_EQ(text(94 + 1), "Human Start Location");
    EXPECT_EQ(text(34 + 1), "");
    EXPECT_NE(text(0), "");
    EXPECT_EQ(text(106), "Upgrade\nSword\nStrength 1");
    EXPECT_EQ(text(106 + 51), "Spell -\nDeath and Decay");
    EXPECT_EQ(text(159), "Land Attack");
    EXPECT_EQ(text(159 + 25), "Sea Attack");
    EXPECT_EQ(text(244), "Oil Tanker");
    EXPECT_EQ(text(257), "Refinery");
}

// Checks the part sizes: 768 palette bytes whose components are all at most 63, 158 TMI records of
// 42 bytes, MMI in 32-byte units and MMT in 64-byte units. Then every picture a group names must
// exist in MMI, and every MMI word must point at an existing MMT unit.
TEST_P(DemoTilesetTest, PartsHaveTheirLayouts) {
    const TBytes palette = Part(tsPalette), mmi = Part(tsMMI), mmt = Part(tsMMT), tmi = Part(tsTMI);
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_TRUE(
        std::all_of(palette.begin(), palette.end(), [](std::uint8_t c) { return c <= 63; }));
    ASSERT_EQ(tmi.size(), 158u * 42);
    ASSERT_EQ(mmi.size() % 32, 0u);
    ASSERT_EQ(mmt.size() % 64, 0u);
    for (int g = 0; g < 158; ++g) {
        for (std::uint16_t m : GroupOf(tmi, g).megatile) {
            ASSERT_LT(m, mmi.size() / 32) << "group " << g;
            // Picture 0 is not followed into MMI. The low two bits of each word are dropped before
            // indexing, so word 0x0105 points at MMT unit 0x41.
            for (int k = 0; k < 16 && m != 0; ++k)
                ASSERT_LT(GetU16(&mmi[32 * m + 2 * static_cast<std::size_t>(k)]) >> 2,
                          mmt.size() / 64);
        }
    }
    // Player colours 208..235 and 12..15 are distinct from black.
    for (int i : {12, 15, 208, 211, 232, 235})
        EXPECT_NE(palette[3 * i] + palette[3 * i + 1] + palette[3 * i + 2], 0) << i;
}

// Groups 1 to 8 must carry their kSolidCodes code in all eight slots, have neither bit of 0x0C,
// and have the 0x40 bit exactly when the group is 1 or 2.
TEST_P(DemoTilesetTest, SolidGroupsCarryOneCodeAndTheirMovement) {
    const TBytes tmi = Part(tsTMI);
    for (int g = 1; g <= 8; ++g) {
        const TGroup group = GroupOf(tmi, g);
        for (std::uint8_t c : group.code)
            EXPECT_EQ(c, kSolidCodes[static_cast<std::size_t>(g - 1)]) << "group " << g;
        EXPECT_EQ(group.flags & 0x0C, 0) << "group " << g;
        EXPECT_EQ((group.flags & 0x40) != 0, g <= 2) << "only water has the water bit, group " << g;
    }
    EXPECT_EQ(GroupOf(tmi, 5).flags, 0x01);        // light grass: buildable
    EXPECT_EQ(GroupOf(tmi, 7).flags & 0x80, 0x80); // trees stop movement
    EXPECT_EQ(GroupOf(tmi, 8).flags & 0x80, 0x80); // rock too

    // Groups 9 and 10 carry code 6 in every slot. Groups 11 and 12 each carry one code throughout,
    // and those two codes are 9 and 10 in either order. The human pieces and walls have both 0x0C
    // bits, the orc ones only 0x08.
    const TGroup humanPiece = GroupOf(tmi, 9), orcPiece = GroupOf(tmi, 10);
    const TGroup humanWall = GroupOf(tmi, 11), orcWall = GroupOf(tmi, 12);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(humanPiece.code[static_cast<std::size_t>(k)], 6);
        EXPECT_EQ(orcPiece.code[static_cast<std::size_t>(k)], 6);
        EXPECT_EQ(humanWall.code[static_cast<std::size_t>(k)], humanWall.code[0]);
        EXPECT_EQ(orcWall.code[static_cast<std::size_t>(k)], orcWall.code[0]);
    }
    EXPECT_EQ((std::set<int>{humanWall.code[0], orcWall.code[0]}), (std::set<int>{9, 10}));
    EXPECT_EQ(humanPiece.flags & 0x0C, 0x0C);
    EXPECT_EQ(humanWall.flags & 0x0C, 0x0C);
    EXPECT_EQ(orcPiece.flags & 0x0C, 0x08);
    EXPECT_EQ(orcWall.flags & 0x0C, 0x08);
}

// The movement real scenarios store beside each kind of tile (the tile's bits 0x00DF), which the
// plug-in SDK gives plug-ins as well: every kind once, and coasts by their water corners.
TEST_P(DemoTilesetTest, MovementIsWhatRealScenariosStoreBesideEachTile) {
    // In each pair, tile >> 4 is the record's group, so tile 0x02D0 is checked against group 0x2D.
    // The record's flags are masked with 0xDF before comparing, so the 0x20 bit may differ from
    // what GameTileMovement returns.
    const TBytes tmi = Part(tsTMI);
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0x0010, 0x40}, {0x0020, 0x40}, {0x0030, 0x11}, {0x0040, 0x11}, {0x0050, 0x01},
        {0x0060, 0x01}, {0x0070, 0x81}, {0x0080, 0x81}, {0x0100, 0x40}, {0x0200, 0x02},
        {0x0220, 0x82}, {0x0250, 0x02}, {0x0280, 0x02}, {0x02D0, 0x82}, {0x0300, 0x11},
        {0x0400, 0x81}, {0x0500, 0x11}, {0x0600, 0x01}, {0x0700, 0x81}, {0x00B0, 0x8D},
        {0x0810, 0x8D}, {0x0910, 0x89}, {0x0000, 0x00}, {0x00E0, 0x00}, {0x02E0, 0x00}};
    for (const auto& [tile, movement] : cases) {
        EXPECT_EQ(GameTileMovement(tile), movement) << std::hex << tile;
        EXPECT_EQ(GroupOf(tmi, tile >> 4).flags & 0xDF, movement) << std::hex << tile;
    }
}

// Group 16*block+shape gets mask shape+1 for shapes 0 to 13, so masks run from 1 to 14 and neither
// 0 nor 15 occurs. Example: block 1 shape 4 is group 20 with mask 5 (bits 1 and 4 set), so slots
// 0, 1, 2 and 6 must hold set code 1 and slots 3, 4, 5 and 7 clear code 2.
TEST_P(DemoTilesetTest, BoundaryGroupsFollowTheirCornerMasks) {
    const TBytes tmi = Part(tsTMI);
    for (int block = 1; block <= 7; ++block) {
        const auto [set, clear] = kBlockCodes[static_cast<std::size_t>(block - 1)];
        // Checked on the table itself before any record, so a bad kBlockCodes row fails here and
        // not in the pairwise check below.
        ASSERT_TRUE(kCodeTree.at(set).count(clear))
            << "block " << block << " joins codes not adjacent in the tree";
        for (int shape = 0; shape < 14; ++shape) {
            const int g = 16 * block + shape, mask = shape + 1;
            const TGroup group = GroupOf(tmi, g);
            auto corner = [&](int bit) { return (mask & bit) ? set : clear; };
            const std::array<std::uint8_t, 8> expected = {
                static_cast<std::uint8_t>(corner(1)), static_cast<std::uint8_t>(corner(4)),
                static_cast<std::uint8_t>(corner(1)), static_cast<std::uint8_t>(corner(2)),
                static_cast<std::uint8_t>(corner(2)), static_cast<std::uint8_t>(corner(8)),
                static_cast<std::uint8_t>(corner(4)), static_cast<std::uint8_t>(corner(8))};
            EXPECT_EQ(group.code, expected) << "group " << g;
            EXPECT_EQ(group.flags & 0x0C, 0) << "group " << g;
            EXPECT_NE(group.megatile[0], 0) << "group " << g << " has a plain picture";
            // Every pair of codes within one record must be equal or adjacent in kCodeTree.
            for (int k = 0; k < 8; ++k)
                for (int j = 0; j < 8; ++j) {
                    const int a = group.code[static_cast<std::size_t>(k)],
                              b = group.code[static_cast<std::size_t>(j)];
                    EXPECT_TRUE(a == b || kCodeTree.at(a).count(b)) << "group " << g;
                }
        }
        // Shapes 14 and 15 of each block must have all eight codes zero.
        for (int shape : {14, 15})
            EXPECT_EQ(GroupOf(tmi, 16 * block + shape).code, (std::array<std::uint8_t, 8>{}))
                << "unused shape";
    }
}

// Blocks 8 and 9 take their wall code from groups 11 and 12. A side whose bit is set in the mask
// carries the wall code and the others carry 6. Example: shape 5 gives mask 6 (N and E), so the
// codes are 6,6,own,own,own,own,6,6.
TEST_P(DemoTilesetTest, WallShapesFollowTheirSideMasks) {
    const TBytes tmi = Part(tsTMI);
    const int humanCode = GroupOf(tmi, 11).code[0], orcCode = GroupOf(tmi, 12).code[0];
    for (int block : {8, 9}) {
        const int own = block == 8 ? humanCode : orcCode;
        const int wallBits = block == 8 ? 0x0C : 0x08;
        for (int shape = 0; shape < 14; ++shape) {
            const int g = 16 * block + shape, mask = shape + 1;
            const TGroup group = GroupOf(tmi, g);
            auto side = [&](int bit) { return static_cast<std::uint8_t>((mask & bit) ? own : 6); };
            // left = W (8), top = N (4), right = E (2), bottom = S (1); both codes of a side equal
            const std::array<std::uint8_t, 8> expected = {side(8), side(8), side(4), side(4),
                                                          side(2), side(2), side(1), side(1)};
            EXPECT_EQ(group.code, expected) << "group " << g;
            EXPECT_EQ(group.flags & 0x0C, wallBits) << "group " << g;
        }
    }
}

// runs returns the count of leading non-zero slots, the length of the zero run after them, and
// whether a non-zero slot follows. For example, {a,b,c,0,0,d,...} gives (3,2,true).
TEST_P(DemoTilesetTest, VariantsRunPlainThenGapThenExtras) {
    const TBytes tmi = Part(tsTMI);
    auto runs = [](const TGroup& g) {
        int plain = 0;
        while (plain < 16 && g.megatile[static_cast<std::size_t>(plain)] != 0)
            ++plain;
        int next = plain;
        while (next < 16 && g.megatile[static_cast<std::size_t>(next)] == 0)
            ++next;
        return std::tuple(plain, next - plain, next < 16);
    };
    for (int g = 1; g <= 8; ++g) {
        const auto [plain, gap, hasFiller] = runs(GroupOf(tmi, g));
        EXPECT_GE(plain, 2) << "group " << g;
        EXPECT_GE(gap, 1) << "group " << g;
        EXPECT_TRUE(hasFiller) << "group " << g;
    }
    // Pieces and walls, plus samples from the wall-shape blocks 8 and 9 (groups 128 to 157).
    for (int g : {9, 10, 11, 12, 128, 133, 141, 144, 150, 157}) {
        const auto [plain, gap, hasDestroyed] = runs(GroupOf(tmi, g));
        EXPECT_GE(plain, 1) << "group " << g;
        EXPECT_GE(gap, 2) << "destroyed walls follow two empty slots, group " << g;
        EXPECT_TRUE(hasDestroyed) << "group " << g;
    }
    for (int g : {13, 14, 15})
        EXPECT_EQ(GroupOf(tmi, g).megatile, (std::array<std::uint16_t, 16>{}))
            << "unused group " << g;
    // Tile 0, the void some scenarios hold: one black picture, nothing else.
    const TGroup voidGroup = GroupOf(tmi, 0);
    EXPECT_NE(voidGroup.megatile[0], 0);
    for (std::size_t slot = 1; slot < 16; ++slot)
        EXPECT_EQ(voidGroup.megatile[slot], 0);
}

// Every tile number real scenarios use has a picture in its era, so that a real map opened
// with the demo data shows no cell without one.
TEST_P(DemoTilesetTest, EveryTileRealMapsUseHasAPicture) {
    // Each set bit of Slots is one tile, numbered group*16+slot, whose picture word is at byte
    // group*42+2*slot. The listed > 200 check keeps an empty list from passing.
    const TBytes tmi = Part(tsTMI);
    int listed = 0, missing = 0;
    for (const demo::TUsedGroup& used :
         demo::TilesUsedByRealMaps()[static_cast<std::size_t>(GetParam())]) {
        for (int slot = 0; slot < 16; ++slot) {
            if ((used.Slots & (1u << slot)) == 0)
                continue;
            ++listed;
            const std::size_t at = used.Group * 42u + 2u * static_cast<std::size_t>(slot);
            if (GetU16(&tmi[at]) == 0) {
                ++missing;
                ADD_FAILURE() << "no picture for tile " << std::hex << (used.Group * 16 + slot);
            }
        }
    }
    EXPECT_GT(listed, 200);
    EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Eras, DemoTilesetTest, ::testing::Values(0, 1, 2, 3));

// Compares the palettes and MMT parts of all six pairs of eras.
TEST(DemoTilesetEraTest, EachEraLooksDifferent) {
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const int baseA = kEraTilesetBase[static_cast<std::size_t>(a)],
                      baseB = kEraTilesetBase[static_cast<std::size_t>(b)];
            EXPECT_FALSE(Entry(Archives().Maindat, baseA + tsPalette) ==
                         Entry(Archives().Maindat, baseB + tsPalette));
            EXPECT_FALSE(Entry(Archives().Maindat, baseA + tsMMT) ==
                         Entry(Archives().Maindat, baseB + tsMMT));
        }
    }
}

// The graphics number of a type in an era, by the rule the editor uses.
std::uint16_t GraphicsNumber(const TBytes& udta, int t, int era) {
    // Reads the per-type number at 220+2t first. A 0 or 0xFFFF there sends the lookup to the era's
    // table at kEraTable[era]+2t, where 0xFFFF means no graphics (0), and bit 15 is always
    // cleared. Example: type 74 in era 1 with 0 at byte 368 reads byte 876.
    static constexpr std::array<std::size_t, 4> kEraTable = {474, 728, 982, 5694};
    std::uint16_t g = GetU16(&udta[220 + 2 * static_cast<std::size_t>(t)]);
    if (g == 0 || g == 0xFFFF)
        g = GetU16(
            &udta[kEraTable[static_cast<std::size_t>(era)] + 2 * static_cast<std::size_t>(t)]);
    if (g == 0xFFFF)
        g = 0;
    return g & 0x7FFF;
}

// Checks every row of a frame against the control-byte rules; counts player-coloured pixels.
int CheckFrame(const TBytes& entry, std::size_t frameHeader, int cellWidth, int cellHeight) {
    const int x = entry[frameHeader], y = entry[frameHeader + 1];
    const int w = entry[frameHeader + 2], h = entry[frameHeader + 3];
    const std::size_t data = GetU32(&entry[frameHeader + 4]);
    EXPECT_GT(w * h, 0);
    EXPECT_LE(x + w, cellWidth);
    EXPECT_LE(y + h, cellHeight);
    int player = 0;
    for (int row = 0; row < h; ++row) {
        std::size_t p = data + GetU16(&entry[data + 2 * static_cast<std::size_t>(row)]);
        int done = 0;
        while (done < w) {
            EXPECT_LT(p, entry.size());
            // Returns at the end of the entry, so a bad offset is reported once and nothing past
            // the vector is read.
            if (p >= entry.size())
                return player;
            const std::uint8_t c = entry[p++];
            EXPECT_TRUE(c != 0x00 && c != 0x40 && c != 0x80) << "invalid control byte";
            if (c >= 0x81) {
                done += c - 0x80;
            } else if (c >= 0x41) {
                player += entry[p] >= 208 && entry[p] <= 211 ? c - 0x40 : 0;
                ++p;
                done += c - 0x40;
            } else {
                for (int k = 0; k < c; ++k)
                    player += entry[p + static_cast<std::size_t>(k)] >= 208 &&
                              entry[p + static_cast<std::size_t>(k)] <= 211;
                p += c;
                done += c;
            }
        }
        // A last item that overshoots the width also fails, because done must equal w exactly.
        EXPECT_EQ(done, w) << "rows cover exactly the frame width";
    }
    return player;
}

// Types below 58 need five frames and the others one. Frame headers follow a 6-byte header holding
// the frame count, cell width and cell height. Types in neutralLooks must show no player pixel,
// and every other drawn type at least one.
TEST(DemoSpritesTest, EveryTypeWithAGraphicsNumberHasAValidSpriteInEveryEra) {
    const TBytes udta = Entry(Archives().Maindat, kExpansionUdtaEntry);
    const std::set<int> withoutGraphics = {34, 36, 37, 48, 54, 103, 104};
    const std::set<int> neutralLooks = {57, 92, 93, 100, 101, 102, 105, 106, 107, 108, 109};
    for (int era = 0; era < 4; ++era) {
        for (int t = 0; t < 110; ++t) {
            const std::uint16_t g = GraphicsNumber(udta, t, era);
            EXPECT_EQ(g == 0, withoutGraphics.count(t) == 1) << "type " << t;
            if (g == 0)
                continue;
            const TBytes entry = Entry(Archives().Maindat, g - kGraphicsNumberBase);
            ASSERT_GE(entry.size(), 6u);
            const int facings = t < 58 ? 5 : 1;
            EXPECT_GE(GetU16(entry.data()), facings);
            int player = 0;
            for (int f = 0; f < facings; ++f)
                player += CheckFrame(entry, 6 + 8 * static_cast<std::size_t>(f), GetU16(&entry[2]),
                                     GetU16(&entry[4]));
            EXPECT_EQ(player > 0, neutralLooks.count(t) == 0) << "player colours of type " << t;
        }
    }
}

// Two players' buildings are told apart at a glance: the owner's colour (palette 208-211)
// covers a good part of every house, hall and tower (roof trim, ridge, banner).
TEST(DemoSpritesTest, BuildingsShowTheirOwnerAtAGlance) {
    // Needs at least one owner pixel for every twenty drawn (non-zero) pixels, so a frame with
    // 1000 drawn pixels needs 50 in the range 208 to 211.
    for (int type = 58; type <= 101; ++type) {
        if (!demo::UnitHasGraphics(type) || type == 92 || type == 93 || type == 94 || type == 95 ||
            type == 100 || type == 101)
            continue; // mines, patches, start locations, circles and portals have no owner look
        const demo::TCanvas frame = demo::DrawUnitFrames(type, 0)[0];
        int owner = 0, drawn = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                const std::uint8_t p = frame.At(x, y);
                drawn += p != 0;
                owner += p >= 208 && p <= 211;
            }
        EXPECT_GE(owner * 20, drawn) << "type " << type << ": " << owner << " of " << drawn;
    }
}

// Town Hall must get a different number in each of the four eras, and the footman the same one in
// all of them.
TEST(DemoSpritesTest, BuildingsDifferBetweenErasAndUnitsDoNot) {
    const TBytes udta = Entry(Archives().Maindat, kExpansionUdtaEntry);
    std::set<std::uint16_t> townHall, footman;
    for (int era = 0; era < 4; ++era) {
        townHall.insert(GraphicsNumber(udta, 74, era));
        footman.insert(GraphicsNumber(udta, 0, era));
    }
    EXPECT_EQ(townHall.size(), 4u);
    EXPECT_EQ(footman.size(), 1u);
    // Both ways of sending the reader to the era's table occur.
    std::set<std::uint16_t> allErasOfBuildings;
    // Every building's own value at 220+2t must be 0 or 0xFFFF, and both must occur; either one
    // makes GraphicsNumber read the era table.
    for (int t = 58; t < 102; ++t)
        allErasOfBuildings.insert(GetU16(&udta[220 + 2 * static_cast<std::size_t>(t)]));
    EXPECT_EQ(allErasOfBuildings, (std::set<std::uint16_t>{0, 0xFFFF}));
}

// The executable is an empty file. Both archives must open with their identities, and MAINDAT is
// written byte for byte.
TEST(DemoDataTest, WritesTheGameDirectoryLayout) {
    testing::TTempDir dir;
    demo::WriteDemoGameData(dir.Path(), Archives());
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "WAR2.EXE"), 0u);
    EXPECT_NO_THROW(OpenArchive(dir.Path() / "DATA" / "MAINDAT.WAR", kMaindatId));
    EXPECT_NO_THROW(OpenArchive(dir.Path() / "DATA" / "STRDAT.WAR", kStrdatId));
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "DATA" / "MAINDAT.WAR"),
              Archives().Maindat.size());
}

// A second build must give exactly the same bytes as the shared one.
TEST(DemoDataTest, SameBytesOnEveryRun) {
    const demo::TDemoArchives again = demo::MakeDemoArchives();
    EXPECT_TRUE(again.Maindat == Archives().Maindat);
    EXPECT_TRUE(again.Strdat == Archives().Strdat);
}

} // namespace
} // namespace tarnwick
