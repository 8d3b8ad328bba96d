/* Tarnwick plug-in SDK: what a plug-in program needs to read and change the scenario open in the
 * editor. The editor starts the program with the argument "-TarnwickPlugIn"; the program calls
 * tarnwick_plugin_open(), reads and changes the scenario, and ends with tarnwick_plugin_close(),
 * saying whether the editor should take the changes. Plain C, so that any language can bind it.
 *
 * What the editor takes back: the map layers (tiles, movement, oil, regions), the rule data and
 * the descriptive fields. It never takes back the map size, the era or the units.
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
    uint8_t owner;  /* player 0..15 in the low 4 bits */
    uint16_t value; /* gold or oil amount / 2500, or the unit's A.I. setting */
} tarnwick_unit;

/* The layers of the map. */
enum tarnwick_layer {
    TARNWICK_TILES = 0,    /* tile numbers, 0..2527 */
    TARNWICK_MOVEMENT = 1, /* movement data */
    TARNWICK_OIL = 2,      /* oil map, 0..255 */
    TARNWICK_REGIONS = 3   /* region map (the editor rebuilds it when saving) */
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

/* The units, read only: the editor does not take units back. */
int tarnwick_plugin_unit_count(const tarnwick_plugin* plugin);
int tarnwick_plugin_unit(const tarnwick_plugin* plugin, int index, tarnwick_unit* unit);

#ifdef __cplusplus
}
#endif

#endif
