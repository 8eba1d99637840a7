// editor_mouse.h -- what the mouse does on the level: paint, strokes, selections, the wheel
#pragma once

#include "platform/platform.h"

namespace glyphcave {

// One mouse event, as the pass handles it; only while editing, other modes ignore it. The left
// button paints a stroke, one undo step, with no gaps however fast it is dragged; with Shift
// it marks a selection instead. The right button takes the brush from the cell under it. The
// wheel turns the level, away from the player to the one before.
void handleMouse(const MouseEvent& event);

}  // namespace glyphcave
