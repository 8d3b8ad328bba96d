/* A plug-in that tells what the SDK does: it writes "era N refused R" into the description (R is
 * 1 when 70000 gold was refused with a reason) and exits with 0 when tarnwick_plugin_close said
 * what was expected: taken, or with TARNWICK_PROBE_DISCARD not taken. With
 * TARNWICK_PROBE_TERRAIN it writes only tiles, through tarnwick_plugin_set_terrain: the tile
 * numbers of that variable (hexadecimal, one per cell of row 0 from the left). */
#include "tarnwick_plugin.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (!tarnwick_plugin_started_by_editor(argc, argv))
        return 2;
    tarnwick_plugin* plugin = tarnwick_plugin_open();
    if (plugin == NULL)
        return 1;
    const char* terrain = getenv("TARNWICK_PROBE_TERRAIN");
    if (terrain != NULL) {
        char* next = (char*)terrain;
        int x = 0;
        for (;;) {
            char* end = next;
            const unsigned long tile = strtoul(next, &end, 16);
            if (end == next || !tarnwick_plugin_set_terrain(plugin, x++, 0, (uint16_t)tile))
                break;
            next = end;
        }
        return tarnwick_plugin_close(plugin, 1) ? 0 : 4;
    }
    const int refused = tarnwick_plugin_set_player(plugin, TARNWICK_GOLD, 0, 70000) == 0 &&
                        tarnwick_plugin_error()[0] != '\0' &&
                        tarnwick_plugin_get_player(plugin, TARNWICK_GOLD, 0) != 70000 % 65536;
    char text[32];
    snprintf(text, sizeof text, "era %d refused %d", tarnwick_plugin_era(plugin), refused);
    tarnwick_plugin_set_description(plugin, text);
    const int discard = getenv("TARNWICK_PROBE_DISCARD") != NULL;
    const int taken = tarnwick_plugin_close(plugin, !discard);
    return taken == !discard ? 0 : 4;
}
