/* Tarnwick Fair Start: every player starts like player 1. Players 2 to 8 get player 1's
 * starting gold, lumber and oil; the description says so when it is empty.
 */
#include <tarnwick_plugin.h>

#include <stdio.h>

int main(int argc, char** argv) {
    static const enum tarnwick_player_field fields[] = {TARNWICK_GOLD, TARNWICK_LUMBER,
                                                        TARNWICK_OIL_START};
    tarnwick_plugin* map;
    int player, f;
    if (!tarnwick_plugin_started_by_editor(argc, argv)) {
        fprintf(stderr,
                "Tarnwick Fair Start is a plug-in: start it from the editor's PlugIn's menu.\n");
        return 2;
    }
    map = tarnwick_plugin_open();
    if (map == NULL) {
        fprintf(stderr, "Tarnwick Fair Start: %s\n", tarnwick_plugin_error());
        return 1;
    }
    for (f = 0; f < 3; ++f)
        for (player = 1; player < 8; ++player)
            tarnwick_plugin_set_player(map, fields[f], player,
                                       tarnwick_plugin_get_player(map, fields[f], 0));
    if (tarnwick_plugin_description(map)[0] == '\0')
        tarnwick_plugin_set_description(map, "Every player starts alike.");
    tarnwick_plugin_close(map, 1);
    return 0;
}
