/*
 * Loads the game's default unit data, upgrade data and unit names from the two archives at
 * construction, and holds one scenario's map layers, units and rule chunks. NewMap, CreateLayers,
 * ResizeLayers and RestoreLayers rebuild the row-major layers, and each of them calls TouchAll so
 * that the next TakeWrittenCells reports the whole map; single cell writes mark 4 x 4 blocks
 * through Touch instead. Tilesets change through ReplaceTileset and UseParkedTileset, which keep
 * at most one tileset per era index parked for a cheap switch back. Unit pictures are loaded per
 * type and era through an archive opened once per batch, and ChangeEra swaps tileset and era
 * before reloading them, restoring both when a load fails.
 */
#include "scenario/MapData.h"

#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/Random.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarnwick {

namespace {

// Body offsets of the unit data fields the editor reads.
constexpr std::size_t kTileSizeOffset = 2446;
constexpr std::size_t kBoxSizeOffset = 2886;
constexpr std::size_t kUnitFlagsOffset = 5254;

constexpr std::uint16_t kLightGrassTile = kTileLightGrass;

// New-scenario defaults of the rule chunks.
constexpr std::uint8_t kRaceNeutral = 2;
constexpr std::uint16_t kStartingResources = 1000;
constexpr std::uint32_t kSpellsAtStart = 0x00004020;

// Each table holds 4 bytes per type, two 16-bit values; for type 3 and table 2446 the values come
// from bytes 2458 and 2460. A type outside 0..kUnitTypes-1 gives 1 x 1 without touching the body.
std::pair<int, int> SizePair(const std::array<std::uint8_t, kUdtaBufferSize>& body,
                             std::size_t table, int type) {
    if (type < 0 || type >= kUnitTypes)
        return {1, 1};
    const std::size_t at = table + 4 * static_cast<std::size_t>(type);
    return {GetU16(&body[at]), GetU16(&body[at + 2])};
}

// One 32-bit word per type; a type beyond the table has no flags (0).
std::uint32_t FlagsOf(const std::array<std::uint8_t, kUdtaBufferSize>& body, int type) {
    if (type < 0 || type >= kUnitTypes)
        return 0;
    return GetU32(&body[kUnitFlagsOffset + 4 * static_cast<std::size_t>(type)]);
}

// Writes `value` into kPlayers consecutive 32-bit words, 64 bytes for 16 players, which is why the
// sections used below start 64 bytes apart.
void PutPlayerWords(std::array<std::uint8_t, kAlowSize>& alow, std::size_t section,
                    std::uint32_t value) {
    for (int player = 0; player < kPlayers; ++player)
        PutU32(&alow[section + 4 * static_cast<std::size_t>(player)], value);
}

} // namespace

// The array starts zeroed, so the sections at 192 and 320 that are never written stay zero.
std::array<std::uint8_t, kAlowSize> DefaultRestrictions() {
    std::array<std::uint8_t, kAlowSize> alow{};
    PutPlayerWords(alow, 0, 0xFFFFFFFF);      // allowed units and buildings
    PutPlayerWords(alow, 64, kSpellsAtStart); // spells at start
    PutPlayerWords(alow, 128, 0xFFFFFFFF);    // allowed spells
    PutPlayerWords(alow, 256, 0xFFFFFFFF);    // allowed upgrades
    return alow;
}

namespace {

// Data is zeroed before the copy so that a shorter entry leaves a zero tail. std::copy does not
// check the length: the entry must fit in Data, which LoadFromMaindat makes sure of before it
// calls this.
template <typename TRecord>
void CopyEntryInto(TRecord& record, const TEntryBytes& entry) {
    record.Flag = 1;
    record.Data.fill(0);
    std::copy(entry.begin(), entry.end(), record.Data.begin());
}

} // namespace

// maindat_ and strdat_ are built from dataPath_, so they rely on dataPath_ being declared before
// them. Any ETarnwickError from the two loaders ends construction; the layers stay empty, so
// HasMap is false afterwards.
TMapData::TMapData(const std::string& dataPath, TUserDialogs& dialogs)
    : dialogs_(dialogs), dataPath_(WithTrailingSeparator(dataPath)),
      // Found once: the game's files do not move while the editor runs.
      maindat_(FindIgnoringCase(dataPath_, "MAINDAT.WAR")),
      strdat_(FindIgnoringCase(dataPath_, "STRDAT.WAR")) {
    LoadFromMaindat(MaindatFile());
    LoadFromStrdat(StrdatFile());
}

TMapData::~TMapData() {
    FreeAll();
}

std::filesystem::path TMapData::MaindatFile() const {
    return maindat_;
}

std::filesystem::path TMapData::StrdatFile() const {
    return strdat_;
}

// TouchAll sets allWritten_, so flags left from the old map are dropped; with the layers empty,
// HasMap is false and the next TakeWrittenCells yields no rectangle. The tilesets and the picture
// cache are kept.
void TMapData::FreeAll() {
    TouchAll();
    mtxm_.clear();
    regm_.clear();
    sqm_.clear();
    oilm_.clear();
    visMap_.clear();
    Units.clear();
}

void TMapData::ReleaseAllGfx() {
    pictures_.ReleaseAll();
}

// All three entries are read and checked against their exact lengths before any record is changed,
// so a missing or wrongly sized entry throws and leaves every default record as it was.
void TMapData::LoadFromMaindat(const std::filesystem::path& file) {
    auto archive = OpenArchive(file, kMaindatId);
    struct TDefaultEntry {
        int entry;
        std::size_t length;
        const char* missing;
        const char* invalid;
    };
    static constexpr std::array<TDefaultEntry, 3> kEntries = {{
        {kDefaultUdtaEntry, kBaseUdtaBodyLength, "Cannot read default UDTA from maindat.war",
         "Invalid default UDTA in maindat.war."},
        {kDefaultUgrdEntry, kUgrdBodyLength, "Cannot read default UGRD from maindat.war",
         "Invalid default UGRD in maindat.war."},
        {kExpansionUdtaEntry, kExpansionUdtaBodyLength,
         "Cannot read default expansion UDTA from maindat.war",
         "Invalid default expansion UDTA in maindat.war."},
    }};
    // The slots of `bytes` follow the order of kEntries, which the three copies below depend on.
    std::array<TEntryBytes, 3> bytes;
    for (std::size_t k = 0; k < kEntries.size(); ++k) {
        auto entry = ExtractEntry(*archive, kEntries[k].entry, dialogs_);
        if (!entry)
            throw ETarnwickError(kEntries[k].missing);
        if (entry->size() != kEntries[k].length)
            throw ETarnwickError(kEntries[k].invalid);
        bytes[k] = std::move(*entry);
    }
    CopyEntryInto(DefaultBaseUnitData, bytes[0]);
    CopyEntryInto(DefaultUpgradeData, bytes[1]);
    CopyEntryInto(DefaultExpansionUnitData, bytes[2]);
}

void TMapData::LoadFromStrdat(const std::filesystem::path& file) {
    // Cleared first: after a failure UnitNames stays empty and every getUnitString call returns an
    // empty string.
    UnitNames.clear();
    auto archive = OpenArchive(file, kStrdatId);
    auto entry = ExtractEntry(*archive, kUnitNamesEntry, dialogs_);
    if (!entry)
        throw ETarnwickError("Cannot read unit names from strdat.war");
    UnitNames = std::move(*entry);
}

std::string TMapData::UnitText(int index) const {
    return Cp437ToUtf8(getUnitString(index));
}

// The block starts with a 16-bit count, followed by one 16-bit start offset per string, measured
// from the block's start; for index 1 the offset is read at bytes 4 and 5. Each check returns an
// empty string on short or out-of-range data, and a string without a closing zero runs to the end
// of the block.
std::string TMapData::getUnitString(int index) const {
    if (UnitNames.size() < 2 || index < 0 || index >= GetU16(UnitNames.data()))
        return {};
    const std::size_t offsetAt = 2 + 2 * static_cast<std::size_t>(index);
    if (offsetAt + 2 > UnitNames.size())
        return {};
    const std::size_t start = GetU16(&UnitNames[offsetAt]);
    if (start >= UnitNames.size())
        return {};
    const auto begin = UnitNames.begin() + static_cast<std::ptrdiff_t>(start);
    return std::string(begin, std::find(begin, UnitNames.end(), std::uint8_t{0}));
}

void TMapData::SetEraChunks(int era) {
    constexpr int kSwampEra = 3;
    constexpr std::uint16_t kSwampVersion = 19, kVersion = 17;
    // Only era 3 gets an ERAX chunk and version 19; every other value, including an invalid one,
    // gets version 17 and no ERAX.
    EraxPresent = era == kSwampEra;
    VER = era == kSwampEra ? kSwampVersion : kVersion;
}

void TMapData::SetDefaults() {
    TYPE.fill(0);
    std::memcpy(TYPE.data(), "WAR2 MAP", 8);
    VER = 17;
    DESC.fill(0);
    // Players 0 to 7 are human, the players from 8 up to kNeutralOwner are nobody, and
    // kNeutralOwner and the players after it are neutral.
    for (int player = 0; player < kPlayers; ++player)
        OWNR[static_cast<std::size_t>(player)] =
            player < 8 ? kControllerHuman
                       : (player < kNeutralOwner ? kControllerNobody : kControllerNeutral);
    WorkingUnitData = DefaultExpansionUnitData;
    // The flag takes the first two bytes and the body follows; leaving out the last two bytes of
    // Data keeps the copy inside the 5950-byte UDTA.
    PutU16(UDTA.data(), DefaultExpansionUnitData.Flag);
    std::copy(DefaultExpansionUnitData.Data.begin(), DefaultExpansionUnitData.Data.end() - 2,
              UDTA.begin() + 2);
    // The expansion body is copied, but the length to write is set to the base game's 5696 bytes.
    UdtaLength = kUdtaBaseLength;
    PutU16(UGRD.data(), DefaultUpgradeData.Flag);
    std::copy(DefaultUpgradeData.Data.begin(), DefaultUpgradeData.Data.begin() + kUgrdBodyLength,
              UGRD.begin() + 2);
    // The restrictions are filled even though AlowPresent is set to false below. The map, the era
    // and the units are not touched by SetDefaults.
    ALOW = DefaultRestrictions();
    for (int player = 0; player < kPlayers; ++player) {
        const auto p = static_cast<std::size_t>(player);
        SIDE[p] = player == kNeutralOwner ? kRaceNeutral : 0;
        const std::uint16_t resources = player < 8 ? kStartingResources : 0;
        SGLD[p] = SLBR[p] = SOIL[p] = resources;
        AIPL[p] = 0;
    }
    EraxPresent = false;
    UdtaPresent = true;
    UgrdPresent = true;
    AlowPresent = false;
}

void TMapData::SetEraFields(int era) {
    era_ = static_cast<std::uint16_t>(era);
    EraxValue = static_cast<std::uint16_t>(era);
    // The ERA chunk holds at most 2: era 3 gives EraValue 2, while EraxValue keeps 3.
    EraValue = static_cast<std::uint16_t>(era <= 2 ? era : 2);
}

// Empty layers of size x size and the era's tileset, without the new-map fill.
void TMapData::CreateLayers(int size, int era) {
    FreeAll();
    // The size is set before TouchAll runs, so the block flags match the new layers.
    width_ = height_ = static_cast<std::uint16_t>(size);
    SetEraFields(era);
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    try {
        mtxm_.assign(cells, 0);
        regm_.assign(cells, 0);
        sqm_.assign(cells, 0);
        oilm_.assign(cells, 0);
        visMap_.assign(cells, 0);
        TouchAll();
    } catch (const std::bad_alloc&) {
        // The layers already assigned are cleared again so that no layers of different sizes are
        // left, then the error is reported as out of memory.
        FreeAll();
        throw ETarnwickError(kOutOfMemory);
    }
    try {
        // NewMap loaded this era's tileset just before, so in that path this check normally finds
        // it already in use. A load failure here frees the layers, and the document is left
        // without a map.
        if (!UseParkedTileset(era)) {
            TTerrainData next;
            next.LoadFromMaindat(MaindatFile(), era, dialogs_);
            next.MakeAllTilesBitmap();
            ReplaceTileset(std::move(next));
        }
    } catch (...) {
        FreeAll();
        throw;
    }
}

// Tilesets of other eras stay loaded once read: switching back to one costs nothing.
bool TMapData::UseParkedTileset(int era) {
    // The tileset in use already holds the era: nothing to swap.
    if (terrain_.HoldsEra(MaindatFile(), era))
        return true;
    if (era < 0 || era >= static_cast<int>(parked_.size()))
        return false;
    auto& wanted = parked_[static_cast<std::size_t>(era)];
    if (!wanted || !wanted->HoldsEra(MaindatFile(), era))
        return false;
    const int current = terrain_.LoadedEra();
    // The tileset in use goes into its own era's slot. When its era is not a valid index (for
    // example -1 with none loaded), it is dropped with `previous`.
    auto previous = std::make_unique<TTerrainData>(std::move(terrain_));
    terrain_ = std::move(*wanted);
    wanted.reset();
    if (current >= 0 && current < static_cast<int>(parked_.size()))
        parked_[static_cast<std::size_t>(current)] = std::move(previous);
    return true;
}

void TMapData::ReplaceTileset(TTerrainData next) {
    const int current = terrain_.LoadedEra();
    auto previous = std::make_unique<TTerrainData>(std::move(terrain_));
    terrain_ = std::move(next);
    // The old tileset is parked only when its era is a valid index and differs from the new one;
    // reloading era 1 over era 1 drops the old copy.
    if (current >= 0 && current < static_cast<int>(parked_.size()) &&
        current != terrain_.LoadedEra())
        parked_[static_cast<std::size_t>(current)] = std::move(previous);
}

// Light grass over the whole map, each cell with its own plain variant and grass movement.
void TMapData::FillNewMapTerrain(bool tiles, bool movement) {
    // The group record starts with up to 16 16-bit plain variants and ends its list at the first
    // zero; the group's movement flags are the 16-bit word at byte 40. Without a record there are
    // no variants and no flags.
    const std::uint8_t* record = terrain_.TileGroupRecord(kLightGrassTile >> 4);
    int plain = 0;
    while (record != nullptr && plain < 16 && GetU16(record + 2 * plain) != 0)
        ++plain;
    const std::uint16_t flags = record != nullptr ? GetU16(record + 40) : 0;
    TouchAll();
    for (std::size_t i = 0; i < mtxm_.size(); ++i) {
        if (tiles)
            mtxm_[i] = static_cast<std::uint16_t>(kLightGrassTile | TRandom::Below(plain));
        if (movement)
            sqm_[i] = static_cast<std::uint16_t>((sqm_[i] & kMovementKeptBits) |
                                                 (flags & kMovementTileBits));
    }
}

void TMapData::LoadEraTileset(int era) {
    if (UseParkedTileset(era))
        return;
    // The tileset is loaded into a local, so a throw leaves terrain_ as it was.
    TTerrainData next;
    next.LoadFromMaindat(MaindatFile(), era, dialogs_);
    next.MakeAllTilesBitmap(); // drawing only reads it
    ReplaceTileset(std::move(next));
}

void TMapData::NewMap(int size, int era) {
    // Damaged game data must not cost the scenario that is open: the tileset comes first.
    LoadEraTileset(era);
    CreateLayers(size, era);
    // Light grass placed in the middle spreads over the whole map.
    PlaceTile(static_cast<std::uint16_t>(size / 2), static_cast<std::uint16_t>(size / 2),
              kLightGrassTile, 0);
}

// With dx = -2, old column 2 becomes column 0 and old columns 0 and 1 are lost; cells that no old
// cell moves into keep 0. Regions are copied into a separate vector because RestoreLayers zeroes
// regm_.
void TMapData::ResizeLayers(int size, int dx, int dy) {
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::vector<std::uint16_t> tiles(cells, 0), movement(cells, 0), regions(cells, 0);
    std::vector<std::uint8_t> oil(cells, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= size || ny >= size)
                continue;
            const std::size_t from =
                Index(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
            const std::size_t to = static_cast<std::size_t>(ny) * size + nx;
            tiles[to] = mtxm_[from];
            movement[to] = sqm_[from];
            oil[to] = oilm_[from];
            regions[to] = regm_[from];
        }
    RestoreLayers(size, std::move(tiles), std::move(movement), std::move(oil));
    regm_ = std::move(regions);
}

void TMapData::RestoreLayers(int size, std::vector<std::uint16_t> tiles,
                             std::vector<std::uint16_t> movement, std::vector<std::uint8_t> oil) {
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    // Layers of the wrong length are ignored and leave the document unchanged. Regions and
    // visibility always restart at zero.
    if (tiles.size() != cells || movement.size() != cells || oil.size() != cells)
        return;
    width_ = height_ = static_cast<std::uint16_t>(size);
    mtxm_ = std::move(tiles);
    sqm_ = std::move(movement);
    oilm_ = std::move(oil);
    regm_.assign(cells, 0);
    visMap_.assign(cells, 0);
    TouchAll();
}

// The flags are sized for the map's width and height; the next take gives the whole map.
void TMapData::TouchAll() {
    // One flag per 4 x 4 block, plus one more column and row: width 128 gives 128 >> 2 = 32, plus
    // 1, so 33 columns and 33 x 33 flags.
    writtenColumns_ = (static_cast<std::size_t>(width_) >> kWrittenShift) + 1;
    written_.assign(writtenColumns_ * ((static_cast<std::size_t>(height_) >> kWrittenShift) + 1),
                    0);
    allWritten_ = true;
}

std::vector<TTileRect> TMapData::TakeWrittenCells() {
    std::vector<TTileRect> rects;
    // Whole-map case: clears every pending flag and returns the whole map as one rectangle, or
    // nothing when there is no map.
    if (allWritten_) {
        allWritten_ = false;
        std::fill(written_.begin(), written_.end(), 0);
        if (HasMap())
            rects.push_back({0, 0, width_, height_});
        return rects;
    }
    // Rows are scanned top to bottom, and each horizontal run of set flags becomes a rectangle
    // clipped to the map. Blocks (1,0), (2,0), (1,1) and (2,1) give the runs {4,0,12,4} and
    // {4,4,12,8}, which merge into {4,0,12,8}.
    const int block = 1 << kWrittenShift;
    const std::size_t rows = written_.size() / std::max<std::size_t>(writtenColumns_, 1);
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint8_t* flags = &written_[row * writtenColumns_];
        for (std::size_t column = 0; column < writtenColumns_; ++column) {
            if (flags[column] == 0)
                continue;
            const std::size_t first = column;
            // The loop stops on a zero flag or at the row's end, so the for's increment that skips
            // one flag passes over nothing that is set.
            while (column < writtenColumns_ && flags[column] != 0)
                flags[column++] = 0;
            // A run of blocks; the run just above with the same columns grows instead.
            const TTileRect run{static_cast<int>(first) * block, static_cast<int>(row) * block,
                                std::min<int>(static_cast<int>(column) * block, width_),
                                std::min<int>(static_cast<int>(row + 1) * block, height_)};
            auto above = std::find_if(rects.begin(), rects.end(), [&](const TTileRect& r) {
                return r.Left == run.Left && r.Right == run.Right && r.Bottom == run.Top;
            });
            if (above != rects.end())
                above->Bottom = run.Bottom;
            else if (!run.Empty())
                rects.push_back(run);
        }
    }
    return rects;
}

void TMapData::ChangeEra(int era) {
    // A failure must not cost the scenario: the new tileset is loaded aside first, and when a
    // unit picture of the new era fails, the old era comes back with its tileset.
    TTerrainData next;
    next.LoadFromMaindat(MaindatFile(), era, dialogs_);
    next.MakeAllTilesBitmap();
    TTerrainData previous = std::move(terrain_);
    const std::uint16_t previousEra = era_;
    terrain_ = std::move(next);
    era_ = static_cast<std::uint16_t>(era);
    // The picture cache is emptied because pictures are looked up by era.
    ReleaseAllGfx();
    try {
        PrepareUnits();
    } catch (...) {
        // The previous tileset and era come back, and the pictures of the old era are reloaded;
        // PrepareUnitPictures ignores per-type failures, so the original exception is the one that
        // propagates.
        terrain_ = std::move(previous);
        era_ = previousEra;
        ReleaseAllGfx();
        PrepareUnitPictures();
        throw;
    }
}

void TMapData::PrepareUnitPictures() {
    std::vector<int> types;
    types.reserve(Units.size());
    // Types are listed in unit order with repeats; GfxSettled skips each repeat after its first
    // load.
    for (const TPudUnit& unit : Units)
        types.push_back(unit.type);
    PrepareTypePictures(types);
}

void TMapData::PrepareTypePictures(std::span<const int> types) {
    std::optional<TWarArchive> archive; // opened once for all the types that need it
    for (const int type : types) {
        // Types beyond the table are skipped, and so are types already loaded or known to have no
        // pictures.
        if (type < 0 || type >= kUnitTypes || GfxSettled(type))
            continue;
        try {
            LoadGfx(archive, type);
        } catch (const std::exception&) {
            // Not drawn; the next preparation tries again.
        }
    }
}

// Loads the pictures of every unit's type and gives mobile units a random facing.
void TMapData::PrepareUnits() {
    std::optional<TWarArchive> archive; // opened once for all the types that need it
    for (TPudUnit& unit : Units) {
        // Unlike PrepareTypePictures, a load failure propagates here; ChangeEra relies on that to
        // undo the era change.
        if (!GfxSettled(unit.type))
            LoadGfx(archive, unit.type);
        // Only types below kMobileUnitTypes get a facing: a random value 0 to 7 moved into the
        // kOwnerFacingBits of `owner`, with the other owner bits kept.
        if (unit.type < kMobileUnitTypes)
            unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerFacingBits) |
                                                   (TRandom::Below(8) << 4));
    }
}

bool TMapData::GfxLoaded(int type) const {
    return pictures_.Loaded(type, era_);
}

bool TMapData::GfxSettled(int type) const {
    return pictures_.Settled(type, era_);
}

const TUnitGfx* TMapData::UnitGfx(int type) const {
    return pictures_.Picture(type, era_);
}

void TMapData::LoadGfxFromMaindat(const std::filesystem::path& file, int type) {
    std::optional<TWarArchive> archive;
    LoadGfx(archive, type, file);
}

void TMapData::LoadGfx(std::optional<TWarArchive>& archive, int type,
                       const std::filesystem::path& file) {
    // An empty `file` means the MAINDAT.WAR found at construction. The default expansion unit data
    // is passed, never the working copy.
    pictures_.Load(archive, file.empty() ? maindat_ : file, type, era_,
                   DefaultExpansionUnitData.Data.data(), dialogs_);
}

bool TMapData::getVis(std::uint16_t x, std::uint16_t y) const {
    // Outside the map or without a layer every cell counts as marked.
    if (x >= width_ || y >= height_ || visMap_.empty())
        return true;
    return visMap_[Index(x, y)] != 0;
}

void TMapData::setVis(std::uint16_t x, std::uint16_t y, bool v) {
    if (x >= width_ || y >= height_ || visMap_.empty())
        return;
    visMap_[Index(x, y)] = v ? 1 : 0;
}

std::pair<int, int> TMapData::UnitTileSize(int type) const {
    return SizePair(WorkingUnitData.Data, kTileSizeOffset, type);
}
std::pair<int, int> TMapData::UnitBoxSize(int type) const {
    // A type beyond the table has a 0 x 0 box, while its tile size is 1 x 1.
    return type < 0 || type >= kUnitTypes ? std::pair(0, 0)
                                          : SizePair(WorkingUnitData.Data, kBoxSizeOffset, type);
}
std::uint32_t TMapData::UnitFlags(int type) const {
    return FlagsOf(WorkingUnitData.Data, type);
}
std::pair<int, int> TMapData::DefaultUnitTileSize(int type) const {
    return SizePair(DefaultExpansionUnitData.Data, kTileSizeOffset, type);
}
std::pair<int, int> TMapData::DefaultUnitBoxSize(int type) const {
    return type < 0 || type >= kUnitTypes
               ? std::pair(0, 0)
               : SizePair(DefaultExpansionUnitData.Data, kBoxSizeOffset, type);
}
std::uint32_t TMapData::DefaultUnitFlags(int type) const {
    return FlagsOf(DefaultExpansionUnitData.Data, type);
}

std::string UnitNameList(const TMapData& map, const std::vector<int>& types, std::size_t named) {
    std::string text;
    const std::size_t shown = std::min(types.size(), named);
    for (std::size_t i = 0; i < shown; ++i) {
        // The name table is one entry ahead of the types: type t's name is string t + 1. With 15
        // types and named = 12, the result is twelve names followed by " and 3 more"; no types
        // give an empty string.
        std::string name = map.UnitText(types[i] + 1);
        if (name.empty())
            name = "Unit #" + std::to_string(types[i]);
        text += (i == 0 ? "" : ", ") + name;
    }
    if (types.size() > shown)
        text += " and " + std::to_string(types.size() - shown) + " more";
    return text;
}

} // namespace tarnwick
