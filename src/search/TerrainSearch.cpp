/*
 * Finds the map cells that meet a terrain search and rewrites their tile and movement word.
 * Without a replacement type only the movement word changes, shaped by ChangedMovement and the
 * Yes/No restriction boxes. With one, TTileConverter swaps the search group's code in a tile's
 * eight matchcodes for the replacement group's and looks up the group with exactly those codes;
 * the cell then takes that tile's own movement word. ReplaceTerrain does the pass inside one
 * TTransaction and tracks the changed rectangle so units left there can be removed, and
 * RunTerrainReplace adds the warning question and the count report.
 */
#include "search/TerrainSearch.h"

#include "editor/MapEditor.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "terrain/CustomBrush.h"

#include <cstdio>

namespace tarnwick {

const std::array<const char*, 11> kTileItems = {
    "- ignore -", "Light Water", "Dark Water", "Light Dirt", "Dark Dirt", "Light Grass",
    "Dark Grass", "Tree",        "Rock",       "Human Wall", "Orc Wall"};

namespace {

constexpr int kLastGroup = 157;
constexpr int kHumanWallItem = 9, kOrcWallItem = 10;

// The groups a wall item also finds: its solid wall and the shapes of its boundary block.
struct TWallGroups {
    // Item is the search list entry; a tile of group Solid, or of any group from FirstShape to
    // LastShape inclusive, also counts for it.
    int Item, Solid, FirstShape, LastShape;
};
constexpr std::array<TWallGroups, 2> kWallGroups = {
    {{kHumanWallItem, 11, 128, 141}, {kOrcWallItem, 12, 144, 157}}};

// Yes needs an unrestricted cell, No a restricted one, and Any accepts both. For example, box Yes
// with restricted true compares false == true and fails.
bool Holds(TYesNo box, bool restricted) {
    return box == TYesNo::Any || (box == TYesNo::No) == restricted;
}

bool CellMeets(std::uint16_t sqm, const TTerrainCriteria& search) {
    if (search.Movement >= 0 && (sqm & 0xFF) != search.Movement)
        return false;
    return Holds(search.Flying, (sqm & kNoFlyersBit) != 0) &&
           Holds(search.Others, (sqm & kNoOthersBits) != 0);
}

// Yes clears the bits so units are allowed, No sets them, and Any leaves the value unchanged.
std::uint16_t Restricted(std::uint16_t value, TYesNo box, std::uint16_t bits) {
    if (box == TYesNo::Yes)
        return static_cast<std::uint16_t>(value & ~bits);
    if (box == TYesNo::No)
        return static_cast<std::uint16_t>(value | bits);
    return value;
}

// The new movement value of a cell whose tile stays.
std::uint16_t ChangedMovement(const TMapData& map, std::uint16_t tile, std::uint16_t sqm,
                              const TTerrainReplacement& replace) {
    // The tile's default takes the whole word from the group flags, high byte included, while an
    // explicit movement keeps the high byte and replaces only the low one. Restrictions are
    // applied afterwards in both cases, so a ticked box overrides even the default.
    if (replace.Movement == kDefaultForType)
        sqm = map.GroupFlags(tile) & kMovementTileBits;
    else if (replace.Movement >= 0)
        sqm = static_cast<std::uint16_t>((sqm & 0xFF00) | replace.Movement);
    sqm = Restricted(sqm, replace.Flying, kNoFlyersBit);
    return Restricted(sqm, replace.Others, kNoOthersBits);
}

std::array<std::uint8_t, 8> CodesOf(const TMapData& map, std::uint16_t tile) {
    TMatchcodes codes;
    map.GetMatchcodes(tile, codes);
    return codes.Code;
}

// The selection when the search is confined to it, else the whole map.
TRect SearchArea(TMapEditor& editor, const TTerrainCriteria& search) {
    const TMapData& map = editor.Map();
    // Confining without a selection falls back to the whole map. Right and Bottom are exclusive,
    // because ReplaceTerrain loops with <.
    if (search.Confine && editor.Terrain().Selection())
        return *editor.Terrain().Selection();
    return {0, 0, map.Width(), map.Height()};
}

} // namespace

std::vector<std::pair<std::string, int>> MovementItems(bool forReplace) {
    std::vector<std::pair<std::string, int>> items = {{"- ignore -", -1}};
    if (forReplace)
        items.emplace_back("- default for type -", kDefaultForType);
    for (const TMovementType& type : kMovementTypes)
        items.emplace_back(type.Name, type.Value);
    return items;
}

bool TileOfSearchType(std::uint16_t tile, int group) {
    // The group sits above the four low variant bits, so tile 0x53 is group 5, variant 3. A wall
    // item also accepts its Solid group and its shape range, while every other group matches only
    // itself.
    const int g = tile >> 4;
    if (g == group)
        return true;
    for (const TWallGroups& wall : kWallGroups)
        if (group == wall.Item)
            return g == wall.Solid || (g >= wall.FirstShape && g <= wall.LastShape);
    return false;
}

TTileConverter::TTileConverter(const TMapData& map, int searchGroup, int replaceGroup)
    : map_(&map), searchGroup_(searchGroup) {
    // Caches each group's variant-0 codes and whether the terrain has a record for it, so Find
    // compares arrays instead of querying the map for every tile.
    for (int group = 0; group <= kLastGroup; ++group) {
        groupCodes_[static_cast<std::size_t>(group)] =
            CodesOf(map, static_cast<std::uint16_t>(group << 4));
        exists_[static_cast<std::size_t>(group)] = map.Terrain().TileGroupRecord(group) != nullptr;
    }
    a_ = Codes(replaceGroup)[0];
    f_ = searchGroup >= 0 ? Codes(searchGroup)[0] : 0;
    memo_.fill(kUnknown);
}

const std::array<std::uint8_t, 8>& TTileConverter::Codes(int group) const {
    static const std::array<std::uint8_t, 8> none{};
    return group >= 0 && group <= kLastGroup ? groupCodes_[static_cast<std::size_t>(group)] : none;
}

std::optional<std::uint16_t> TTileConverter::Convert(std::uint16_t tile) {
    // Tiles below memo_.size(), which is 158 groups at 16 variants each, are remembered. Any
    // larger tile shares spare_ and is recomputed on every call.
    int& known = tile < memo_.size() ? memo_[tile] : spare_;
    if (tile >= memo_.size() || known == kUnknown)
        known = Find(tile);
    if (known < 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(known);
}

int TTileConverter::Find(std::uint16_t tile) const {
    std::array<std::uint8_t, 8> wanted;
    // Every code equal to the search group's code becomes the replacement's, so {f,f,x,x,f,x,x,x}
    // turns into {a,a,x,x,a,x,x,x} and the boundary shape is kept. A tile without that code is not
    // of the search type and is left alone.
    if (searchGroup_ >= 0) {
        wanted = CodesOf(*map_, tile);
        bool any = false;
        for (std::uint8_t& code : wanted)
            if (code == f_) {
                code = a_;
                any = true;
            }
        if (!any)
            return kNone;
    } else {
        wanted.fill(a_);
    }
    // The first existing group whose variant-0 codes equal the wanted set wins, and the result is
    // always that group's variant 0.
    for (int group = 0; group <= kLastGroup; ++group)
        if (exists_[static_cast<std::size_t>(group)] &&
            groupCodes_[static_cast<std::size_t>(group)] == wanted)
            return group << 4;
    return kNone;
}

std::optional<std::uint16_t> ConvertTile(const TMapData& map, std::uint16_t tile, int searchGroup,
                                         int replaceGroup) {
    return TTileConverter(map, searchGroup, replaceGroup).Convert(tile);
}

namespace {

// Replaces the cells that meet the search as one step; the number replaced.
int ReplaceTerrain(TMapEditor& editor, const TTerrainCriteria& search,
                   const TTerrainReplacement& replace) {
    TMapData& map = editor.Map();
    TTransaction step(editor.Document(), "Search/Replace");
    const TRect area = SearchArea(editor, search);
    std::optional<TTileConverter> converter;
    if (replace.Group >= 0)
        converter.emplace(map, search.Group, replace.Group);
    TTileRect changed;
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            const auto cx = static_cast<std::uint16_t>(x), cy = static_cast<std::uint16_t>(y);
            std::uint16_t tile = map.getMTXM(cx, cy), sqm = map.getSQM(cx, cy);
            if (!CellMeets(sqm, search))
                continue;
            if (replace.Group < 0) {
                // With a replacement type, the converter's code match does this job instead, so
                // TileOfSearchType is not consulted on that path.
                if (search.Group >= 0 && !TileOfSearchType(tile, search.Group))
                    continue;
                sqm = ChangedMovement(map, tile, sqm, replace);
            } else {
                const std::optional<std::uint16_t> converted = converter->Convert(tile);
                if (!converted)
                    continue;
                tile = *converted;
                // replace.Movement and the restriction boxes are not used on this path.
                sqm = map.GroupFlags(tile) & kMovementTileBits;
            }
            map.setMTXM(cx, cy, tile);
            map.setSQM(cx, cy, sqm);
            changed.Include(x, y);
            ++count;
        }
    // Only units inside the bounding rectangle of changed cells are checked, and none are checked
    // when nothing changed.
    if (count > 0 && replace.DeleteIllegalUnits)
        editor.Units().DeleteIllegalUnitsIn(changed);
    return count;
}

} // namespace

int RunTerrainReplace(TMapEditor& editor, const TTerrainCriteria& search,
                      const TTerrainReplacement& replace) {
    // Only a type replacement asks first. Any answer but Yes returns before ReplaceTerrain, so no
    // undo step is made and no report is shown.
    if (replace.Group >= 0 &&
        editor.Dialogs().MessageDlg(kTypeReplaceQuestion, TMsgDlgType::mtWarning,
                                    TMsgDlgButtons::mbYesCancel) != TModalResult::mrYes)
        return 0;
    const int count = ReplaceTerrain(editor, search, replace);
    char report[64];
    std::snprintf(report, sizeof report, "%d tiles found and replaced.", count);
    editor.Dialogs().MessageDlg(report, TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    return count;
}

} // namespace tarnwick
