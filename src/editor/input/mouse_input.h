// mouse_input.h -- what the mouse does on the level: paint, strokes, selections, the wheel
#pragma once

#include "platform/platform.h"

namespace glyphcave {

// One mouse event, as the pass handles it; only while editing, other modes ignore it. The left
// button does what the mouse tool says: paint a stroke, one undo step, with no gaps however
// fast it is dragged; drag a line, a rectangle's outline or a filled rectangle, shown as it is
// dragged and painted as one undo step when the button lets go (walls join); or mark a
// selection, which it also does with Shift whatever the tool. The right button takes the brush from
// the cell under it. The wheel turns the level, away from the player to the one before.
void handleMouse(const MouseEvent& event);

}  // namespace glyphcave
