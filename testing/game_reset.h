// game_reset.h -- the game back to its start, for the tests and the fuzz targets alike
#pragma once

#include "platform/headless/headless.h"
#include "shell/driven_play.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave::test {

// Every program-wide record of the shell (text screen, driven play, keyboard, title art, glyph
// tables) and
// of the headless platform as a fresh start leaves it.
inline void resetShell() {
    headless::resetHeadless();
    resetDrivenPlayForTest();
    resetPlayInputForTest();
    resetTextScreenForTest();
    resetKeyboardForTest();
    resetTitleArtForTest();
}

}  // namespace glyphcave::test
