/* Tarnwick Mirror: makes a map fair for two players facing each other across a vertical line.
 * The left half of the map is copied onto the right half, mirrored: tiles (transitions and wall
 * pieces turned to face the other way), movement and oil. Start locations, gold mines and oil
 * patches of the left half are mirrored too (those standing in the right half go); the image of
 * a start location goes to the next player without one, in order. Other units are left alone.
 */
#include <tarnwick_plugin.h>

#include <stdio.h>

/* The mirror image of a tile. Transition tiles (0x100..0x7FF) number their groups by the corners
 * that show the second terrain (1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right, group
 * = corners - 1); wall pieces (0x800..0x9FF) by the sides they join (1 down, 2 right, 4 up,
 * 8 left). Mirroring swaps left and right; the first picture of the new group is taken, since
 * every group has one. Plain terrain looks the same either way. */
static uint16_t MirrorTile(uint16_t tile) {
    const unsigned kind = tile >> 8, group = (tile >> 4) & 15;
    unsigned mask = group + 1, mirrored;
    if (kind == 0 || kind > 9)
        return tile;
    if (kind <= 7)
        mirrored = ((mask & 1) << 1) | ((mask & 2) >> 1) | ((mask & 4) << 1) | ((mask & 8) >> 1);
    else
        mirrored = (mask & 5) | ((mask & 2) << 2) | ((mask & 8) >> 2);
    if (mirrored == mask)
        return tile;
    return (uint16_t)((kind << 8) | ((mirrored - 1) << 4));
}

/* The units that make a start fair, with their width in cells. */
enum { kGoldMine = 92, kOilPatch = 93, kHumanStart = 94, kOrcStart = 95 };

static int MirroredWidth(int type) {
    switch (type) {
    case kGoldMine:
        return 3;
    case kOilPatch:
        return 2;
    case kHumanStart:
    case kOrcStart:
        return 1;
    default:
        return 0; /* not mirrored */
    }
}

static int IsStart(int type) {
    return type == kHumanStart || type == kOrcStart;
}

/* Removes the mirrored kinds from the right half, then adds the image of each one on the left.
 * Returns 0 when the SDK refused a change (its reason is printed). */
static int MirrorUnits(tarnwick_plugin* map, int width) {
    int i, count, player, hasStart[16] = {0};
    tarnwick_unit unit;
    for (i = tarnwick_plugin_unit_count(map) - 1; i >= 0; --i)
        if (tarnwick_plugin_unit(map, i, &unit) && MirroredWidth(unit.type) > 0 &&
            unit.x >= width / 2 && !tarnwick_plugin_remove_unit(map, i))
            return 0;
    count = tarnwick_plugin_unit_count(map);
    for (i = 0; i < count; ++i)
        if (tarnwick_plugin_unit(map, i, &unit) && IsStart(unit.type))
            hasStart[unit.owner & 15] = 1;
    for (i = 0; i < count; ++i) {
        const int size = tarnwick_plugin_unit(map, i, &unit) ? MirroredWidth(unit.type) : 0;
        if (size == 0 || unit.x + size > width / 2)
            continue;
        unit.x = (uint16_t)(width - unit.x - size);
        if (IsStart(unit.type)) {
            for (player = 0; player < 8 && hasStart[player]; ++player)
                ;
            if (player == 8)
                continue; /* every player has a start location */
            hasStart[player] = 1;
            unit.owner = (uint8_t)((unit.owner & ~15) | player);
        }
        if (tarnwick_plugin_add_unit(map, &unit) < 0)
            return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    tarnwick_plugin* map;
    int x, y, width, height;
    if (!tarnwick_plugin_started_by_editor(argc, argv)) {
        fprintf(stderr,
                "Tarnwick Mirror is a plug-in: start it from the editor's PlugIn's menu.\n");
        return 2;
    }
    map = tarnwick_plugin_open();
    if (map == NULL) {
        fprintf(stderr, "Tarnwick Mirror: %s\n", tarnwick_plugin_error());
        return 1;
    }
    width = tarnwick_plugin_width(map);
    height = tarnwick_plugin_height(map);
    for (y = 0; y < height; ++y) {
        for (x = 0; x < width / 2; ++x) {
            const int to = width - 1 - x;
            tarnwick_plugin_set(map, TARNWICK_TILES, to, y,
                                MirrorTile(tarnwick_plugin_get(map, TARNWICK_TILES, x, y)));
            tarnwick_plugin_set(map, TARNWICK_MOVEMENT, to, y,
                                tarnwick_plugin_get(map, TARNWICK_MOVEMENT, x, y));
            tarnwick_plugin_set(map, TARNWICK_OIL, to, y,
                                tarnwick_plugin_get(map, TARNWICK_OIL, x, y));
        }
    }
    if (!MirrorUnits(map, width)) {
        fprintf(stderr, "Tarnwick Mirror: %s\n", tarnwick_plugin_error());
        tarnwick_plugin_close(map, 0);
        return 1;
    }
    if (!tarnwick_plugin_close(map, 1)) {
        fprintf(stderr, "Tarnwick Mirror: the editor did not take the mirrored map.\n");
        return 1;
    }
    return 0;
}
