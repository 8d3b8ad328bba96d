#pragma once

#include "gamedata/MyBitmap.h"
#include "platform/UserDialogs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

inline constexpr int kTileSize = 32;
inline constexpr std::uint16_t kLastTileWithPicture = 2527; // 158 groups of 16
inline constexpr int kTileGroups = 158;
inline constexpr int kTileGroupRecordLength = 42;

// The tileset of one era: palette, megatiles (MMI), mini-tile pixels (MMT) and tile groups
// (TMI) as read from MAINDAT.WAR, and the image of every tile that exists.
class TTerrainData {
public:
    // Where a tile lies in TilesBmp. Links are indexes into the list (-1: none).
    struct TTilePos {
        std::uint16_t Tile;
        int X, Y;
        int NextGroup;
        int Next;
    };

    // Replaces the four parts with those of `era`. Throws "Invalid era (%d).", the archive's
    // identity message or "Cannot read palette/MMI/MMT/TMI from maindat.war"; on failure no part
    // stays loaded. The tile image is left to MakeAllTilesBitmap.
    void LoadFromMaindat(const std::filesystem::path& file, int era, TUserDialogs& dialogs);
    // True when the parts of `era` from `file` are loaded (a reload would read the same).
    bool HoldsEra(const std::filesystem::path& file, int era) const;
    void Release();
    // The era whose parts are loaded, or -1.
    int LoadedEra() const { return loadedEra_; }

    // Draws the tile into 32 x 32 bytes with rows of 32; a tile without a picture leaves the
    // destination as it is.
    void MakeTile(std::uint16_t tile, std::uint8_t* dest) const;
    // The palette index of pixel (x, y), 0..31 each, of the tile; 0 without a picture.
    std::uint8_t ColorOfTile(std::uint16_t tile, int x, int y) const;
    // Builds TilesBmp and the position list.
    void MakeAllTilesBitmap();
    // The tile's place in TilesBmp, or (-1, -1).
    std::pair<int, int> GetTilePosInBmp(std::uint16_t tile) const;

    // The megatile of a variant (0: no picture, also for groups beyond the table).
    std::uint16_t Megatile(std::uint16_t tile) const;
    // The 42-byte record of group g, or null when the table does not reach it.
    const std::uint8_t* TileGroupRecord(int group) const;

    const TMyBitmap* TilesBmp() const { return tilesBmp_.get(); }
    // Changes whenever TilesBmp is rebuilt.
    unsigned TilesGeneration() const { return tilesGeneration_; }
    const TColorTable& ColorTable() const { return colorTable_; }
    const std::vector<TTilePos>& TilePositions() const { return positions_; }
    const std::vector<std::uint8_t>& Palette() const { return palette_; }
    const std::vector<std::uint8_t>& MMI() const { return mmi_; }
    const std::vector<std::uint8_t>& MMT() const { return mmt_; }
    const std::vector<std::uint8_t>& TMI() const { return tmi_; }

private:
    // The mini-tile reference of cell (i, j) of megatile m, or none when out of the table.
    std::optional<std::uint16_t> MiniReference(std::uint16_t megatile, int row, int column) const;
    std::uint8_t MiniPixel(std::uint16_t reference, int row, int column) const;

    std::vector<std::uint8_t> palette_, mmi_, mmt_, tmi_;
    TColorTable colorTable_{};
    std::vector<TTilePos> positions_;
    int head_ = -1;
    std::unique_ptr<TMyBitmap> tilesBmp_;
    unsigned tilesGeneration_ = 0;
    std::filesystem::path loadedFile_;
    int loadedEra_ = -1;
};

} // namespace tarnwick
