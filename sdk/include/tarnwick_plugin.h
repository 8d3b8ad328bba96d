/* Tarnwick plug-in SDK: what a plug-in program needs to read and change the scenario open in the
 * editor. The editor starts the program with the argument "-TarnwickPlugIn"; the program calls
 * tarnwick_plugin_open(), reads and changes the scenario, and ends with tarnwick_plugin_close(),
 * saying whether the editor should take the changes. Plain C, so that any language can bind it.
 *
 * What the editor takes back: the map layers (tiles, movement, oil, regions), the rule data, the
 * descriptive fields and, when the plug-in changed them through this SDK, the units. It never
 * takes back the map size or the era.
 */
#ifndef TARNWICK_PLUGIN_H
#define TARNWICK_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tarnwick_plugin tarnwick_plugin;

typedef struct tarnwick_unit {
    uint16_t x, y;  /* cell of the unit's top-left corner */
    uint8_t type;   /* unit type 0..109 */
    uint8_t owner;  /* player 0..15 in the low 4 bits, the facing in bits 4..6 */
    uint16_t value; /* gold or oil amount / 2500, or the unit's A.I. setting */
} tarnwick_unit;

/* The layers of the map. */
enum tarnwick_layer {
    TARNWICK_TILES = 0,    /* tile numbers, 0..2527 */
    TARNWICK_MOVEMENT = 1, /* movement data */
    TARNWICK_OIL = 2,      /* oil map, 0..255 */
    TARNWICK_REGIONS = 3   /* region map (the editor rebuilds it when saving) */
};

/* The plain tile of each terrain (its first variant; the next 15 numbers are its other
 * variants) and of the two walls. Tiles 0x100..0x7FF are transitions between two terrains,
 * 0x800..0x9FF wall pieces. */
enum tarnwick_tile {
    TARNWICK_TILE_LIGHT_WATER = 0x0010,
    TARNWICK_TILE_DARK_WATER = 0x0020,
    TARNWICK_TILE_LIGHT_DIRT = 0x0030,
    TARNWICK_TILE_DARK_DIRT = 0x0040,
    TARNWICK_TILE_LIGHT_GRASS = 0x0050,
    TARNWICK_TILE_DARK_GRASS = 0x0060,
    TARNWICK_TILE_TREE = 0x0070,
    TARNWICK_TILE_ROCK = 0x0080,
    TARNWICK_TILE_HUMAN_WALL = 0x0090,
    TARNWICK_TILE_ORC_WALL = 0x00A0
};

/* The movement values the game's tiles give a cell (the bits of TARNWICK_MOVEMENT_TILE_BITS;
 * the other bits of a movement value belong to the cell, not its tile). */
enum tarnwick_movement {
    TARNWICK_MOVEMENT_GRASS = 0x01,       /* grass */
    TARNWICK_MOVEMENT_COAST_WATER = 0x02, /* coast that is mostly water */
    TARNWICK_MOVEMENT_DIRT = 0x11,        /* dirt */
    TARNWICK_MOVEMENT_WATER = 0x40,       /* water */
    TARNWICK_MOVEMENT_ROUGH = 0x81,       /* trees and rock */
    TARNWICK_MOVEMENT_COAST_LAND = 0x82,  /* coast that is mostly land */
    TARNWICK_MOVEMENT_ORC_WALL = 0x89,
    TARNWICK_MOVEMENT_HUMAN_WALL = 0x8D,
    TARNWICK_MOVEMENT_TILE_BITS = 0xDF
};

/* The scenario's small fields. Players are 0..15 (0..7 the eight players). */
enum tarnwick_player_field {
    TARNWICK_CONTROLLER = 0, /* OWNR: 4 computer, 5 person, 6/7 rescue, 2 nobody */
    TARNWICK_RACE = 1,       /* SIDE: 0 human, 1 orc */
    TARNWICK_GOLD = 2,
    TARNWICK_LUMBER = 3,
    TARNWICK_OIL_START = 4,
    TARNWICK_AI = 5 /* AIPL */
};

/* Opens the scenario the editor handed over and tells the editor the plug-in started. Returns
 * NULL on failure; tarnwick_plugin_error() says why. */
tarnwick_plugin* tarnwick_plugin_open(void);

/* Hands the scenario back: with save_changes not 0 the editor takes the changes, otherwise it
 * drops them. Waits until the editor is done, then frees the handle. Returns 1 when the editor
 * took the changes, 0 when it did not (it refused a wrong value and said why, or none were
 * offered). */
int tarnwick_plugin_close(tarnwick_plugin* plugin, int save_changes);

/* The text of the last failure of this library. */
const char* tarnwick_plugin_error(void);

/* True (1) when the program was started by the editor, that is with "-TarnwickPlugIn". */
int tarnwick_plugin_started_by_editor(int argc, char** argv);

int tarnwick_plugin_width(const tarnwick_plugin* plugin);
int tarnwick_plugin_height(const tarnwick_plugin* plugin);
int tarnwick_plugin_era(const tarnwick_plugin* plugin);

/* A cell of a layer; out of the map: 0. Setting stores the value as written (no transitions
 * are drawn, the movement value is not changed with the tile) and returns 1; out of the map or
 * out of the layer's range (tiles 0..2527, oil 0..255) it stores nothing and returns 0, with
 * the reason in tarnwick_plugin_error(). */
uint16_t tarnwick_plugin_get(const tarnwick_plugin* plugin, enum tarnwick_layer layer, int x,
                             int y);
int tarnwick_plugin_set(tarnwick_plugin* plugin, enum tarnwick_layer layer, int x, int y,
                        uint16_t value);

/* The movement value the game's tilesets give `tile` (0 for numbers without a tile). */
uint16_t tarnwick_tile_movement(uint16_t tile);

/* Sets a cell's tile and, in the same call, the tile's part of its movement value, as the
 * editor's own painting does. Still no transitions are drawn around it. Returns 1 when stored;
 * 0 (nothing stored) for a cell outside the map or a tile above 2527. */
int tarnwick_plugin_set_terrain(tarnwick_plugin* plugin, int x, int y, uint16_t tile);

/* A player's field; a player outside 0..15 reads 0. Setting returns 1 when stored; a player
 * outside 0..15 or a value outside the field's range (resources 0..65535, race 0..1, the others
 * 0..255) stores nothing and returns 0, with the reason in tarnwick_plugin_error(). */
int tarnwick_plugin_get_player(const tarnwick_plugin* plugin, enum tarnwick_player_field field,
                               int player);
int tarnwick_plugin_set_player(tarnwick_plugin* plugin, enum tarnwick_player_field field,
                               int player, int value);

/* The description shown before the game (at most 31 characters). */
const char* tarnwick_plugin_description(const tarnwick_plugin* plugin);
void tarnwick_plugin_set_description(tarnwick_plugin* plugin, const char* text);

/* The units, at most 600, in the order the scenario keeps them. */
int tarnwick_plugin_unit_count(const tarnwick_plugin* plugin);
int tarnwick_plugin_unit(const tarnwick_plugin* plugin, int index, tarnwick_unit* unit);

/* Changing units: each call returns 1 (add: the new unit's index) when done, and 0 (add: -1)
 * with the reason in tarnwick_plugin_error() when it refused a type outside 0..109, a place
 * outside the map, an index without a unit or a 601st unit. Removing a
 * unit moves the ones after it down by one. When the plug-in closes with its changes, the editor
 * checks every unit the plug-in added or changed with the placement rules it applies to its own
 * commands (the user's options included), on the plug-in's terrain; one that may not stand where
 * it is refuses the whole hand-back, with the unit and the reason in the editor's message.
 * Plug-ins that never call these functions hand no units back. */
int tarnwick_plugin_set_unit(tarnwick_plugin* plugin, int index, const tarnwick_unit* unit);
int tarnwick_plugin_add_unit(tarnwick_plugin* plugin, const tarnwick_unit* unit);
int tarnwick_plugin_remove_unit(tarnwick_plugin* plugin, int index);

#ifdef __cplusplus
}
#endif

#endif
