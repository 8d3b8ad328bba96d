// Reading archive files: identity checks, the room rule, empty and missing slots, packed and
// stored entries, read failures, and damaged archives.

#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/Errors.h"
#include "support/FakeUserDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <random>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
using testing::TFakeUserDialogs;

// An archive assembled byte by byte: header, table, then raw bytes at chosen places.
struct TRawArchive {
    TBytes bytes;
    TRawArchive(std::uint16_t count, std::uint16_t id = kMaindatId) {
        AppendU32(bytes, kArchiveMagic);
        AppendU16(bytes, count);
        AppendU16(bytes, id);
        bytes.resize(8 + 4u * count, 0xFF);
    }
    // Appends an entry with the given header word and payload; returns its offset.
    std::uint32_t Add(int slot, std::uint32_t header, const TBytes& payload) {
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        PutU32(&bytes[8 + 4 * static_cast<std::size_t>(slot)], offset);
        AppendU32(bytes, header);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return offset;
    }
    void SetSlot(int slot, std::uint32_t offset) {
        PutU32(&bytes[8 + 4 * static_cast<std::size_t>(slot)], offset);
    }
};

std::optional<TBytes> Extract(const TBytes& archive, int index, TFakeUserDialogs& dialogs) {
    TMemoryReadFile file(archive);
    return ExtractEntry(file, index, dialogs);
}

TEST(ArchiveIdentityTest, AcceptsOnlyMagicAndExpectedId) {
    TRawArchive good(1);
    TMemoryReadFile file(good.bytes);
    EXPECT_TRUE(CheckArchiveIdentity(file, kMaindatId));
    EXPECT_FALSE(CheckArchiveIdentity(file, kStrdatId));

    TBytes wrongMagic = good.bytes;
    wrongMagic[0] = 24;
    TMemoryReadFile magic(wrongMagic);
    EXPECT_FALSE(CheckArchiveIdentity(magic, kMaindatId));

    TMemoryReadFile tooShort(TBytes(good.bytes.begin(), good.bytes.begin() + 7));
    EXPECT_FALSE(CheckArchiveIdentity(tooShort, kMaindatId));
    TMemoryReadFile empty(TBytes{});
    EXPECT_FALSE(CheckArchiveIdentity(empty, kMaindatId));
}

TEST(ArchiveIdentityTest, OpenNamesTheFullPathInTheMessage) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "MAINDAT.WAR";
    TRawArchive strdat(4, kStrdatId);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(strdat.bytes.data()),
               static_cast<std::streamsize>(strdat.bytes.size()));
    try {
        OpenArchive(path, kMaindatId);
        FAIL() << "an archive with the wrong id was accepted";
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + path.string() + "\" is not a valid MAINDAT.WAR file.");
    }
    EXPECT_NO_THROW(OpenArchive(path, kStrdatId));

    std::ofstream(path, std::ios::binary).write("\x19\0\0\0\x01", 5);
    try {
        OpenArchive(path, kStrdatId);
        FAIL() << "a 5-byte file was accepted";
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + path.string() + "\" is not a valid STRDAT.WAR file.");
    }
}

TEST(ArchiveIdentityTest, MissingFileIsReportedWithTheSystemText) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "NOPE.WAR";
    try {
        OpenArchive(path, kMaindatId);
        FAIL();
    } catch (const ETarnwickError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + path.string() + "\": No such file or directory");
    }
}

TEST(ExtractEntryTest, StoredAndPackedEntriesInAnyFileOrder) {
    TWarArchiveWriter writer(kMaindatId, 6);
    TBytes text(5000);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<std::uint8_t>("tarnwick "[i % 9]);
    writer.SetEntry(0, {1, 2, 3}, false);
    writer.SetEntry(3, text, true);
    writer.SetEntry(4, {}, true);
    const TBytes archive = writer.Build();
    // The writer puts odd slots first: slot 3 lies before slot 0 in the file.
    EXPECT_LT(GetU32(&archive[8 + 12]), GetU32(&archive[8]));

    TFakeUserDialogs dialogs;
    EXPECT_EQ(Extract(archive, 0, dialogs), (TBytes{1, 2, 3}));
    EXPECT_EQ(Extract(archive, 3, dialogs), text);
    EXPECT_EQ(Extract(archive, 4, dialogs), TBytes{});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ExtractEntryTest, MissingEntriesGiveNoEntryWithoutAMessage) {
    TRawArchive raw(4);
    raw.Add(0, 2, {'o', 'k'});
    TFakeUserDialogs dialogs;
    EXPECT_FALSE(Extract(raw.bytes, 4, dialogs)); // beyond the count
    EXPECT_FALSE(Extract(raw.bytes, 472, dialogs));
    EXPECT_FALSE(Extract(raw.bytes, -1, dialogs));
    EXPECT_FALSE(Extract(raw.bytes, 1, dialogs)); // empty slot
    raw.SetSlot(2,
                static_cast<std::uint32_t>(raw.bytes.size() + 100)); // beyond the end of the file
    EXPECT_FALSE(Extract(raw.bytes, 2, dialogs));
    EXPECT_TRUE(Extract(raw.bytes, 0, dialogs));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ExtractEntryTest, LessThanFourBytesOfRoomIsNoEntry) {
    TRawArchive raw(3);
    const std::uint32_t first = raw.Add(0, 0, {});
    // Slot 1 starts three bytes after slot 0's header: slot 0 keeps 4 bytes, but an entry put
    // three bytes before the next one has no room for its header.
    raw.SetSlot(1, first + 4);
    raw.SetSlot(2, first + 7);
    raw.bytes.resize(first + 10, 0);
    TFakeUserDialogs dialogs;
    EXPECT_TRUE(Extract(raw.bytes, 0, dialogs));
    EXPECT_FALSE(Extract(raw.bytes, 1, dialogs)); // 3 bytes to slot 2
    EXPECT_FALSE(Extract(raw.bytes, 2, dialogs)); // 3 bytes to the end of the file
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ExtractEntryTest, RoomLimitsOnlyTheHeaderNotTheSize) {
    // A stored entry whose size runs past the next entry still yields its full size.
    TRawArchive raw(2);
    const std::uint32_t first = raw.Add(0, 6, {'a', 'b'});
    raw.Add(1, 2, {'c', 'd'});
    TFakeUserDialogs dialogs;
    const auto entry = Extract(raw.bytes, 0, dialogs);
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (TBytes{'a', 'b', 2, 0, 0, 0}));
    (void)first;
}

TEST(ExtractEntryTest, HeaderBitsOtherThanTheCompressionFlagAreIgnored) {
    TRawArchive raw(2);
    raw.Add(0, 3 | 0xDF000000u, {'x', 'y', 'z'}); // bits 24-28, 30, 31 set, bit 29 clear
    const TBytes packed = CompressEntry(TBytes{'q', 'q', 'q', 'q'});
    raw.Add(1, 4 | 0xFF000000u, packed);
    TFakeUserDialogs dialogs;
    EXPECT_EQ(Extract(raw.bytes, 0, dialogs), (TBytes{'x', 'y', 'z'}));
    EXPECT_EQ(Extract(raw.bytes, 1, dialogs), (TBytes{'q', 'q', 'q', 'q'}));
}

TEST(ExtractEntryTest, TruncatedStoredEntryShowsTheErrorBox) {
    TRawArchive raw(8);
    raw.Add(7, 100, {1, 2, 3});
    TFakeUserDialogs dialogs;
    EXPECT_FALSE(Extract(raw.bytes, 7, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Error extracting entry #7: Read beyond end of file");
    EXPECT_EQ(dialogs.messages[0].kind, TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgDlgButtons::mbOK);
}

TEST(ExtractEntryTest, AnEntryClaimingMoreThanItsBytesCanHoldIsRefusedAtOnce) {
    // 17 packed bytes hold at most 144 unpacked ones (eight references of 18 bytes); 20 bytes
    // at most two such groups.
    const std::pair<std::uint32_t, bool> cases[] = {
        {288 | kCompressedFlag, true}, {289 | kCompressedFlag, false}, {20, true}, {21, false}};
    for (const auto& [header, accepted] : cases) {
        TRawArchive raw(1);
        raw.Add(0, header, TBytes(20, 0));
        TFakeUserDialogs dialogs;
        EXPECT_EQ(Extract(raw.bytes, 0, dialogs).has_value(), accepted) << std::hex << header;
        if (!accepted) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text,
                      "Error extracting entry #0: Read beyond end of file");
        }
    }
}

// A file whose reads fail from a given offset on, as a failing disk would.
class TFailingFile : public TReadFile {
public:
    TFailingFile(TBytes bytes, std::uint64_t failFrom)
        : inner_(std::move(bytes)), failFrom_(failFrom) {}
    std::uint64_t Size() const override { return inner_.Size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override {
        if (offset + count > failFrom_)
            throw ETarnwickError(SystemErrorText(EIO));
        return inner_.ReadAt(offset, buffer, count);
    }

private:
    TMemoryReadFile inner_;
    std::uint64_t failFrom_;
};

TEST(ExtractEntryTest, ReadErrorGivesTheErrorBoxAndNoEntry) {
    TRawArchive raw(2);
    const std::uint32_t offset = raw.Add(1, kCompressedFlag | 50, CompressEntry(TBytes(50, 7)));
    TFailingFile file(raw.bytes, offset + 4);
    TFakeUserDialogs dialogs;
    EXPECT_FALSE(ExtractEntry(file, 1, dialogs));
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"Error extracting entry #1: Input/output error"}));
}

TEST(ExtractEntryTest, GarbageArchivesNeverReadOutsideTheirBuffers) {
    std::mt19937 random(7);
    TFakeUserDialogs dialogs;
    for (int round = 0; round < 200; ++round) {
        const auto count = static_cast<std::uint16_t>(1 + random() % 40);
        TRawArchive raw(count);
        raw.bytes.resize(raw.bytes.size() + random() % 3000);
        for (std::size_t i = 8; i < raw.bytes.size(); ++i)
            raw.bytes[i] = static_cast<std::uint8_t>(random());
        // Most slots point into the file at a header of modest size, packed or stored, so that
        // garbage is actually decoded; the rest keep their random offsets.
        for (std::uint16_t k = 0; k < count; ++k) {
            if (random() % 4 == 0)
                continue;
            const auto offset = static_cast<std::uint32_t>(random() % (raw.bytes.size() + 8));
            raw.SetSlot(k, offset);
            if (offset + 4 <= raw.bytes.size())
                PutU32(&raw.bytes[offset],
                       (random() % 6000) | (random() % 2 ? kCompressedFlag : 0));
        }
        for (int index = -1; index <= count; ++index)
            (void)Extract(raw.bytes, index, dialogs);
    }
    // Stored entries running past the end of the file are the only failures here.
    for (const auto& message : dialogs.messages)
        EXPECT_NE(message.text.find("Read beyond end of file"), std::string::npos) << message.text;
}

TEST(ExtractEntryTest, AnOpenArchiveGivesWhatSingleExtractionsGive) {
    TWarArchiveWriter writer(kMaindatId, 40);
    for (int slot = 0; slot < 40; slot += 3) {
        TBytes bytes(static_cast<std::size_t>(slot * 37 + 1));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(slot)) % 5);
        writer.SetEntry(slot, bytes, slot % 2 == 0);
    }
    const TBytes bytes = writer.Build();
    TMemoryReadFile file(bytes);
    TFakeUserDialogs dialogs;
    TWarArchive archive(file);
    for (int slot = 41; slot >= -1; --slot) // out of order, and beyond both ends
        EXPECT_EQ(archive.Extract(slot, dialogs), Extract(bytes, slot, dialogs)) << slot;
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
} // namespace tarnwick
