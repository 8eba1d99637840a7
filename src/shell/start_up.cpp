// Start-up, in the order the display and the menu need.
#include "shell/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "levels/map_folder.h"
#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/file_access.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "shell/timing_trace.h"

namespace glyphcave {

void tellMissingGameFiles() {
    std::error_code ignored;
    const std::string folder = std::filesystem::current_path(ignored).string();
    for (const char* path : {TITLE_PICTURE_PATH, DEFAULT_MAP_PATH}) {
        if (!isRegularFile(path)) {
            std::fprintf(stderr,
                         "glyphcave: %s is missing: looked for in %s; the game runs in the folder "
                         "that holds data/ (start it from there, or through its launcher)\n",
                         path, folder.c_str());
        }
    }
}

void prepareProgram() {
    // The game clock starts near zero every run, so it would give every run the same enemies.
    seedRandom(seedSeconds());
    openTimingTrace();
    openDisplay(false);
    openDisplay(true);
    if (!displayOpen()) {
        // A game nobody can see could only be killed: better to say so and stop.
        std::fputs("glyphcave: cannot open a window or the screen to play on\n", stderr);
        std::exit(1);
    }
    tellMissingGameFiles();
    setPages(1, 0);
    openTextScreen();
}

}  // namespace glyphcave
