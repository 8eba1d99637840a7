// Start-up, in the order the display and the menu need.
#include "shell/start_up.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/clock_random.h"
#include "shell/text_screen.h"
#include "shell/timing_trace.h"

namespace glyphcave {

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
    setPages(1, 0);
    openTextScreen();
}

}  // namespace glyphcave
