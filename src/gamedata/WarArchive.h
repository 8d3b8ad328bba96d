#pragma once

#include "platform/BinaryFile.h"
#include "platform/UserDialogs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// Layout of the archive container.
inline constexpr std::uint32_t kArchiveMagic = 25;
inline constexpr std::uint64_t kArchiveHeaderSize = 8;
inline constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;
inline constexpr std::uint32_t kUnpackedSizeMask = 0x00FFFFFF;
inline constexpr std::uint32_t kCompressedFlag = 0x20000000;
inline constexpr std::size_t kRingSize = 4096;

using TEntryBytes = std::vector<std::uint8_t>;

// True when the file is long enough for a header, carries the magic 25 and the expected id.
bool CheckArchiveIdentity(TReadFile& file, std::uint16_t expectedId);

// The text raised when an archive fails its identity check, naming the full path.
std::string ArchiveIdentityMessage(const std::string& path, std::uint16_t expectedId);

// Opens an archive for reading and checks its identity; throws ETarnwickError with the
// identity message (or the open failure) otherwise. The file closes with the returned object.
std::unique_ptr<TReadFile> OpenArchive(const std::filesystem::path& path, std::uint16_t expectedId);

// Extracts entry `index`. A missing entry (index out of range, empty slot, less than four bytes
// of room) gives no entry silently; a read or allocation failure shows "Error extracting entry
// #<index>: <reason>" and gives no entry.
std::optional<TEntryBytes> ExtractEntry(TReadFile& file, int index, TUserDialogs& dialogs);

// An archive kept open for many extractions (all the unit pictures of a scenario): the entry
// count and the offset table are read once, each entry in one read sized to it. Extract() is
// ExtractEntry() with the same results and messages.
class TWarArchive {
public:
    explicit TWarArchive(TReadFile& file) : file_(&file) {}
    explicit TWarArchive(std::unique_ptr<TReadFile> file) : owned_(std::move(file)) {
        file_ = owned_.get();
    }
    std::optional<TEntryBytes> Extract(int index, TUserDialogs& dialogs);

private:
    void ReadTable(std::uint16_t count);
    std::int64_t RoomOf(std::uint32_t offset);

    std::unique_ptr<TReadFile> owned_;
    TReadFile* file_;
    std::optional<std::uint16_t> count_;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::int64_t> sortedStarts_; // the offsets as signed numbers, in order
    bool tableRead_ = false;
    int rooms_ = 0;
};

// Unpacks the compressed stream that starts at `position` into exactly `size` bytes of `dest`.
// Input past the end of the file reads as zero bytes. Throws ETarnwickError on a read error.
// `inputHint` is how many packed bytes are likely there (the entry's room): the first read is no
// larger; more is read when the stream goes on.
void DecompressEntry(TReadFile& file, std::uint64_t position, std::uint8_t* dest, std::size_t size,
                     std::uint64_t inputHint = 0);

} // namespace tarnwick
