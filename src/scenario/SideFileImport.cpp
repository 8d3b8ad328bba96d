/*
 * Imports one side file from an outside unit-editing tool into the document's UDTA, UGRD, player
 * or ALOW buffers, choosing the reader from the file name's extension. ImportSideFile opens the
 * file from disk and passes it to ImportSideFileFrom, which matches the upper-cased extension
 * against a table of six readers. Each reader checks the file's size or chunk header, reads the
 * whole part into a local vector, and only then copies it into the map and sets the matching
 * present flag. ImportSideFile catches every std::exception and turns it into a shown message.
 */
#include "scenario/SideFileImport.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace tarnwick {

namespace {

using TBytes = std::vector<std::uint8_t>;

// A chunk header is a 4-byte name followed by a 32-bit content length, so the content starts at
// byte 8.
constexpr std::size_t kChunkHeader = 8;
constexpr std::uint32_t kUdtaExpansionLength = 5950;
constexpr std::uint64_t kUntSize = 6478;
constexpr std::uint64_t kPlSize = 192;

// The chunks of a .PL file: name and offset of the header (the contents are 16 bytes or 16
// words, one per player).
struct TPlayerChunk {
    const char* Name;
    std::size_t Offset;
};
// The six chunks lie back to back: OWNR at 0 has 8 header bytes and 16 content bytes, which puts
// SIDE at 24. SGLD at 48 has 32 bytes of words, which puts SLBR at 48 + 8 + 32 = 88. AIPL at 168
// ends at 168 + 8 + 16 = 192, which is kPlSize.
constexpr std::array<TPlayerChunk, 6> kPlayerChunks = {
    {{"OWNR", 0}, {"SIDE", 24}, {"SGLD", 48}, {"SLBR", 88}, {"SOIL", 128}, {"AIPL", 168}}};

// The extension keeps its dot and only the last one counts. "units.unt" gives ".UNT" and "a.b.Pl"
// gives ".PL"; a name with no extension gives an empty text, which matches no format.
std::string UpperExtension(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

TBytes ReadBytes(TReadFile& file, std::uint64_t offset, std::size_t count) {
    TBytes bytes(count);
    file.ReadExactly(offset, bytes.data(), count);
    return bytes;
}

// Reads a chunk header and checks its name and length; returns the content.
TBytes ReadChunk(TReadFile& file, const char* name, std::initializer_list<std::uint32_t> lengths,
                 const std::string& formatError, const std::string& sizeError) {
    // The chunk must open the file: its header is read at offset 0 and its content right after it.
    // Any bytes past the content are not read.
    const TBytes header = ReadBytes(file, 0, kChunkHeader);
    if (std::memcmp(header.data(), name, 4) != 0)
        throw ETarnwickError(formatError);
    const std::uint32_t length = GetU32(&header[4]);
    // A length outside the listed ones is refused before any content is read, so a damaged length
    // never sizes the buffer.
    if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
        throw ETarnwickError(sizeError);
    return ReadBytes(file, kChunkHeader, length);
}

void RequireSize(TReadFile& file, std::uint64_t size, const char* message) {
    if (file.Size() != size)
        throw ETarnwickError(message);
}

void ImportUnt(TMapData& map, TReadFile& file) {
    RequireSize(file, kUntSize, "Unexpected file size of .UNT file");
    const TBytes bytes = ReadBytes(file, 0, kUntSize);
    // The .UNT file has no chunk headers: it holds the UDTA base part followed directly by the
    // UGRD buffer, and both are taken from the one read.
    std::copy_n(bytes.begin(), kUdtaBaseLength, map.UDTA.begin());
    std::copy_n(bytes.begin() + kUdtaBaseLength, kUgrdBufferSize, map.UGRD.begin());
    map.UdtaPresent = map.UgrdPresent = true;
}

void ImportUn(TMapData& map, TReadFile& file) {
    const TBytes content =
        ReadChunk(file, "UDTA", {static_cast<std::uint32_t>(kUdtaBaseLength), kUdtaExpansionLength},
                  "Unexpected format of .UN file", "Unexpected UDTA size in .UN file");
    // A base-game part leaves the expansion's last bytes of the buffer as they were.
    std::copy(content.begin(), content.end(), map.UDTA.begin());
    map.UdtaPresent = true;
}

void ImportUp(TMapData& map, TReadFile& file) {
    const TBytes content =
        ReadChunk(file, "UGRD", {static_cast<std::uint32_t>(kUgrdBufferSize)},
                  "Unexpected format of .UP file", "Unexpected UGRD size in .UP file");
    std::copy(content.begin(), content.end(), map.UGRD.begin());
    map.UgrdPresent = true;
}

void ImportPl(TMapData& map, TReadFile& file) {
    RequireSize(file, kPlSize, "Unexpected file size of .PL file");
    const TBytes bytes = ReadBytes(file, 0, kPlSize);
    // Every chunk name is checked before the first copy, so a file with one bad name leaves all of
    // the map's player chunks as they were. Only the names are checked, because the fixed file
    // size already fixes where each chunk lies.
    for (const TPlayerChunk& chunk : kPlayerChunks)
        if (std::memcmp(&bytes[chunk.Offset], chunk.Name, 4) != 0)
            throw ETarnwickError("Unexpected format of .PL file");
    // Points at the first content byte of chunk k in the read bytes.
    auto content = [&](std::size_t k) { return &bytes[kPlayerChunks[k].Offset + kChunkHeader]; };
    std::copy_n(content(0), kPlayers, map.OWNR.begin());
    std::copy_n(content(1), kPlayers, map.SIDE.begin());
    // The three resource chunks hold one 16-bit word per player, so player p's value lies 2 * p
    // bytes into the content. Only the first kPlayers entries of each chunk are taken.
    for (std::size_t p = 0; p < kPlayers; ++p) {
        map.SGLD[p] = GetU16(content(2) + 2 * p);
        map.SLBR[p] = GetU16(content(3) + 2 * p);
        map.SOIL[p] = GetU16(content(4) + 2 * p);
    }
    std::copy_n(content(5), kPlayers, map.AIPL.begin());
}

void ImportAlo(TMapData& map, TReadFile& file) {
    const TBytes content =
        ReadChunk(file, "ALOW", {static_cast<std::uint32_t>(kAlowSize)},
                  "Unexpected format of .ALO file", "Unexpected ALOW size in .ALO file");
    std::copy(content.begin(), content.end(), map.ALOW.begin());
    map.AlowPresent = true;
}

void ImportAlw(TMapData& map, TReadFile& file) {
    RequireSize(file, kAlowSize, "Unexpected file size of .ALW file");
    const TBytes bytes = ReadBytes(file, 0, kAlowSize);
    std::copy(bytes.begin(), bytes.end(), map.ALOW.begin());
    map.AlowPresent = true;
}

// The system's text of an open failure, without the file name it carries.
std::string OpenFailureReason(const std::string& message) {
    // The reason is whatever follows the first quote-colon-space, which is the end of a quoted
    // file name. For example, 'cannot open "x.pl": No such file' gives "No such file". A message
    // without that mark is kept whole.
    const auto colon = message.find("\": ");
    return colon == std::string::npos ? message : message.substr(colon + 3);
}

} // namespace

void ImportSideFileFrom(TMapData& map, TReadFile& file, const std::string& fileName) {
    using TImporter = void (*)(TMapData&, TReadFile&);
    // The extensions are compared for equality, not as prefixes, so ".UN" does not take ".UNT"
    // files.
    static const std::array<std::pair<const char*, TImporter>, 6> kFormats = {
        {{".UNT", ImportUnt},
         {".UN", ImportUn},
         {".UP", ImportUp},
         {".PL", ImportPl},
         {".ALO", ImportAlo},
         {".ALW", ImportAlw}}};
    const std::string ext = UpperExtension(fileName);
    for (const auto& [extension, importer] : kFormats) {
        if (ext == extension) {
            importer(map, file);
            return;
        }
    }
    // Reached for any extension not in the table, including an empty one. Nothing has been read
    // yet.
    throw ETarnwickError("Unrecognized File Type");
}

bool ImportSideFile(TMapData& map, const std::string& fileName, TUserDialogs& dialogs) {
    // The file is held through a pointer so that a throwing constructor can be caught in its own
    // block while the opened file still outlives that block.
    std::unique_ptr<TDiskReadFile> file;
    try {
        file = std::make_unique<TDiskReadFile>(fileName);
    } catch (const std::exception& error) {
        ShowError(dialogs, "Cannot open " + fileName + ": " + OpenFailureReason(error.what()));
        return false;
    }
    // A second block keeps the "Cannot open" message for open failures apart from the "Error
    // importing" message, which is used for everything a reader throws.
    try {
        ImportSideFileFrom(map, *file, fileName);
    } catch (const std::exception& error) {
        ShowError(dialogs, "Error importing " + fileName + ": " + error.what());
        return false;
    }
    return true;
}

} // namespace tarnwick
