// screen_capture.h -- the picture on the X screen, read back through xwd, and waits for it
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "e2e/x_server.h"

namespace glyphcave::e2e {

// The picture on the screen now: 800 x 600 pixels, 0x00RRGGBB, rows top first, as
// test::readCell reads. On a screen of another size, the picture as full screen shows it there
// (pictureOnScreen).
bool takeScreenshot(XSession& session, std::vector<uint32_t>& pixels);
// The 800 x 600 picture read back from a screen that shows it scaled to the largest centred 4:3
// rectangle: each pixel is the screen pixel under its centre, and each cell's samples are
// snapped to one of the cell's two colours, which filtering mixes along glyph edges. The glyphs
// come back whole; the colour of a lone pixel, never seen unmixed, may come back a little off.
std::vector<uint32_t> pictureOnScreen(const std::vector<uint32_t>& screen, int width, int height);
// Takes screenshots until `shows` is true of one (true) or the timeout passes or the program
// ends (false). `pixels` keeps the last screenshot, for the test's message.
bool waitForScreen(XSession& session, const std::function<bool(const uint32_t*)>& shows,
                   std::vector<uint32_t>& pixels, double timeoutSeconds = 30);

}  // namespace glyphcave::e2e
