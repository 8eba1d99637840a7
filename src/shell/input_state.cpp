// The input point's record and what it means for showing play.
#include "shell/input_state.h"

#include "shell/driven_play.h"

namespace glyphcave {

PlayInput playInput;

bool playPresented() {
    return !drivenPlay.on && (playInput.mode != InputMode::REPLAYING || playInput.drawn);
}

bool playDrawn() {
    return drivenPlay.on || playInput.mode != InputMode::REPLAYING || playInput.drawn;
}

}  // namespace glyphcave
