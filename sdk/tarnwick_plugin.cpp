// The plug-in SDK's C functions over the editor's own exchange-block code.

#include "tarnwick_plugin.h"

#include "gamedata/TileMovement.h"
#include "platform/BinaryFile.h"
#include "plugins/PlugInBlock.h"
#include "plugins/TarnwickInterface.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

using namespace tarnwick;

// tarnwick_plugin_open allocates this with new and tarnwick_plugin_close deletes it. Every other
// function reads or writes the connection's byte blocks in place.
struct tarnwick_plugin {
    TTarnwickInterface connection;
    bool unitsChanged = false; // offered to the editor at close
};

namespace {

// thread_local gives each thread its own last failure. tarnwick_plugin_error returns a pointer
// into this string, which stays valid until the same thread's next failure overwrites it.
thread_local std::string lastError;

// The header copy begins at block offset 4, so a block offset such as kWidth is made into a header
// index by subtracting 4. Offsets passed in must be at least this value.
constexpr std::size_t kHeaderStart = 4; // the header copy starts at block offset 4

// There is no bounds check here, so callers pass only the offsets of known header fields.
std::uint8_t* HeaderAt(tarnwick_plugin* p, std::size_t offset) {
    return p->connection.Header().data() + (offset - kHeaderStart);
}

// The const overload casts const away only to reuse the writing overload. It hands back a const
// pointer, so nothing is written through it.
const std::uint8_t* HeaderAt(const tarnwick_plugin* p, std::size_t offset) {
    return HeaderAt(const_cast<tarnwick_plugin*>(p), offset);
}

// The bounds come from tarnwick_plugin_width/height, so they carry the same kMaxSide cap.
bool Inside(const tarnwick_plugin* p, int x, int y) {
    return x >= 0 && y >= 0 && x < tarnwick_plugin_width(p) && y < tarnwick_plugin_height(p);
}

// Each player's value lies back to back from Offset, Width bytes per player, low byte first when
// there are two. Highest is the largest value set_player accepts, and Name starts its refusal
// text.
struct TPlayerField {
    std::size_t Offset;
    int Width; // 1 or 2 bytes per player
    int Highest;
    const char* Name;
};

// This table is indexed by enum tarnwick_player_field, so its order must match the enum's values
// 0..5. For example, TARNWICK_GOLD (2) picks the kSgld entry, and player 3's gold sits at kSgld +
// 3 * 2.
constexpr TPlayerField kPlayerFields[] = {
    {block::kOwnr, 1, 255, "Controller"}, {block::kSide, 1, 1, "Race"},
    {block::kSgld, 2, 65535, "Gold"},     {block::kSlbr, 2, 65535, "Lumber"},
    {block::kSoil, 2, 65535, "Oil"},      {block::kAipl, 1, 255, "A.I."},
};

constexpr int kLastTile = 2527;

// A refused call: its reason for tarnwick_plugin_error(), and 0 for the caller.
int Refuse(const std::string& reason) {
    // Callers that must return -1 on failure subtract 1 from this 0.
    lastError = reason;
    return 0;
}

constexpr int kLastUnitType = 109;

// Records are kUnitRecordSize bytes each, starting at kUnits. The index is not checked here:
// callers first check it against the count, or for add against kMaxUnits.
std::uint8_t* UnitRecord(tarnwick_plugin* p, int index) {
    return p->connection.Block().data() + block::kUnits +
           static_cast<std::size_t>(index) * block::kUnitRecordSize;
}

// Writes x and y low byte first, then type and owner, then value low byte first. This is the same
// layout tarnwick_plugin_unit reads back.
void PutUnit(std::uint8_t* r, const tarnwick_unit& unit) {
    const std::uint8_t bytes[block::kUnitRecordSize] = {static_cast<std::uint8_t>(unit.x),
                                                        static_cast<std::uint8_t>(unit.x >> 8),
                                                        static_cast<std::uint8_t>(unit.y),
                                                        static_cast<std::uint8_t>(unit.y >> 8),
                                                        unit.type,
                                                        unit.owner,
                                                        static_cast<std::uint8_t>(unit.value),
                                                        static_cast<std::uint8_t>(unit.value >> 8)};
    std::memcpy(r, bytes, sizeof bytes);
}

void PutCount(tarnwick_plugin* p, int count) {
    // The count is a 4-byte field written low byte first, so 258 is stored as 02 01 00 00.
    std::uint8_t* at = p->connection.Block().data() + block::kUnitCount;
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * k));
}

// Why `unit` may not be stored, or empty.
std::string WrongUnit(const tarnwick_plugin* p, const tarnwick_unit* unit) {
    // The checks run in order (null, type, cell), and the first failing one supplies the reason.
    if (unit == nullptr)
        return "No unit was given.";
    // Only the type and the cell are checked here. The owner bits and the value pass through as
    // given, and placement rules are left to the editor's check at close.
    if (unit->type > kLastUnitType)
        return "Unit type " + std::to_string(unit->type) + " is beyond 109.";
    if (!Inside(p, unit->x, unit->y))
        return "The cell (" + std::to_string(unit->x) + "," + std::to_string(unit->y) +
               ") is outside the map.";
    return {};
}

int RefuseIndex(int index) {
    return Refuse("There is no unit " + std::to_string(index) + ".");
}

} // namespace

extern "C" {

tarnwick_plugin* tarnwick_plugin_open(void) {
    try {
        // Any std::exception raised while opening becomes NULL, with its message kept for
        // tarnwick_plugin_error.
        return new tarnwick_plugin{TTarnwickInterface::OpenFromPlugIn()};
    } catch (const std::exception& error) {
        lastError = error.what();
        return nullptr;
    }
}

int tarnwick_plugin_close(tarnwick_plugin* plugin, int save_changes) {
    // A NULL handle returns 0 without contacting the editor.
    if (plugin == nullptr)
        return 0;
    // The connection is closed before the handle is deleted, so the caller must not use plugin
    // again whatever the result. unitsChanged tells the close whether any unit call changed the
    // units.
    const bool taken = plugin->connection.CloseFromPlugIn(save_changes != 0, plugin->unitsChanged);
    delete plugin;
    return taken ? 1 : 0;
}

const char* tarnwick_plugin_error(void) {
    return lastError.c_str();
}

int tarnwick_plugin_started_by_editor(int argc, char** argv) {
    // The loop starts at 1 to skip the program name; the flag matches at any position, and null
    // entries are skipped.
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && std::strcmp(argv[i], "-TarnwickPlugIn") == 0)
            return 1;
    return 0;
}

int tarnwick_plugin_width(const tarnwick_plugin* p) {
    // The width is stored as 16 bits and capped, so a larger stored width reads as kMaxSide.
    return std::min<int>(GetU16(HeaderAt(p, block::kWidth)), block::kMaxSide);
}

int tarnwick_plugin_height(const tarnwick_plugin* p) {
    return std::min<int>(GetU16(HeaderAt(p, block::kHeight)), block::kMaxSide);
}

int tarnwick_plugin_era(const tarnwick_plugin* p) {
    // The era the editor shows: ERAX when the scenario has that chunk (Swamp), else ERA.
    const bool erax = const_cast<tarnwick_plugin*>(p)->connection.Flags()[0] != 0;
    return GetU16(HeaderAt(p, erax ? block::kErax : block::kEra));
}

uint16_t tarnwick_plugin_get(const tarnwick_plugin* p, enum tarnwick_layer layer, int x, int y) {
    if (!Inside(p, x, y))
        return 0;
    // Cells are stored row by row. On a 64-wide map, cell (3,2) has index 2 * 64 + 3 = 131, and
    // its tile sits at kMtxm + 262.
    const std::size_t cell = static_cast<std::size_t>(y) * tarnwick_plugin_width(p) + x;
    const std::uint8_t* b = const_cast<tarnwick_plugin*>(p)->connection.Block().data();
    switch (layer) {
    case TARNWICK_TILES:
        return GetU16(b + block::kMtxm + 2 * cell);
    case TARNWICK_MOVEMENT:
        return GetU16(b + block::kSqm + 2 * cell);
    case TARNWICK_OIL:
        // The oil layer takes one byte per cell; the other layers take two.
        return b[block::kOilm + cell];
    case TARNWICK_REGIONS:
        return GetU16(b + block::kRegm + 2 * cell);
    }
    return 0;
}

int tarnwick_plugin_set(tarnwick_plugin* p, enum tarnwick_layer layer, int x, int y,
                        uint16_t value) {
    if (!Inside(p, x, y))
        return Refuse("The cell (" + std::to_string(x) + "," + std::to_string(y) +
                      ") is outside the map.");
    // Only tiles and oil have range checks; movement and region values accept any 16-bit number.
    // Every check runs before anything is written, so a refused call leaves the cell as it was.
    if (layer == TARNWICK_TILES && value > kLastTile)
        return Refuse("Tile number " + std::to_string(value) + " is beyond 2527.");
    if (layer == TARNWICK_OIL && value > 255)
        return Refuse("Oil value " + std::to_string(value) + " is beyond 255.");
    const std::size_t cell = static_cast<std::size_t>(y) * tarnwick_plugin_width(p) + x;
    std::uint8_t* b = p->connection.Block().data();
    // Writes the value low byte first.
    auto put = [&](std::size_t at) {
        b[at] = static_cast<std::uint8_t>(value);
        b[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    switch (layer) {
    case TARNWICK_TILES:
        put(block::kMtxm + 2 * cell);
        break;
    case TARNWICK_MOVEMENT:
        put(block::kSqm + 2 * cell);
        break;
    case TARNWICK_OIL:
        b[block::kOilm + cell] = static_cast<std::uint8_t>(value);
        break;
    case TARNWICK_REGIONS:
        put(block::kRegm + 2 * cell);
        break;
    }
    return 1;
}

uint16_t tarnwick_tile_movement(uint16_t tile) {
    return GameTileMovement(tile);
}

int tarnwick_plugin_set_terrain(tarnwick_plugin* p, int x, int y, uint16_t tile) {
    // If the tile is refused, the movement value is left untouched.
    if (tarnwick_plugin_set(p, TARNWICK_TILES, x, y, tile) == 0)
        return 0;
    // Masking with ~0xDF keeps bit 0x20 and the high byte, which belong to the cell. For example,
    // old movement 0x0061 with a tile giving 0x40 becomes 0x20 | 0x40 = 0x60.
    const auto kept = static_cast<std::uint16_t>(tarnwick_plugin_get(p, TARNWICK_MOVEMENT, x, y) &
                                                 ~TARNWICK_MOVEMENT_TILE_BITS);
    return tarnwick_plugin_set(p, TARNWICK_MOVEMENT, x, y,
                               static_cast<std::uint16_t>(kept | GameTileMovement(tile)));
}

int tarnwick_plugin_get_player(const tarnwick_plugin* p, enum tarnwick_player_field field,
                               int player) {
    // A player or field out of range reads 0, which cannot be told apart from a stored 0, and no
    // error text is set.
    if (player < 0 || player > 15 || field < 0 || field > TARNWICK_AI)
        return 0;
    const TPlayerField& f = kPlayerFields[field];
    // For example, player 5's lumber (2 bytes per player) is read from kSlbr + 10.
    const std::uint8_t* at = HeaderAt(p, f.Offset + static_cast<std::size_t>(player * f.Width));
    return f.Width == 2 ? GetU16(at) : *at;
}

int tarnwick_plugin_set_player(tarnwick_plugin* p, enum tarnwick_player_field field, int player,
                               int value) {
    if (player < 0 || player > 15 || field < 0 || field > TARNWICK_AI)
        return Refuse("Player " + std::to_string(player) + " is not one of 0..15.");
    const TPlayerField& f = kPlayerFields[field];
    // The limit comes from the field's entry: 1 for race, 65535 for resources, and 255 for the
    // rest.
    if (value < 0 || value > f.Highest)
        return Refuse(std::string(f.Name) + " " + std::to_string(value) + " is outside 0.." +
                      std::to_string(f.Highest) + ".");
    std::uint8_t* at = HeaderAt(p, f.Offset + static_cast<std::size_t>(player * f.Width));
    at[0] = static_cast<std::uint8_t>(value);
    // Only two-byte fields get a high byte.
    if (f.Width == 2)
        at[1] = static_cast<std::uint8_t>(value >> 8);
    return 1;
}

const char* tarnwick_plugin_description(const tarnwick_plugin* p) {
    // The buffer is per-thread and is overwritten by that thread's next call. Forcing byte 31 to
    // zero keeps the result terminated even when the stored 31 bytes hold no zero.
    static thread_local char text[32];
    std::memcpy(text, HeaderAt(p, block::kDesc), 31);
    text[31] = '\0';
    return text;
}

void tarnwick_plugin_set_description(tarnwick_plugin* p, const char* text) {
    std::uint8_t* desc = HeaderAt(p, block::kDesc);
    // Clearing all 32 bytes first leaves no old characters after a shorter text and keeps the
    // field terminated. A null text leaves the description empty, and a longer text is cut to 31
    // bytes.
    std::memset(desc, 0, 32);
    if (text != nullptr)
        std::memcpy(desc, text, std::min<std::size_t>(std::strlen(text), 31));
}

int tarnwick_plugin_unit_count(const tarnwick_plugin* p) {
    const std::uint8_t* b = const_cast<tarnwick_plugin*>(p)->connection.Block().data();
    const auto count = static_cast<std::int32_t>(GetU32(b + block::kUnitCount));
    // The count is stored as 32 bits and clamped to 0..kMaxUnits; for example, a stored 0xFFFFFFFF
    // reads as -1 and yields 0.
    return std::clamp(count, 0, kMaxUnits);
}

int tarnwick_plugin_unit(const tarnwick_plugin* p, int index, tarnwick_unit* unit) {
    // On a null pointer or an index out of range this returns 0 without touching *unit and without
    // setting an error.
    if (unit == nullptr || index < 0 || index >= tarnwick_plugin_unit_count(p))
        return 0;
    const std::uint8_t* r = const_cast<tarnwick_plugin*>(p)->connection.Block().data() +
                            block::kUnits +
                            static_cast<std::size_t>(index) * block::kUnitRecordSize;
    *unit = {GetU16(r), GetU16(r + 2), r[4], r[5], GetU16(r + 6)};
    return 1;
}

int tarnwick_plugin_set_unit(tarnwick_plugin* p, int index, const tarnwick_unit* unit) {
    // The index is checked before the unit, so a bad index is reported even when the unit is also
    // wrong.
    if (index < 0 || index >= tarnwick_plugin_unit_count(p))
        return RefuseIndex(index);
    if (const std::string wrong = WrongUnit(p, unit); !wrong.empty())
        return Refuse(wrong);
    PutUnit(UnitRecord(p, index), *unit);
    // The flag is set only after a record is actually stored.
    p->unitsChanged = true;
    return 1;
}

int tarnwick_plugin_add_unit(tarnwick_plugin* p, const tarnwick_unit* unit) {
    const int count = tarnwick_plugin_unit_count(p);
    if (count >= kMaxUnits)
        return Refuse("The scenario has 600 units already.") - 1;
    if (const std::string wrong = WrongUnit(p, unit); !wrong.empty())
        return Refuse(wrong) - 1;
    // The new record goes at index count before the count grows. With 10 units it is stored at 10,
    // the count becomes 11, and 10 is returned.
    PutUnit(UnitRecord(p, count), *unit);
    PutCount(p, count + 1);
    p->unitsChanged = true;
    return count;
}

int tarnwick_plugin_remove_unit(tarnwick_plugin* p, int index) {
    const int count = tarnwick_plugin_unit_count(p);
    if (index < 0 || index >= count)
        return RefuseIndex(index);
    // memmove is used because the source and destination overlap. Removing index 1 of 5 moves
    // records 2..4 (three records) down one place. The last slot keeps its old bytes but is no
    // longer counted.
    std::memmove(UnitRecord(p, index), UnitRecord(p, index + 1),
                 static_cast<std::size_t>(count - index - 1) * block::kUnitRecordSize);
    PutCount(p, count - 1);
    p->unitsChanged = true;
    return 1;
}

} // extern "C"
