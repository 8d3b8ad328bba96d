// PUD files: the chunk rules on reading, the order on writing, round trips, and damaged or
// hostile files.

#include "platform/BinaryFile.h"
#include "platform/SafeFile.h"
#include "scenario/MapData.h"
#include "scenario/PudInfo.h"
#include "support/Files.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
using testing::ReadAll;
using testing::TDocument;
using testing::TPudBuilder;
using testing::WriteAll;

// Lists the chunk names in the order InspectPud reports them.
std::vector<std::string> ChunkNames(const TBytes& file) {
    std::vector<std::string> names;
    for (const auto& chunk : InspectPud(file).Chunks)
        names.push_back(chunk.Name);
    return names;
}

// Each test gets its own temporary directory. Write stores bytes there and returns the full path
// used.
class PudFileTest : public ::testing::Test {
protected:
    testing::TTempDir dir;
    TDocument doc;
    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }
    std::string Write(const std::string& name, const TBytes& bytes) const {
        WriteAll(Path(name), bytes);
        return Path(name);
    }
};

TEST_F(PudFileTest, ChunkOrderOfANewForestAndSwampScenario) {
    doc.NewMap(32, 0);
    ASSERT_TRUE(doc->SaveToPud(Path("forest.pud")));
    // A new Forest map writes neither ERAX nor UNIT, so seventeen chunks in this fixed order.
    EXPECT_EQ(ChunkNames(ReadAll(Path("forest.pud"))),
              (std::vector<std::string>{"TYPE", "VER ", "DESC", "OWNR", "ERA ", "DIM ", "UDTA",
                                        "UGRD", "SIDE", "SGLD", "SLBR", "SOIL", "AIPL", "MTXM",
                                        "SQM ", "OILM", "REGM"}));
    // A new Swamp scenario, as the New command makes it.
    doc.NewMap(32, 3);
    // The ERAX flag adds that chunk right after ERA, as the sixth chunk. The single unit's owner
    // byte 0x72 is checked after saving.
    doc->EraxPresent = true;
    doc->VER = 19;
    doc->Units = {{1, 1, 0, 0x72, 0}};
    ASSERT_TRUE(doc->SaveToPud(Path("swamp.pud")));
    const TBytes swamp = ReadAll(Path("swamp.pud"));
    const TPudInfo info = InspectPud(swamp);
    EXPECT_EQ(info.Era, 2);
    EXPECT_EQ(info.Erax, 3);
    EXPECT_EQ(info.Version, 19);
    EXPECT_EQ(info.Chunks[5].Name, "ERAX");
    EXPECT_EQ(info.Chunks.back().Name, "UNIT");
    EXPECT_EQ(swamp.back() >> 8, 0);
    // An 8-byte record ends with the owner byte and then two value bytes, so the owner is third
    // from the end: 0x72 is written as 0x02.
    EXPECT_EQ(swamp[swamp.size() - 3], 0x02) << "the owner byte keeps only the player";
    EXPECT_TRUE(info.Warnings.empty());
}

TEST_F(PudFileTest, InspectorStaysInsideAFileThatEndsInDesc) {
    // The DESC header claims 32 bytes, but the file holds only 0 or 5 of them. The inspector
    // returns what is there and adds a warning.
    for (std::size_t kept : {0u, 5u}) {
        TBytes bytes{'D', 'E', 'S', 'C', 32, 0, 0, 0};
        for (std::size_t i = 0; i < kept; ++i)
            bytes.push_back('a');
        const TPudInfo info = InspectPud(bytes);
        EXPECT_EQ(info.Description, std::string(kept, 'a'));
        ASSERT_FALSE(info.Warnings.empty());
    }
}

// Saving, loading into a second document and saving twice must give three identical files, so
// loading and saving undo each other exactly.
TEST_F(PudFileTest, RoundTripKeepsTheDocumentAndIsByteIdentical) {
    doc.NewMap(64, 1);
    doc->setMTXM(3, 4, 0x0123);
    doc->setSQM(5, 6, 0x0240);
    doc->setOILM(7, 8, 0xF9);
    doc->DESC[0] = 'H';
    doc->SGLD[2] = 777;
    doc->AIPL[3] = 25;
    doc->AlowPresent = true;
    doc->ALOW[100] = 0x55;
    doc->Units = {
        {1, 2, 0, 0xF3, 1}, {10, 12, 74, 0x05, 0}, {20, 22, 92, 0x0F, 6}, {30, 30, 120, 0x01, 9}};
    ASSERT_TRUE(doc->SaveToPud(Path("a.pud")));
    TDocument other(2);
    ASSERT_TRUE(other->LoadFromPud(Path("a.pud")));
    EXPECT_TRUE(other.dialogs.messages.empty());
    EXPECT_EQ(other->Width(), 64);
    EXPECT_EQ(other->Era(), 1);
    EXPECT_EQ(other->getMTXM(3, 4), 0x0123);
    EXPECT_EQ(other->getSQM(5, 6), 0x0240);
    EXPECT_EQ(other->getOILM(7, 8), 0xF9);
    EXPECT_EQ(other->DESC[0], 'H');
    EXPECT_EQ(other->SGLD[2], 777);
    EXPECT_EQ(other->AIPL[3], 25);
    EXPECT_TRUE(other->AlowPresent);
    EXPECT_EQ(other->ALOW[100], 0x55);
    ASSERT_EQ(other->Units.size(), 4u);
    // 0xF3 & 0x8F would be 0x83. Expecting 0x03 shows that loading clears the 0x80 bit and keeps
    // player 3, while the bits under 0x70 are not compared.
    EXPECT_EQ(other->Units[0].owner & 0x8F, 0x03) << "facing random, player kept";
    EXPECT_EQ(other->Units[3].type, 120) << "types beyond the tables are kept";
    EXPECT_EQ(other->Units[2].value, 6);
    ASSERT_TRUE(other->SaveToPud(Path("b.pud")));
    ASSERT_TRUE(other->SaveToPud(Path("c.pud")));
    EXPECT_EQ(ReadAll(Path("a.pud")), ReadAll(Path("b.pud")));
    EXPECT_EQ(ReadAll(Path("b.pud")), ReadAll(Path("c.pud")));
}

// What the reader makes of the bytes, rule by rule.
TEST_F(PudFileTest, ReaderRulesOnRawChunks) {
    // The smallest file the reader accepts: ERA, then a 32 x 32 DIM.
    auto base = [] { return TPudBuilder().Word("ERA ", 0).Dim(32, 32); };
    // The description is always zero-terminated within its 32 bytes.
    ASSERT_TRUE(doc->LoadFromPud(Write("desc.pud", base().Chunk("DESC", TBytes(32, 'A')).bytes)));
    EXPECT_EQ(doc->DESC[30], 'A');
    EXPECT_EQ(doc->DESC[31], 0);
    // No unit arrives selected; the player stays.
    const TBytes hall{5, 0, 6, 0, 74, 0x82, 0, 0}; // a town hall of player 3, marked selected
    ASSERT_TRUE(doc->LoadFromPud(Write("sel.pud", base().Chunk("UNIT", hall).bytes)));
    ASSERT_EQ(doc->Units.size(), 1u);
    // 0x82 loses its 0x80 bit and keeps player 2.
    EXPECT_EQ(doc->Units[0].owner, 0x02);
    // A UDTA as long as the buffer is read whole; one byte more is refused.
    TBytes udta(5950, 7);
    ASSERT_TRUE(doc->LoadFromPud(Write("udta.pud", base().Chunk("UDTA", udta).bytes)));
    EXPECT_EQ(doc->UdtaLength, 5950);
    EXPECT_EQ(doc->UDTA[5949], 7);
    udta.push_back(7);
    // 5951 bytes is one more than the buffer, so the whole load fails.
    EXPECT_FALSE(doc->LoadFromPud(Write("udta2.pud", base().Chunk("UDTA", udta).bytes)));
    // Only the layers the file lacks get the new-map fill.
    TBytes tiles(32 * 32 * 2, 0);
    for (std::size_t i = 0; i < tiles.size(); i += 2)
        tiles[i] = 0x12; // light water, variant 2
    ASSERT_TRUE(doc->LoadFromPud(Write("tiles.pud", base().Chunk("MTXM", tiles).bytes)));
    EXPECT_EQ(doc->getMTXM(31, 31), 0x0012) << "the file's tiles stay";
    EXPECT_EQ(doc->getSQM(31, 31), 0x0001) << "the missing movement layer is grass";
    TBytes movement(32 * 32 * 2, 0);
    for (std::size_t i = 0; i < movement.size(); i += 2)
        movement[i] = 0x40;
    ASSERT_TRUE(doc->LoadFromPud(Write("sqm.pud", base().Chunk("SQM ", movement).bytes)));
    EXPECT_EQ(doc->getSQM(31, 31), 0x0040) << "the file's movement stays";
    // Only the upper twelve bits are compared, so the low four bits may differ from cell to cell.
    EXPECT_EQ(doc->getMTXM(31, 31) & 0xFFF0, 0x0050) << "the missing tiles are light grass";
}

// Lying lengths never cost the units with success reported.
TEST_F(PudFileTest, CutOrLyingChunksAreErrorsNotSilentLosses) {
    auto base = [] { return TPudBuilder().Word("ERA ", 0).Dim(32, 32); };
    const TBytes unit{5, 0, 6, 0, 74, 0x02, 0, 0};
    const TBytes regm(32 * 32 * 2, 0);
    struct TCase {
        const char* name;
        TBytes bytes;
        const char* reason;
    };
    TBytes afterDimWidth = TPudBuilder().Word("ERA ", 0).bytes;
    // The DIM header claims 4 bytes, but the file ends after the two bytes of the width.
    afterDimWidth.insert(afterDimWidth.end(), {'D', 'I', 'M', ' ', 4, 0, 0, 0, 32, 0});
    TBytes cutRegm = base().Chunk("REGM", regm).bytes;
    // Cuts the last 10 bytes, so the REGM chunk ends past the end of the file.
    cutRegm.resize(cutRegm.size() - 10);
    // The third Chunk argument is the length written in the header. long-regm claims 2064 bytes
    // but holds 2048; cut-unknown claims 400 but holds 4. long-mtxm and short-oilm have correct
    // headers, but their sizes are wrong for a 32 x 32 map.
    const std::vector<TCase> cases = {
        {"cut-regm", cutRegm, "Read beyond end of file"},
        {"long-regm", base().Chunk("REGM", regm, 32 * 32 * 2 + 16).Chunk("UNIT", unit).bytes,
         "Invalid PUD"},
        {"short-regm", base().Chunk("REGM", TBytes(100), 100).Chunk("UNIT", unit).bytes,
         "Invalid PUD"},
        {"long-mtxm", base().Chunk("MTXM", TBytes(32 * 32 * 2 + 8)).bytes, "Invalid PUD"},
        {"short-oilm", base().Chunk("OILM", TBytes(32 * 32 - 1)).bytes, "Invalid PUD"},
        {"cut-unknown", base().Chunk("XXXX", TBytes(4), 400).bytes, "Read beyond end of file"},
        {"after-dim-width", afterDimWidth, "Read beyond end of file"},
    };
    // Every case must fail with a message of the exact form path plus reason, so a unit read after
    // a bad chunk is never reported as success.
    for (const TCase& c : cases) {
        doc.dialogs.messages.clear();
        const std::string path = Write(std::string(c.name) + ".pud", c.bytes);
        EXPECT_FALSE(doc->LoadFromPud(path)) << c.name;
        ASSERT_FALSE(doc.dialogs.messages.empty()) << c.name;
        EXPECT_EQ(doc.dialogs.messages.back().text,
                  "Error loading PUD \"" + path + "\": " + c.reason)
            << c.name;
    }
    // An empty unit chunk is no units, and no fault.
    ASSERT_TRUE(doc->LoadFromPud(Write("empty-unit.pud", base().Chunk("UNIT", {}).bytes)));
    EXPECT_TRUE(doc->Units.empty());
    // Right lengths load, units and all.
    ASSERT_TRUE(
        doc->LoadFromPud(Write("right.pud", base().Chunk("REGM", regm).Chunk("UNIT", unit).bytes)));
    EXPECT_EQ(doc->Units.size(), 1u);
}

TEST_F(PudFileTest, LoadingFromMemoryIsLoadingTheFile) {
    doc.NewMap(32, 2);
    doc->Units = {{3, 3, 74, 1, 0}};
    ASSERT_TRUE(doc->SaveToPud(Path("mem.pud")));
    TDocument other;
    // The name given is only used in messages. A load from memory must give the same document,
    // unit graphics included, as a load from the file.
    ASSERT_TRUE(other->LoadFromPudBytes("mem.pud", ReadAll(Path("mem.pud"))));
    EXPECT_EQ(other->Era(), 2);
    ASSERT_EQ(other->Units.size(), 1u);
    EXPECT_TRUE(other->GfxLoaded(74));
    ASSERT_TRUE(other->SaveToPud(Path("again.pud")));
    EXPECT_EQ(ReadAll(Path("again.pud")), ReadAll(Path("mem.pud")));
    TBytes cut = ReadAll(Path("mem.pud"));
    // Cutting 3 bytes lands inside the last chunk, the unit record.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(other->LoadFromPudBytes("cut.pud", cut));
    EXPECT_EQ(other.dialogs.messages.back().text,
              "Error loading PUD \"cut.pud\": Read beyond end of file");
}

TEST_F(PudFileTest, EraxWinsOverEraInEitherOrder) {
    // ERAX comes before ERA here, yet the map's era is ERAX's 1, not ERA's 0.
    const std::string path =
        Write("erax.pud", TPudBuilder().Word("ERAX", 1).Word("ERA ", 0).Dim(32, 32).bytes);
    ASSERT_TRUE(doc->LoadFromPud(path));
    EXPECT_EQ(doc->Era(), 1);
    EXPECT_TRUE(doc->EraxPresent);
    // The values read before DIM give way to those of the new map.
    EXPECT_EQ(doc->EraValue, 1);
    const std::string after =
        Write("after.pud",
              TPudBuilder().Word("ERA ", 2).Dim(32, 32).Word("ERAX", 3).Word("ERA ", 0).bytes);
    ASSERT_TRUE(doc->LoadFromPud(after));
    EXPECT_EQ(doc->Era(), 2);
    EXPECT_EQ(doc->EraValue, 0);
    EXPECT_EQ(doc->EraxValue, 3);
}

TEST_F(PudFileTest, NonSquareDimReadsAsSquareAndMissingLayersAreFilled) {
    // DIM says 40 x 64. Only the width is used, and the file lacks all layers and units.
    const std::string path = Write("dim.pud", TPudBuilder().Word("ERA ", 0).Dim(40, 64).bytes);
    ASSERT_TRUE(doc->LoadFromPud(path));
    EXPECT_EQ(doc->Width(), 40);
    EXPECT_EQ(doc->Height(), 40);
    EXPECT_EQ(doc->getMTXM(39, 39) & 0xFFF0, 0x50);
    EXPECT_EQ(doc->getSQM(0, 0), 0x01);
    EXPECT_TRUE(doc->Units.empty());
    EXPECT_FALSE(doc->UdtaPresent || doc->UgrdPresent || doc->AlowPresent);
    ASSERT_TRUE(doc->SaveToPud(Path("out.pud")));
    const TPudInfo info = InspectPud(ReadAll(Path("out.pud")));
    EXPECT_EQ(info.Height, 40);
    const auto names = ChunkNames(ReadAll(Path("out.pud")));
    // Sections the file lacked are not written back on save.
    EXPECT_EQ(std::count(names.begin(), names.end(), "UDTA") +
                  std::count(names.begin(), names.end(), "UGRD") +
                  std::count(names.begin(), names.end(), "UNIT"),
              0);
}

TEST_F(PudFileTest, FixedSizeChunksConsumeTheirSizeWhateverTheHeaderSays) {
    // TYPE says 4 bytes but 16 are read: the 12 bytes after it belong to the TYPE field.
    TPudBuilder file;
    // TYPE is always 16 bytes, so the header's 4 is ignored and the reader lands on ERA as
    // intended.
    file.Chunk("TYPE", TBytes{'W', 'A', 'R', '2', ' ', 'M', 'A', 'P', 1, 2, 3, 4, 5, 6, 7, 8}, 4);
    file.Word("ERA ", 0).Dim(32, 32);
    ASSERT_TRUE(doc->LoadFromPud(Write("type.pud", file.bytes)));
    EXPECT_EQ(doc->TYPE[15], 8);
}

TEST_F(PudFileTest, UnitChunkNotAMultipleOfEight) {
    // Nine bytes: one whole record plus a stray byte.
    TBytes units = {1, 0, 2, 0, 0, 0x01, 0, 0, 0xAA};
    const std::string path =
        Write("units.pud", TPudBuilder().Word("ERA ", 0).Dim(32, 32).Chunk("UNIT", units).bytes);
    EXPECT_FALSE(doc->LoadFromPud(path));
    EXPECT_EQ(doc.dialogs.Texts(), (std::vector<std::string>{"Error loading PUD \"" + path +
                                                             "\": Read beyond end of file"}));
    // The whole record is kept, the stray byte gives the error, and the 32 x 32 map stays.
    ASSERT_EQ(doc->Units.size(), 1u) << "what was read is kept";
    EXPECT_EQ(doc->Width(), 32);
}

TEST_F(PudFileTest, UnknownChunksAreWarnedAboutOneByOne) {
    // Two unknown chunks, one before ERA and one after DIM, each get their own warning, in file
    // order.
    const std::string path = Write("unknown.pud", TPudBuilder()
                                                      .Chunk("ABCD", TBytes(5, 0))
                                                      .Word("ERA ", 0)
                                                      .Dim(32, 32)
                                                      .Chunk("SIGN", TBytes{1, 2})
                                                      .bytes);
    ASSERT_TRUE(doc->LoadFromPud(path));
    ASSERT_EQ(doc.dialogs.messages.size(), 2u);
    EXPECT_EQ(doc.dialogs.messages[0].text, "The PUD contains an unknown chunk: \"ABCD\". When you "
                                            "save this information will be lost.");
    EXPECT_EQ(doc.dialogs.messages[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(doc.dialogs.messages[1].text, "The PUD contains an unknown chunk: \"SIGN\". When you "
                                            "save this information will be lost.");

    // A megabyte of zeros is 131,072 empty chunks of one name: one warning. Names past the
    // fourth are passed over silently.
    TPudBuilder many;
    many.Word("ERA ", 0).Dim(32, 32);
    many.bytes.resize(many.bytes.size() + (1u << 20), 0);
    // The zero bytes read as chunks whose name is four zero bytes, so the distinct unknown names
    // are that one, AAAA, BBBB and CCCC. The fifth name, DDDD, gets no warning.
    many.Chunk("AAAA", {}).Chunk("BBBB", {}).Chunk("CCCC", {}).Chunk("DDDD", {});
    doc.dialogs.messages.clear();
    ASSERT_TRUE(doc->LoadFromPud(Write("zeros.pud", many.bytes)));
    ASSERT_EQ(doc.dialogs.messages.size(), 4u);
    // The first warning quotes the name made of zero bytes, so its text has a quote followed by a
    // zero character.
    EXPECT_NE(doc.dialogs.messages[0].text.find(std::string("\"") + '\0'), std::string::npos);
    EXPECT_NE(doc.dialogs.messages[3].text.find("\"CCCC\""), std::string::npos);
}

TEST_F(PudFileTest, RefusedFilesSayWhy) {
    struct TCase {
        std::string name;
        TBytes bytes;
    };
    // Each case breaks one rule: DIM before ERA, a layer before DIM, a size of 256 or 0, a UDTA
    // one byte too long, no DIM at all, or an era value of 9.
    const std::vector<TCase> cases = {
        {"dim-before-era.pud", TPudBuilder().Dim(32, 32).Word("ERA ", 0).bytes},
        {"layer-before-dim.pud",
         TPudBuilder().Word("ERA ", 0).Chunk("MTXM", TBytes(2048, 0)).Dim(32, 32).bytes},
        {"wide.pud", TPudBuilder().Word("ERA ", 0).Dim(256, 256).bytes},
        {"empty-dim.pud", TPudBuilder().Word("ERA ", 0).Dim(0, 0).bytes},
        {"long-udta.pud",
         TPudBuilder().Word("ERA ", 0).Dim(32, 32).Chunk("UDTA", TBytes(5951, 0)).bytes},
        {"no-dim.pud", TPudBuilder().Word("ERA ", 0).bytes},
        {"bad-era.pud", TPudBuilder().Word("ERA ", 9).Dim(32, 32).bytes},
    };
    for (const TCase& c : cases) {
        doc.dialogs.messages.clear();
        const std::string path = Write(c.name, c.bytes);
        EXPECT_FALSE(doc->LoadFromPud(path)) << c.name;
        ASSERT_EQ(doc.dialogs.messages.size(), 1u) << c.name;
        const std::string reason =
            c.name == "bad-era.pud"     ? "Invalid era (9)."
            : c.name == "wide.pud"      ? "Invalid PUD (the map is 256 x 256; the game takes 32 x "
                                          "32, 64 x 64, 96 x 96 and 128 x 128)"
            : c.name == "empty-dim.pud" ? "Invalid PUD (the map is 0 x 0; the game takes 32 x 32, "
                                          "64 x 64, 96 x 96 and 128 x 128)"
                                        : "Invalid PUD";
        EXPECT_EQ(doc.dialogs.messages[0].text, "Error loading PUD \"" + path + "\": " + reason);
        // A document that can still be shown and edited.
        EXPECT_TRUE(doc->HasMap()) << c.name;
        // After any refusal, the document still has a map whose tile layer matches its width times
        // its height.
        EXPECT_EQ(doc->MtxmLayer().size(), std::size_t{doc->Width()} * doc->Height());
    }
    // Files no scenario could be, refused before a byte is read and without waiting.
    doc.dialogs.messages.clear();
    // One byte over 9 MiB is reported as 9 MiB, against the limit of 8 MiB.
    EXPECT_FALSE(doc->LoadFromPud(Write("huge.pud", TBytes((9u << 20) + 1, 0))));
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_NE(doc.dialogs.messages[0].text.find(
                  ": the file is 9 MiB, larger than any scenario can be (8 MiB at most)"),
              std::string::npos)
        << doc.dialogs.messages[0].text;
    // Opening a FIFO for reading would block with no writer, so it must be refused from its file
    // type before it is opened.
    ASSERT_EQ(::mkfifo(Path("fifo.pud").c_str(), 0600), 0);
    doc.dialogs.messages.clear();
    EXPECT_FALSE(doc->LoadFromPud(Path("fifo.pud")));
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_NE(doc.dialogs.messages[0].text.find("it is not a regular file"), std::string::npos);
    // Nothing was read at all: a new 128 x 128 Forest scenario with defaults.
    EXPECT_EQ(doc->Width(), 128);
    EXPECT_EQ(doc->Era(), 0);
    EXPECT_EQ(doc->getMTXM(127, 127) & 0xFFF0, 0x50);
}

TEST_F(PudFileTest, UnitsBeforeTheSizeAreKept) {
    TBytes unit = {5, 0, 6, 0, 2, 3, 1, 0};
    // UNIT comes before DIM; the map that DIM makes must not drop those units.
    const TBytes bytes = TPudBuilder().Word("ERA ", 0).Chunk("UNIT", unit).Dim(32, 32).bytes;
    ASSERT_TRUE(doc->LoadFromPud(Write("units-first.pud", bytes)));
    ASSERT_EQ(doc->Units.size(), 1u);
    EXPECT_EQ(doc->Units[0].x, 5);
    EXPECT_EQ(doc->Units[0].y, 6);
    EXPECT_EQ(doc->Units[0].type, 2);
    // Owner byte 3 gives player 3.
    EXPECT_EQ(doc->Units[0].Player(), 3);
}

TEST_F(PudFileTest, TruncatedFileKeepsWhatWasRead) {
    doc.NewMap(32, 0);
    doc->Units = {{1, 1, 0, 0, 0}};
    ASSERT_TRUE(doc->SaveToPud(Path("full.pud")));
    TBytes bytes = ReadAll(Path("full.pud"));
    // From the end, UNIT takes 8 + 8 bytes, REGM 8 + 2048 and OILM 8 + 1024, 3104 in all. The
    // remaining 896 bytes are cut from the SQM chunk.
    bytes.resize(bytes.size() - 4000); // cuts into the SQM chunk
    const std::string path = Write("cut.pud", bytes);
    TDocument other;
    EXPECT_FALSE(other->LoadFromPud(path));
    EXPECT_EQ(other.dialogs.Texts(), (std::vector<std::string>{"Error loading PUD \"" + path +
                                                               "\": Read beyond end of file"}));
    EXPECT_EQ(other->Width(), 32);
    // MTXM comes before SQM, so the tiles were fully read and match the saved ones.
    EXPECT_EQ(other->getMTXM(5, 5), doc->getMTXM(5, 5));
    EXPECT_TRUE(other->LastLoadTouchedDocument()) << "the window must show what was read";
    // Loading a file that does not exist resets the flag set by the partial load before it.
    EXPECT_FALSE(other->LoadFromPud(Path("nothing.pud")));
    EXPECT_FALSE(other->LastLoadTouchedDocument()) << "a file that never opened changed nothing";
}

TEST_F(PudFileTest, MissingFileLeavesTheDocumentAlone) {
    doc.NewMap(64, 2);
    doc->DESC[0] = 'K';
    const std::string path = Path("nothing.pud");
    EXPECT_FALSE(doc->LoadFromPud(path));
    EXPECT_EQ(doc.dialogs.Texts(), (std::vector<std::string>{"Cannot open file \"" + path +
                                                             "\": No such file or directory"}));
    // The file never opened, so the size and description set before are unchanged.
    EXPECT_EQ(doc->Width(), 64);
    EXPECT_EQ(doc->DESC[0], 'K');
    EXPECT_FALSE(doc->LastLoadTouchedDocument());
}

TEST_F(PudFileTest, FailedSaveLeavesTheOldFileAndNoLitter) {
    doc.NewMap(32, 0);
    // The missing directory fails at opening, with a different message from a failed write.
    EXPECT_FALSE(doc->SaveToPud(Path("no-such-dir/x.pud")));
    EXPECT_EQ(doc.dialogs.Texts(),
              (std::vector<std::string>{"Cannot save to file \"" + Path("no-such-dir/x.pud") +
                                        "\": No such file or directory"}));
    // A directory in the way: the rename fails after a complete write.
    std::filesystem::create_directories(dir.Path() / "taken.pud" / "inside");
    doc.dialogs.messages.clear();
    EXPECT_FALSE(doc->SaveToPud(Path("taken.pud")));
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    // rfind with position 0 checks that the text begins with this prefix; the reason after it
    // depends on the system.
    EXPECT_EQ(
        doc.dialogs.messages[0].text.rfind("Error saving PUD \"" + Path("taken.pud") + "\": ", 0),
        0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken.pud" / "inside"));
    int files = 0;
    // The directory holds only the taken.pud directory, so any regular file would be a leftover
    // temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0) << "no temporary file left behind";
}

TEST_F(PudFileTest, SaveFaultsKeepTheOldFileAndAreReported) {
    doc.NewMap(32, 0);
    ASSERT_TRUE(doc->SaveToPud(Path("kept.pud")));
    const auto before = testing::ReadAll(Path("kept.pud"));
    doc.NewMap(64, 1);
    // Each fault is injected for one save only.
    for (TWriteFault fault :
         {TWriteFault::Write, TWriteFault::DiskFull, TWriteFault::Sync, TWriteFault::Rename}) {
        doc.dialogs.messages.clear();
        SetWriteFault(fault);
        EXPECT_FALSE(doc->SaveToPud(Path("kept.pud")));
        // Cleared before the checks, so a failed assertion cannot leave the fault set for later
        // saves.
        SetWriteFault(TWriteFault::None);
        ASSERT_EQ(doc.dialogs.messages.size(), 1u);
        EXPECT_EQ(doc.dialogs.messages[0].text.rfind("Error saving PUD", 0), 0u);
        // The file saved from the 32 x 32 map must survive the failed save of the 64 x 64 one.
        EXPECT_EQ(testing::ReadAll(Path("kept.pud")), before);
    }
}

TEST_F(PudFileTest, ReadOnlyFileIsRefusedWithTheSaveMessage) {
    doc.NewMap(32, 0);
    ASSERT_TRUE(doc->SaveToPud(Path("ro.pud")));
    const auto before = testing::ReadAll(Path("ro.pud"));
    // Nobody may write the file now, so the save must fail with Permission denied and keep the old
    // bytes.
    std::filesystem::permissions(Path("ro.pud"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read);
    doc.NewMap(64, 1);
    EXPECT_FALSE(doc->SaveToPud(Path("ro.pud")));
    ASSERT_EQ(doc.dialogs.messages.size(), 1u);
    EXPECT_EQ(doc.dialogs.messages[0].text,
              "Error saving PUD \"" + Path("ro.pud") + "\": Permission denied");
    EXPECT_EQ(testing::ReadAll(Path("ro.pud")), before);
}

TEST_F(PudFileTest, HostileFilesNeverBreakTheDocument) {
    doc.NewMap(32, 0);
    doc->Units = {{1, 1, 0, 0, 0}, {4, 4, 74, 1, 0}};
    ASSERT_TRUE(doc->SaveToPud(Path("seed.pud")));
    const TBytes seed = ReadAll(Path("seed.pud"));
    // A fixed seed makes every round the same on each run, so a failure can be repeated by its
    // round number.
    std::mt19937 random(11);
    for (int round = 0; round < 150; ++round) {
        TBytes bytes = seed;
        // Each round makes one to six edits: a third of them truncate the file at a random place,
        // the rest overwrite one byte.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // bytes is never empty here: the seed file has content, and the loop stops as soon as
            // a truncation empties it.
            const std::size_t at = random() % bytes.size();
            if (random() % 3 == 0)
                bytes.resize(at); // truncation
            else if (!bytes.empty())
                bytes[at] = static_cast<std::uint8_t>(random());
            if (bytes.empty())
                break;
        }
        const std::string path = Write("fuzz.pud", bytes);
        TDocument other(static_cast<std::uint32_t>(round));
        // The result is not checked, because load may fail. What matters is that the document
        // keeps a usable map of at most 128 cells, a UDTA length of at most 5950, and can still be
        // saved.
        other->LoadFromPud(path);
        ASSERT_TRUE(other->HasMap()) << round;
        ASSERT_EQ(other->MtxmLayer().size(), std::size_t{other->Width()} * other->Width()) << round;
        ASSERT_LE(other->Width(), 128) << round;
        ASSERT_LE(other->UdtaLength, 5950) << round;
        ASSERT_TRUE(other->SaveToPud(Path("fuzz-out.pud"))) << round;
    }
}

} // namespace
} // namespace tarnwick
