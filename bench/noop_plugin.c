/* A plug-in that hands the scenario back unchanged, for timing a whole run. Started without
 * "-TarnwickPlugIn" it ends at once, which times the start of a program alone. */
#include <tarnwick_plugin.h>

int main(int argc, char** argv) {
    tarnwick_plugin* map;
    if (!tarnwick_plugin_started_by_editor(argc, argv))
        return 0;
    map = tarnwick_plugin_open();
    if (map == 0)
        return 1;
    tarnwick_plugin_close(map, 1);
    return 0;
}
