#pragma once

#include "gamedata/TerrainData.h"
#include "gamedata/UnitGraphics.h"
#include "gamedata/WarArchive.h"
#include "platform/UserDialogs.h"
#include "scenario/PudUnit.h"
#include "scenario/UnitPictures.h"
#include "terrain/TileMatching.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnwick {

class TReadFile;

// The UDTA body of the base game (the expansion's is longer).
inline constexpr int kUdtaBaseLength = 5696;
inline constexpr std::size_t kUdtaBufferSize = 5950; // flag and the expansion body, 5948 bytes
inline constexpr std::size_t kUgrdBufferSize = 782;  // flag and the 780-byte body
inline constexpr std::size_t kAlowSize = 384;
inline constexpr int kPlayers = 16;
inline constexpr int kMaxMapSize = 128;
// Controllers of the OWNR chunk the editor sets itself.
inline constexpr std::uint8_t kControllerHuman = 5, kControllerNobody = 3, kControllerNeutral = 2,
                              kControllerRescuePassive = 6, kControllerRescueActive = 7;

// The restrictions of a new scenario: every unit, spell and upgrade allowed, the spells of bits 5
// and 14 known from the start, the two sections no dialog shows zero.
std::array<std::uint8_t, kAlowSize> DefaultRestrictions();

// The game's default data as read from MAINDAT.WAR: the use-default flag and the body behind it.
struct TUnitDataRecord {
    std::uint16_t Flag = 0;
    std::array<std::uint8_t, kUdtaBufferSize> Data{};
};
struct TUpgradeDataRecord {
    std::uint16_t Flag = 0;
    std::array<std::uint8_t, kUgrdBufferSize> Data{};
};

// The scenario document: the map layers, the units and the rule chunks of a PUD file, and the
// game data every scenario needs (tileset, default unit and upgrade data, unit names, pictures).
class TMapData {
public:
    // Loads the default data from `dataPath` (the game's DATA directory). Throws the archives'
    // messages. No map exists afterwards.
    TMapData(const std::string& dataPath, TUserDialogs& dialogs);
    ~TMapData();
    TMapData(const TMapData&) = delete;
    TMapData& operator=(const TMapData&) = delete;

    // Life cycle.
    void FreeAll();
    void LoadFromMaindat(const std::filesystem::path& file);
    void LoadFromStrdat(const std::filesystem::path& file);
    std::string getUnitString(int index) const;
    // The string as text for the user (UTF-8), for messages and lists that also hold other text.
    std::string UnitText(int index) const;

    // Scenario.
    void SetDefaults();
    // The chunks that tell the game the era: the swamp era (3) is written with an ERAX chunk
    // and version 19, the others with version 17.
    void SetEraChunks(int era);
    // A new map of size x size in `era`. When the era's tileset cannot be loaded the exception
    // leaves the document as it was.
    void NewMap(int size, int era);
    // Makes the map `size` x `size` cells with the old cell (x, y) at (x + dx, y + dy); cells
    // that come from nowhere hold tile 0. The units are left to the caller.
    void ResizeLayers(int size, int dx, int dy);
    // Puts whole layers back (an undo of a resize): `size` x `size` cells each.
    void RestoreLayers(int size, std::vector<std::uint16_t> tiles,
                       std::vector<std::uint16_t> movement, std::vector<std::uint8_t> oil);
    // Loads the tileset of `era` unless it is loaded; on failure the loaded one stays.
    void LoadEraTileset(int era);
    void ChangeEra(int era);
    // Reads a PUD file; reports failures itself and returns whether it succeeded.
    bool LoadFromPud(const std::string& fileName);
    // The same from bytes already in memory; `name` is the file name the messages give.
    bool LoadFromPudBytes(const std::string& name, std::vector<std::uint8_t> bytes);
    // After a failed LoadFromPud: whether the document was touched (the file could be opened).
    bool LastLoadTouchedDocument() const { return lastLoadTouched_; }
    // A load that gives no map leaves a new empty 128 x 128 one, so that the editor has a map to
    // show; checks of many files (the fuzzer) turn that off and are left with none.
    bool NewMapAfterFailedLoad = true;
    // After a failed load: whether the file gave a map at all (else a new empty one stands in).
    bool LastLoadReadMap() const { return lastLoadReadMap_; }
    // Writes a PUD file safely (temporary file renamed over the target); reports failures
    // itself and returns whether it succeeded.
    bool SaveToPud(const std::string& fileName);
    // The bytes SaveToPud writes. Throws when there is no map.
    std::vector<std::uint8_t> PudBytes() const;

    // Terrain engine.
    void GetMatchcodes(std::uint16_t tile, TMatchcodes& r) const;
    // Looks for a tile whose edges fit r; the result goes to `tile` (0 when none fits).
    void FindTile(TMatchcodes& r, std::uint16_t& tile) const;
    void SetTile(std::uint16_t x, std::uint16_t y);
    TTileRect PlaceTile(std::uint16_t x, std::uint16_t y, std::uint16_t tile, std::uint8_t player);
    // Keeps the settled cells as they are and re-fits the cells around them outward until every
    // shared side matches; returns the changed rectangle.
    TTileRect RefitAround(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& settled);
    // The number of plain variants of a group and the movement flags of a tile's group (0 for
    // groups beyond the table).
    int PlainCount(int group) const;
    std::uint16_t GroupFlags(std::uint16_t tile) const;
    // Recomputes REGM from SQM and the tiles; uses the VisMap layer as scratch space.
    void RebuildRegions();

    // Unit pictures.
    void LoadGfxFromMaindat(const std::filesystem::path& file, int type);
    bool GfxLoaded(int type) const;
    // Loaded, or known to have none in this era: nothing more to read from the archive.
    bool GfxSettled(int type) const;
    const TUnitGfx* UnitGfx(int type) const;
    void ReleaseAllGfx();
    // Loads the pictures of the units' types that have none yet. Drawing never loads: whoever
    // adds units of new types calls this (loading a file and placing do it themselves). A type
    // whose pictures cannot be read is left out and tried again next time.
    void PrepareUnitPictures();
    // The same for a list of types (a unit palette's).
    void PrepareTypePictures(std::span<const int> types);

    // Cells, with no range check: callers keep x and y inside the map.
    std::uint16_t getMTXM(std::uint16_t x, std::uint16_t y) const { return mtxm_[Index(x, y)]; }
    void setMTXM(std::uint16_t x, std::uint16_t y, std::uint16_t v) {
        Touch(x, y);
        mtxm_[Index(x, y)] = v;
    }
    std::uint16_t getREGM(std::uint16_t x, std::uint16_t y) const { return regm_[Index(x, y)]; }
    void setREGM(std::uint16_t x, std::uint16_t y, std::uint16_t v) { regm_[Index(x, y)] = v; }
    std::uint16_t getSQM(std::uint16_t x, std::uint16_t y) const { return sqm_[Index(x, y)]; }
    void setSQM(std::uint16_t x, std::uint16_t y, std::uint16_t v) {
        Touch(x, y);
        sqm_[Index(x, y)] = v;
    }
    std::uint8_t getOILM(std::uint16_t x, std::uint16_t y) const { return oilm_[Index(x, y)]; }
    void setOILM(std::uint16_t x, std::uint16_t y, std::uint8_t v) {
        Touch(x, y);
        oilm_[Index(x, y)] = v;
    }
    std::uint8_t getVisB(std::uint16_t x, std::uint16_t y) const { return visMap_[Index(x, y)]; }
    void setVisB(std::uint16_t x, std::uint16_t y, std::uint8_t v) { visMap_[Index(x, y)] = v; }
    // True outside the map, else whether the cell is marked.
    bool getVis(std::uint16_t x, std::uint16_t y) const;
    // Outside the map nothing happens.
    void setVis(std::uint16_t x, std::uint16_t y, bool v);

    bool HasMap() const { return !mtxm_.empty(); }
    std::uint16_t Width() const { return width_; }
    std::uint16_t Height() const { return height_; }
    std::uint16_t Era() const { return era_; }
    const std::string& DataPath() const { return dataPath_; }
    std::filesystem::path MaindatFile() const;
    std::filesystem::path StrdatFile() const;
    TTerrainData& Terrain() { return terrain_; }
    const TTerrainData& Terrain() const { return terrain_; }

    // Per-type data, guarded for types beyond the tables: 1 x 1, no flags, no box.
    std::pair<int, int> UnitTileSize(int type) const;        // working unit data
    std::pair<int, int> UnitBoxSize(int type) const;         // working unit data
    std::uint32_t UnitFlags(int type) const;                 // working unit data
    std::pair<int, int> DefaultUnitTileSize(int type) const; // default expansion data
    std::pair<int, int> DefaultUnitBoxSize(int type) const;
    std::uint32_t DefaultUnitFlags(int type) const;

    // The cells whose tile, movement or oil value may have been written since the last call, as
    // rectangles that cover them (in blocks of a few cells); a new, read or resized map gives
    // the whole map.
    std::vector<TTileRect> TakeWrittenCells();

    // Whole layers (width x height cells, row-major; empty without a map).
    const std::vector<std::uint16_t>& MtxmLayer() const { return mtxm_; }
    const std::vector<std::uint16_t>& SqmLayer() const { return sqm_; }
    const std::vector<std::uint16_t>& RegmLayer() const { return regm_; }
    const std::vector<std::uint8_t>& OilmLayer() const { return oilm_; }
    const std::vector<std::uint8_t>& VisLayer() const { return visMap_; }

    // The units in document order.
    std::vector<TPudUnit> Units;

    // Rule chunks, as the file holds them.
    std::array<std::uint8_t, 16> TYPE{};
    std::uint16_t VER = 17;
    std::array<std::uint8_t, 32> DESC{};
    std::array<std::uint8_t, kPlayers> OWNR{};
    std::array<std::uint8_t, kUdtaBufferSize> UDTA{};
    std::array<std::uint8_t, kUgrdBufferSize> UGRD{};
    std::array<std::uint8_t, kAlowSize> ALOW{};
    std::array<std::uint8_t, kPlayers> SIDE{};
    std::array<std::uint16_t, kPlayers> SGLD{}, SLBR{}, SOIL{};
    std::array<std::uint8_t, kPlayers> AIPL{};
    std::uint16_t EraValue = 0;  // the ERA chunk's value
    std::uint16_t EraxValue = 0; // the ERAX chunk's value
    bool EraxPresent = false, AlowPresent = false, UdtaPresent = true, UgrdPresent = true;
    int UdtaLength = kUdtaBaseLength;

    // Game data.
    TUnitDataRecord DefaultBaseUnitData, DefaultExpansionUnitData, WorkingUnitData;
    TUpgradeDataRecord DefaultUpgradeData;
    std::vector<std::uint8_t> UnitNames;

    // Settings of the terrain brush.
    bool NoAdjust = false;
    bool NoWallConnect = false;

private:
    std::size_t Index(std::uint16_t x, std::uint16_t y) const {
        return static_cast<std::size_t>(y) * width_ + x;
    }
    void CreateLayers(int size, int era);
    // Every write of a cell of the saved layers goes through here.
    void Touch(std::uint16_t x, std::uint16_t y) {
        written_[static_cast<std::size_t>(y >> kWrittenShift) * writtenColumns_ +
                 (x >> kWrittenShift)] = 1;
    }
    void TouchAll();
    // Takes the tileset of `era` back from the parked ones (the current one parked in its
    // place); false when it was never loaded.
    bool UseParkedTileset(int era);
    // `next` becomes the tileset in use; the one it replaces is parked.
    void ReplaceTileset(TTerrainData next);
    bool Inside(int x, int y) const;
    void SetMovementOf(std::uint16_t x, std::uint16_t y, std::uint16_t tile);
    void Propagate(std::uint16_t x, std::uint16_t y, TTileRect& rect);
    std::uint8_t RegionClassOf(std::uint16_t x, std::uint16_t y) const;
    void FloodRegion(std::uint16_t x, std::uint16_t y, std::uint16_t value);
    void FillNewMapTerrain(bool tiles, bool movement);
    bool ReadPud(const std::string& fileName,
                 const std::function<std::unique_ptr<TReadFile>()>& source);
    void PrepareUnits();
    void SetEraFields(int era);
    // Loads one type's pictures through `archive`, opening it (MAINDAT.WAR, or `file`) on the
    // first need, so that a batch of loads opens the archive once.
    void LoadGfx(std::optional<TWarArchive>& archive, int type,
                 const std::filesystem::path& file = {});

    friend class TPudReader;

    TUserDialogs& dialogs_;
    std::string dataPath_;
    std::filesystem::path maindat_, strdat_;
    TTerrainData terrain_;
    std::array<std::unique_ptr<TTerrainData>, 4> parked_; // tilesets of other eras, by era
    std::uint16_t width_ = 0, height_ = 0, era_ = 0;
    std::vector<std::uint16_t> mtxm_, regm_, sqm_;
    std::vector<std::uint8_t> oilm_, visMap_;
    static constexpr int kWrittenShift = 2; // blocks of 4 x 4 cells
    std::vector<std::uint8_t> written_;     // a flag per block
    std::size_t writtenColumns_ = 0;
    bool allWritten_ = false;
    // A cache of archive data: it survives FreeAll and is dropped only when the era changes.
    TUnitPictures pictures_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> queue_;
    bool lastLoadTouched_ = false;
    bool lastLoadReadMap_ = false;
};

// "Gold Mine, Farm, Peasant": the names of units of these types, the first `named` of them,
// then "and 8 more"; a type without a name is "Unit #n".
std::string UnitNameList(const TMapData& map, const std::vector<int>& types,
                         std::size_t named = 12);

} // namespace tarnwick
