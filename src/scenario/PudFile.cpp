// Reading and writing PUD files: a plain sequence of chunks (four-character name, u32 length,
// content) with no header of its own.

#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"
#include "scenario/MapData.h"
#include "scenario/PudLayers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <set>

namespace tarnwick {

namespace {

constexpr const char* kInvalidPud = "Invalid PUD";
constexpr std::uint64_t kChunkHeaderSize = 8;
// No scenario is larger: a 128 x 128 map with every chunk is about 130 KiB. Larger files are
// refused before anything is read.
// Unknown chunks are named in a warning each, once per name and for the first few names only:
// a damaged file can hold millions of them.
constexpr std::size_t kUnknownChunkWarnings = 4;

using TChunkName = std::array<char, 4>;

constexpr TChunkName Name(const char (&text)[5]) {
    return {text[0], text[1], text[2], text[3]};
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void ReadWords(TReadFile& file, std::uint64_t at, std::array<std::uint16_t, kPlayers>& words) {
    std::array<std::uint8_t, 2 * kPlayers> bytes;
    file.ReadExactly(at, bytes.data(), bytes.size());
    for (std::size_t p = 0; p < words.size(); ++p)
        words[p] = GetU16(&bytes[2 * p]);
}

// The file's bytes in memory, once it is known to be of a scenario's size.
std::unique_ptr<TReadFile> InMemory(std::unique_ptr<TDiskReadFile> disk) {
    RequireScenarioSize(disk->Size());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(disk->Size()));
    disk->ReadExactly(0, bytes.data(), bytes.size());
    return std::make_unique<TMemoryReadFile>(std::move(bytes));
}

} // namespace

// One pass over the chunks of a file into the document.
class TPudReader {
public:
    TPudReader(TMapData& map, TUserDialogs& dialogs) : map_(map), dialogs_(dialogs) {}

    void ReadAllChunks(TReadFile& file) {
        file_ = &file;
        while (pos_ < file.Size()) {
            std::uint8_t header[kChunkHeaderSize];
            file_->ReadExactly(pos_, header, sizeof header);
            pos_ += kChunkHeaderSize;
            TChunkName name;
            std::memcpy(name.data(), header, 4);
            ReadChunk(name, GetU32(header + 4));
        }
    }

    bool MapCreated() const { return mapCreated_; }
    // Layers the new-map fill still has to provide.
    bool TilesRead() const { return tilesRead_; }
    bool MovementRead() const { return movementRead_; }

private:
    // Fixed-size chunks consume their size whatever their header says.
    template <std::size_t N>
    void ReadFixed(std::array<std::uint8_t, N>& into) {
        file_->ReadExactly(pos_, into.data(), N);
        pos_ += N;
    }
    std::uint16_t ReadU16() {
        const std::uint16_t v = file_->ReadU16(pos_);
        pos_ += 2;
        return v;
    }
    void RequireMap() const {
        if (!mapCreated_)
            throw ETarnwickError(kInvalidPud);
    }
    // A layer is exactly one value per cell: a length that says otherwise would swallow the
    // chunks after it (the units) or leave a part of the layer unread.
    void RequireLayerLength(std::uint32_t length, std::uint64_t bytesPerCell) const {
        RequireMap();
        const std::uint64_t cells = static_cast<std::uint64_t>(map_.width_) * map_.height_;
        if (length != cells * bytesPerCell)
            throw ETarnwickError(kInvalidPud);
    }
    // A chunk that is passed over must still be in the file: a cut one is a read error.
    void Skip(std::uint64_t length) {
        if (length > file_->Size() - std::min(pos_, file_->Size()))
            throw ETarnwickError(kReadBeyondEnd);
        pos_ += length;
    }
    void ReadLayer(std::vector<std::uint16_t>& layer) {
        RequireMap();
        const std::size_t length = layer.size() * 2;
        if constexpr (std::endian::native == std::endian::little) {
            file_->ReadExactly(pos_, layer.data(), length);
        } else {
            std::vector<std::uint8_t> bytes(length);
            file_->ReadExactly(pos_, bytes.data(), length);
            for (std::size_t i = 0; i < layer.size(); ++i)
                layer[i] = GetU16(&bytes[2 * i]);
        }
        pos_ += length;
    }

    void ReadChunk(const TChunkName& name, std::uint32_t length);
    void ReadDim();
    void ReadUdta(std::uint32_t length);
    void ReadUnits(std::uint32_t length);
    void WarnUnknown(const TChunkName& name, std::uint32_t length);

    TMapData& map_;
    TReadFile* file_ = nullptr;
    TUserDialogs& dialogs_;
    std::uint64_t pos_ = 0;
    std::optional<std::uint16_t> pendingEra_;
    std::set<TChunkName> warnedUnknown_;
    bool mapCreated_ = false;
    bool tilesRead_ = false;
    bool movementRead_ = false;
};

void TPudReader::ReadChunk(const TChunkName& name, std::uint32_t length) {
    if (name == Name("TYPE")) {
        ReadFixed(map_.TYPE);
    } else if (name == Name("VER ")) {
        map_.VER = ReadU16();
    } else if (name == Name("DESC")) {
        ReadFixed(map_.DESC);
        map_.DESC[31] = 0;
    } else if (name == Name("OWNR")) {
        ReadFixed(map_.OWNR);
    } else if (name == Name("SIDE")) {
        ReadFixed(map_.SIDE);
    } else if (name == Name("AIPL")) {
        ReadFixed(map_.AIPL);
    } else if (name == Name("SGLD") || name == Name("SLBR") || name == Name("SOIL")) {
        ReadWords(*file_, pos_,
                  name == Name("SGLD") ? map_.SGLD
                                       : (name == Name("SLBR") ? map_.SLBR : map_.SOIL));
        pos_ += 2 * kPlayers;
    } else if (name == Name("UGRD")) {
        ReadFixed(map_.UGRD);
        map_.UgrdPresent = true;
    } else if (name == Name("ALOW")) {
        ReadFixed(map_.ALOW);
        map_.AlowPresent = true;
    } else if (name == Name("UDTA")) {
        ReadUdta(length);
    } else if (name == Name("ERA ")) {
        map_.EraValue = ReadU16();
        if (!map_.EraxPresent)
            pendingEra_ = map_.EraValue;
    } else if (name == Name("ERAX")) {
        map_.EraxValue = ReadU16();
        pendingEra_ = map_.EraxValue;
        map_.EraxPresent = true;
    } else if (name == Name("DIM ")) {
        ReadDim();
    } else if (name == Name("MTXM")) {
        RequireLayerLength(length, 2);
        ReadLayer(map_.mtxm_);
        tilesRead_ = true;
    } else if (name == Name("SQM ")) {
        RequireLayerLength(length, 2);
        ReadLayer(map_.sqm_);
        movementRead_ = true;
    } else if (name == Name("OILM")) {
        RequireLayerLength(length, 1);
        file_->ReadExactly(pos_, map_.oilm_.data(), map_.oilm_.size());
        pos_ += map_.oilm_.size();
    } else if (name == Name("REGM")) {
        RequireLayerLength(length, 2);
        Skip(length); // never read: it is rebuilt before every save
    } else if (name == Name("UNIT")) {
        ReadUnits(length);
    } else {
        WarnUnknown(name, length);
    }
}

void TPudReader::ReadDim() {
    const std::uint16_t width = ReadU16();
    ReadU16(); // the height: maps are square, but a file that ends here is cut
    if (!pendingEra_)
        throw ETarnwickError(kInvalidPud);
    if (mapCreated_)
        return; // a later DIM chunk is read and ignored
    if (width == 0 || width > kMaxMapSize)
        throw ETarnwickError(std::string(kInvalidPud) + " (the map is " + std::to_string(width) +
                             " x " + std::to_string(width) +
                             "; the game takes 32 x 32, 64 x 64, 96 x 96 and 128 x 128)");
    // The layers are created empty; the light-grass fill of a new map is applied at the end to
    // the layers the file did not supply. Units read before this chunk stay: the order of the
    // chunks is free, and the units are checked against the map once the file is read.
    std::vector<TPudUnit> units = std::move(map_.Units);
    map_.CreateLayers(width, *pendingEra_);
    map_.Units = std::move(units);
    mapCreated_ = true;
}

void TPudReader::ReadUdta(std::uint32_t length) {
    if (length > kUdtaBufferSize)
        throw ETarnwickError(kInvalidPud);
    file_->ReadExactly(pos_, map_.UDTA.data(), length);
    pos_ += length;
    map_.UdtaLength = static_cast<int>(length);
    map_.UdtaPresent = true;
}

void TPudReader::ReadUnits(std::uint32_t length) {
    const std::size_t count = length / kPudUnitSize;
    // The remaining 1 to 7 bytes of a length that is not a multiple of 8 are read as the start
    // of the next chunk header.
    if (pos_ + count * kPudUnitSize > file_->Size())
        throw ETarnwickError(kReadBeyondEnd);
    std::vector<std::uint8_t> bytes;
    std::vector<TPudUnit> units;
    try {
        bytes.resize(count * kPudUnitSize);
        units.resize(count);
    } catch (const std::bad_alloc&) {
        throw ETarnwickError(kOutOfMemory);
    }
    file_->ReadExactly(pos_, bytes.data(), bytes.size());
    pos_ += bytes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = &bytes[kPudUnitSize * i];
        // No unit arrives selected.
        units[i] = {GetU16(record), GetU16(record + 2), record[4],
                    static_cast<std::uint8_t>(record[5] & ~kOwnerSelectedBit), GetU16(record + 6)};
    }
    map_.Units = std::move(units);
}

void TPudReader::WarnUnknown(const TChunkName& name, std::uint32_t length) {
    Skip(length);
    if (warnedUnknown_.size() == kUnknownChunkWarnings || !warnedUnknown_.insert(name).second)
        return;
    dialogs_.MessageDlg(
        "The PUD contains an unknown chunk: " + Quoted(std::string(name.data(), 4)) +
            ". When you save this information will be lost.",
        TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

bool TMapData::LoadFromPud(const std::string& fileName) {
    std::unique_ptr<TDiskReadFile> disk;
    lastLoadTouched_ = false;
    try {
        disk = std::make_unique<TDiskReadFile>(fileName);
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what()); // "Cannot open file ..."
        return false;
    }
    return ReadPud(fileName, [&] { return InMemory(std::move(disk)); });
}

bool TMapData::LoadFromPudBytes(const std::string& name, std::vector<std::uint8_t> bytes) {
    lastLoadTouched_ = false;
    return ReadPud(name, [&]() -> std::unique_ptr<TReadFile> {
        RequireScenarioSize(bytes.size());
        return std::make_unique<TMemoryReadFile>(std::move(bytes));
    });
}

bool TMapData::ReadPud(const std::string& fileName,
                       const std::function<std::unique_ptr<TReadFile>()>& source) {
    lastLoadTouched_ = true;
    FreeAll();
    SetDefaults();
    EraxPresent = AlowPresent = UdtaPresent = UgrdPresent = false;
    TPudReader reader(*this, dialogs_);
    lastLoadReadMap_ = false;
    try {
        reader.ReadAllChunks(*source());
        if (!reader.MapCreated())
            throw ETarnwickError(kInvalidPud);
        FillNewMapTerrain(!reader.TilesRead(), !reader.MovementRead());
        PrepareUnits();
        return true;
    } catch (const std::exception& error) {
        const std::string reason =
            dynamic_cast<const std::bad_alloc*>(&error) ? kOutOfMemory : error.what();
        ShowError(dialogs_, "Error loading PUD " + Quoted(fileName) + ": " + reason);
    }
    lastLoadReadMap_ = reader.MapCreated();
    // Leave a document that can be shown and edited: what was read, on complete layers, or a
    // new empty scenario when no map was read at all.
    try {
        if (reader.MapCreated() && HasMap()) {
            FillNewMapTerrain(!reader.TilesRead(), !reader.MovementRead());
        } else if (NewMapAfterFailedLoad) {
            SetDefaults();
            NewMap(kMaxMapSize, 0);
        } else {
            FreeAll();
        }
    } catch (const std::exception&) {
        FreeAll();
    }
    return false;
}

namespace {

// Collects the chunks of a file in memory.
class TPudWriter {
public:
    void Chunk(const char (&name)[5], const std::uint8_t* content, std::size_t length) {
        bytes_.insert(bytes_.end(), name, name + 4);
        AppendU32(bytes_, static_cast<std::uint32_t>(length));
        bytes_.insert(bytes_.end(), content, content + length);
    }
    template <std::size_t N>
    void Chunk(const char (&name)[5], const std::array<std::uint8_t, N>& content) {
        Chunk(name, content.data(), N);
    }
    void WordChunk(const char (&name)[5], std::uint16_t value) {
        std::uint8_t b[2];
        PutU16(b, value);
        Chunk(name, b, 2);
    }
    template <std::size_t N>
    void WordsChunk(const char (&name)[5], const std::array<std::uint16_t, N>& words) {
        std::array<std::uint8_t, 2 * N> b;
        for (std::size_t i = 0; i < N; ++i)
            PutU16(&b[2 * i], words[i]);
        Chunk(name, b);
    }
    void LayerChunk(const char (&name)[5], const std::vector<std::uint16_t>& layer) {
        bytes_.insert(bytes_.end(), name, name + 4);
        AppendU32(bytes_, static_cast<std::uint32_t>(2 * layer.size()));
        const std::size_t at = bytes_.size();
        bytes_.resize(at + 2 * layer.size());
        for (std::size_t i = 0; i < layer.size(); ++i)
            PutU16(&bytes_[at + 2 * i], layer[i]);
    }
    void Reserve(std::size_t n) { bytes_.reserve(n); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::vector<std::uint8_t> TMapData::PudBytes() const {
    TPudWriter out;
    if (!HasMap())
        throw ETarnwickError("There is no map to save.");
    out.Reserve(8192 + kUdtaBufferSize + mtxm_.size() * 7 + Units.size() * kPudUnitSize);
    out.Chunk("TYPE", TYPE);
    out.WordChunk("VER ", VER);
    out.Chunk("DESC", DESC);
    out.Chunk("OWNR", OWNR);
    if (EraxPresent) {
        out.WordChunk("ERA ", EraValue);
        out.WordChunk("ERAX", era_);
    } else {
        out.WordChunk("ERA ", era_);
    }
    std::uint8_t dim[4];
    PutU16(dim, width_);
    PutU16(dim + 2, height_);
    out.Chunk("DIM ", dim, 4);
    if (UdtaPresent)
        out.Chunk(
            "UDTA", UDTA.data(),
            static_cast<std::size_t>(std::clamp(UdtaLength, 0, static_cast<int>(kUdtaBufferSize))));
    if (UgrdPresent)
        out.Chunk("UGRD", UGRD);
    if (AlowPresent)
        out.Chunk("ALOW", ALOW);
    out.Chunk("SIDE", SIDE);
    out.WordsChunk("SGLD", SGLD);
    out.WordsChunk("SLBR", SLBR);
    out.WordsChunk("SOIL", SOIL);
    out.Chunk("AIPL", AIPL);
    out.LayerChunk("MTXM", mtxm_);
    out.LayerChunk("SQM ", sqm_);
    out.Chunk("OILM", oilm_.data(), oilm_.size());
    out.LayerChunk("REGM", regm_);
    if (!Units.empty()) {
        std::vector<std::uint8_t> units(Units.size() * kPudUnitSize);
        for (std::size_t i = 0; i < Units.size(); ++i) {
            std::uint8_t* record = &units[kPudUnitSize * i];
            PutU16(record, Units[i].x);
            PutU16(record + 2, Units[i].y);
            record[4] = Units[i].type;
            record[5] = Units[i].owner & kOwnerPlayerBits; // facing and selection stay in memory
            PutU16(record + 6, Units[i].value);
        }
        out.Chunk("UNIT", units.data(), units.size());
    }
    return out.Take();
}

bool TMapData::SaveToPud(const std::string& fileName) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PudBytes();
    } catch (const std::exception& error) {
        const std::string reason =
            dynamic_cast<const std::bad_alloc*>(&error) ? kOutOfMemory : error.what();
        ShowError(dialogs_, "Error saving PUD " + Quoted(fileName) + ": " + reason);
        return false;
    }
    std::optional<TSafeFileWriter> writer;
    try {
        writer.emplace(fileName);
    } catch (const EFileNotWritable& error) {
        ShowError(dialogs_, "Error saving PUD " + Quoted(fileName) + ": " + error.what());
        return false;
    } catch (const std::exception& error) {
        ShowError(dialogs_, "Cannot save to file " + Quoted(fileName) + ": " + error.what());
        return false;
    }
    try {
        writer->Write(bytes);
        writer->Commit();
    } catch (const std::exception& error) {
        ShowError(dialogs_, "Error saving PUD " + Quoted(fileName) + ": " + error.what());
        return false;
    }
    return true;
}

} // namespace tarnwick
