/*
 * Loads one era's four tileset parts from the maindat archive, turns its palette into a colour
 * table, and composes tiles from them. A tile number picks a group record in the TMI, the record
 * gives a megatile, and the megatile's 4 x 4 cells each name an 8 x 8 mini-tile in the MMT,
 * possibly flipped. After a load, MakeAllTilesBitmap stacks every tile with a picture into one
 * tall image and threads their positions into lists that GetTilePosInBmp walks. Release clears the
 * four parts together with the loaded era and file, so HoldsEra stays false until a load
 * completes.
 */
#include "gamedata/TerrainData.h"

#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "platform/Errors.h"

#include <array>
#include <cstring>

#include <atomic>

namespace tarnwick {

namespace {

constexpr int kMiniSize = 8;
constexpr int kMiniBytes = kMiniSize * kMiniSize;
constexpr int kMegatileBytes = 32;

// The parts of a tileset in entry order, with the message for a missing one.
constexpr std::array<const char*, 4> kMissingPartMessages = {
    "Cannot read palette from maindat.war", "Cannot read MMI from maindat.war",
    "Cannot read MMT from maindat.war", "Cannot read TMI from maindat.war"};

} // namespace

void TTerrainData::Release() {
    palette_.clear();
    mmi_.clear();
    mmt_.clear();
    tmi_.clear();
    loadedEra_ = -1;
    loadedFile_.clear();
}

bool TTerrainData::HoldsEra(const std::filesystem::path& file, int era) const {
    return loadedEra_ == era && loadedFile_ == file && !tmi_.empty();
}

void TTerrainData::LoadFromMaindat(const std::filesystem::path& file, int era,
                                   TUserDialogs& dialogs) {
    // The old parts go first, so an invalid era or a failed read leaves nothing loaded.
    Release();
    if (era < 0 || era >= kEraCount)
        throw ETarnwickError("Invalid era (" + std::to_string(era) + ").");
    try {
        auto archive = OpenArchive(file, kMaindatId);
        // The four parts are consecutive archive entries starting at the era's base, in the same
        // order as kMissingPartMessages.
        std::array<std::vector<std::uint8_t>*, 4> parts = {&palette_, &mmi_, &mmt_, &tmi_};
        const int base = kEraTilesetBase[static_cast<std::size_t>(era)];
        for (std::size_t part = 0; part < parts.size(); ++part) {
            auto entry = ExtractEntry(*archive, base + static_cast<int>(part), dialogs);
            if (!entry)
                throw ETarnwickError(kMissingPartMessages[part]);
            *parts[part] = std::move(*entry);
        }
    } catch (...) {
        // Release and rethrow, so a partial read never leaves some parts loaded.
        Release();
        throw;
    }
    for (std::size_t i = 0; i < colorTable_.size(); ++i) {
        auto component = [&](std::size_t k) -> std::uint32_t {
            // Each palette byte is multiplied by 4, so 0x3F gives 0xFC. Colours past the end of
            // the palette read as 0.
            return 3 * i + k < palette_.size()
                       ? static_cast<std::uint32_t>(palette_[3 * i + k]) * 4u
                       : 0u;
        };
        // Packs the colour as 0x00RRGGBB: bytes 10, 20, 30 become 40, 80, 120, giving 0x285078.
        colorTable_[i] = (component(0) << 16) | (component(1) << 8) | component(2);
    }
    loadedFile_ = file;
    loadedEra_ = era;
}

const std::uint8_t* TTerrainData::TileGroupRecord(int group) const {
    // Group g's record spans bytes 42g to 42g + 41, so group 2 needs a TMI of at least 126 bytes.
    if (group < 0 || static_cast<std::size_t>(group + 1) * kTileGroupRecordLength > tmi_.size())
        return nullptr;
    return &tmi_[static_cast<std::size_t>(group) * kTileGroupRecordLength];
}

std::uint16_t TTerrainData::Megatile(std::uint16_t tile) const {
    if (tile > kLastTileWithPicture)
        return 0;
    // tile >> 4 is the group and the low nibble the variant. The variant's megatile is the 16-bit
    // value at offset 2 * variant, so tile 0x123 reads bytes 6 and 7 of group 0x12's record.
    const std::uint8_t* record = TileGroupRecord(tile >> 4);
    return record == nullptr ? 0 : GetU16(record + 2 * (tile & 0x0F));
}

std::optional<std::uint16_t> TTerrainData::MiniReference(std::uint16_t megatile, int row,
                                                         int column) const {
    // A megatile takes 32 bytes: 16 two-byte references stored row by row. Cell (1, 2) of megatile
    // 5 is at 5 * 32 + 2 * 6 = 172.
    const std::size_t at = static_cast<std::size_t>(megatile) * kMegatileBytes +
                           2 * static_cast<std::size_t>(4 * row + column);
    if (at + 2 > mmi_.size())
        return std::nullopt;
    return GetU16(&mmi_[at]);
}

// Pixel (row, column) of the mini-tile drawn with the reference's flips: bit 0 upside down,
// bit 1 mirrored. A mini-tile beyond the table reads as index 0.
std::uint8_t TTerrainData::MiniPixel(std::uint16_t reference, int row, int column) const {
    // The mini-tile index is reference >> 2. Reference 0x0D is mini-tile 3 turned upside down, so
    // its row 0 reads source row 7, at byte 3 * 64 + 56 = 248.
    const int sourceRow = (reference & 1) ? kMiniSize - 1 - row : row;
    const int sourceColumn = (reference & 2) ? kMiniSize - 1 - column : column;
    const std::size_t at = static_cast<std::size_t>(reference >> 2) * kMiniBytes +
                           static_cast<std::size_t>(sourceRow * kMiniSize + sourceColumn);
    return at < mmt_.size() ? mmt_[at] : 0;
}

void TTerrainData::MakeTile(std::uint16_t tile, std::uint8_t* dest) const {
    const std::uint16_t megatile = Megatile(tile);
    // A tile without a picture returns before any byte of dest is written.
    if (megatile == 0)
        return;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Cell (i, j) fills rows 8i to 8i+7 and columns 8j to 8j+7 of the 32-byte-wide
            // destination. A reference beyond the MMI draws as reference 0.
            const std::uint16_t reference = MiniReference(megatile, i, j).value_or(0);
            for (int k = 0; k < kMiniSize; ++k)
                for (int l = 0; l < kMiniSize; ++l)
                    dest[(kMiniSize * i + k) * kTileSize + kMiniSize * j + l] =
                        MiniPixel(reference, k, l);
        }
    }
}

std::uint8_t TTerrainData::ColorOfTile(std::uint16_t tile, int x, int y) const {
    const std::uint16_t megatile = Megatile(tile);
    if (megatile == 0 || x < 0 || y < 0 || x >= kTileSize || y >= kTileSize)
        return 0;
    // y >> 3 and x >> 3 pick the cell, and the low three bits pick the pixel inside it. Pixel (x
    // 20, y 9) reads cell row 1, column 2, at pixel row 1, column 4.
    const std::uint16_t reference = MiniReference(megatile, y >> 3, x >> 3).value_or(0);
    return MiniPixel(reference, y & 7, x & 7);
}

void TTerrainData::MakeAllTilesBitmap() {
    positions_.clear();
    head_ = -1;
    tilesBmp_.reset();
    int count = 0;
    // Counting first lets the row buffer be allocated once at its final size.
    for (int t = 0; t <= kLastTileWithPicture; ++t)
        count += Megatile(static_cast<std::uint16_t>(t)) != 0;
    const int slots = count + 2; // slots 0 and 1 stay blank
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(slots) * kTileSize * kTileSize, 0);
    positions_.reserve(static_cast<std::size_t>(count) + 1);
    int nextGroup = -1;
    int slot = 2;
    // Tiles are added from highest to lowest, each in front of the list, so head_ always names the
    // lowest tile added so far. Slot 2 holds the highest tile, and lower tiles take lower rows of
    // the image.
    for (int t = kLastTileWithPicture; t >= 0; --t) {
        const auto tile = static_cast<std::uint16_t>(t);
        // At variant 0xF, before any of this group is added, head_ is the first entry of the
        // nearest higher group with pictures. That entry becomes the NextGroup of every entry in
        // this group.
        if ((tile & 0x0F) == 0x0F)
            nextGroup = head_;
        if (Megatile(tile) == 0)
            continue;
        MakeTile(tile, &rows[static_cast<std::size_t>(slot) * kTileSize * kTileSize]);
        // The picture lies at x 0 and y 32 * slot, so the third tile added sits in slot 4 at y
        // 128. Next is the entry added just before, which is the next higher tile.
        positions_.push_back({tile, 0, kTileSize * slot, nextGroup, head_});
        head_ = static_cast<int>(positions_.size()) - 1;
        ++slot;
    }
    // The blank slot 1 answers for tile 0, ahead of any picture of its own.
    positions_.push_back({0, 0, kTileSize, nextGroup, head_});
    head_ = static_cast<int>(positions_.size()) - 1;
    // The image is 32 pixels wide and 32 * slots tall. Rows of 32 bytes are already a multiple of
    // 4, so the bitmap copies them without repadding.
    tilesBmp_ = std::make_unique<TMyBitmap>(kTileSize, kTileSize * slots, rows.data(), colorTable_);
    // Unique over every tileset object, so a cache never mistakes a new image for an old one.
    static std::atomic<unsigned> generations{0};
    tilesGeneration_ = ++generations;
}

std::pair<int, int> TTerrainData::GetTilePosInBmp(std::uint16_t tile) const {
    // The walk starts at the lowest tile. Inside the wanted group it steps with Next, and
    // elsewhere it jumps with NextGroup past the rest of a group. Looking for 0x125 from an entry
    // of group 0x10 jumps to the next group with pictures, then steps through group 0x12 one
    // variant at a time.
    int at = head_;
    while (at >= 0) {
        const TTilePos& pos = positions_[static_cast<std::size_t>(at)];
        if (pos.Tile == tile)
            return {pos.X, pos.Y};
        at = (pos.Tile & 0xFFF0) == (tile & 0xFFF0) ? pos.Next : pos.NextGroup;
    }
    return {-1, -1};
}

} // namespace tarnwick
