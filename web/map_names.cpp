// The game's rule for a map's name, exported to the page's scripts (player_files.js) so that
// the page takes the names LOAD MAP takes and no others. Built into the browser's programs only.
#include "levels/map_folder.h"

// 1 for a NAME of maps/NAME.map that LOAD MAP takes (letters, digits, '-' and '_', at most
// MAP_NAME_LIMIT of them), else 0. Called from the page's scripts, never inside the program.
extern "C" __attribute__((used)) int glyphcaveIsMapName(const char* name) {
    return name && glyphcave::isPortableMapName(name) ? 1 : 0;
}
