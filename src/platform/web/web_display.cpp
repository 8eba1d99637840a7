// The browser backend's display: the game's picture on a 2D canvas, painted in the browser's
// animation frame when it changed, and the page's full screen.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/ring_picture.h"
#include "platform/web/web_shared.h"

namespace glyphcave {
namespace {

// The picture the game last handed over and its canvas copy. Kept for the run.
struct Display {
    const uint32_t* pixels = nullptr;
    int topLine = 0;
    bool changed = false;
    bool frameAsked = false;
    bool open = false;
    bool painted = false;                // the canvas shows `rgba`
    uint32_t lastShown[SURFACE_PIXELS];  // the picture `rgba` was made from, in screen order
    uint32_t rgba[SURFACE_PIXELS];       // canvas byte order: R, G, B, A
};

Display display;

// clang-format off
EM_JS(bool, openCanvas, (int width, int height), {
    const canvas = document.getElementById('canvas');
    if (!canvas) {
        err('glyphcave: the page has no canvas to play on');
        return false;
    }
    canvas.width = width;
    canvas.height = height;
    Module.glyphcave.context = canvas.getContext('2d', {alpha: false});
    return !!Module.glyphcave.context;
});

EM_JS(void, paintCanvas, (const uint32_t* rgba, int width, int height, int firstRow, int rows), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.glyphcave.context.putImageData(new ImageData(bytes, width, height), 0, 0, 0, firstRow,
                                          width, rows);
});

// The page's own switch (page.js), which its button uses too.
EM_JS(void, switchFullScreen, (), {
    Module.glyphcave.toggleFullScreen();
});
// clang-format on

// The ring's rows in screen order, as showPicture describes, converted to the canvas's bytes.
// Gives the first and last screen rows that changed (first > last: none), so that only they
// are converted and painted: an enemy step or a whip frame changes a few rows of 600.
void copyToCanvas(int& firstChanged, int& lastChanged) {
    firstChanged = SURFACE_HEIGHT;
    lastChanged = -1;
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        const uint32_t* from = pictureRow(display.pixels, display.topLine, y);
        int left = 0;
        int right = 0;
        bool changed = takeRowChange(from, display.lastShown + y * SURFACE_WIDTH, left, right);
        if (!display.painted) {
            left = 0;  // the canvas holds nothing of the picture yet: every row, whole
            right = SURFACE_WIDTH - 1;
        } else if (!changed) {
            continue;
        }
        uint32_t* to = display.rgba + y * SURFACE_WIDTH;
        for (int x = left; x <= right; ++x) {
            uint32_t p = from[x];
            to[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
        firstChanged = std::min(firstChanged, y);
        lastChanged = y;
    }
    display.painted = true;
}

EM_BOOL paintFrame(double, void*) {
    display.frameAsked = false;
    if (display.changed && display.pixels) {
        display.changed = false;
        int first = 0;
        int last = 0;
        copyToCanvas(first, last);
        if (first <= last) {
            paintCanvas(display.rgba, SURFACE_WIDTH, SURFACE_HEIGHT, first, last - first + 1);
        }
    }
    return EM_FALSE;
}

}  // namespace

void openDisplay(bool) {
    // Full screen needs a user's gesture, which start-up is not: the page starts in its window.
    if (!display.open) {
        display.open = openCanvas(SURFACE_WIDTH, SURFACE_HEIGHT);
    }
}

bool displayOpen() {
    return display.open;
}

void showPicture(const uint32_t* pixels, int topLine) {
    if (!display.open || !pixels) {
        return;
    }
    display.pixels = pixels;
    display.topLine = ringTopLine(topLine);
    display.changed = true;
    if (!display.frameAsked) {
        display.frameAsked = true;
        emscripten_request_animation_frame(paintFrame, nullptr);
    }
}

namespace web {

void toggleFullScreen() {
    switchFullScreen();
}

void cellUnderPointer(double x, double y, int& row, int& col) {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    if (!(width > 0) || !(height > 0)) {
        row = 1;
        col = 1;
        return;
    }
    double px = std::floor(x * SURFACE_WIDTH / width);
    double py = std::floor(y * SURFACE_HEIGHT / height);
    col = std::clamp(static_cast<int>(std::clamp(px, 0.0, 799.0)) / CELL_WIDTH + 1, 1,
                     SCREEN_COLUMNS);
    row =
        std::clamp(static_cast<int>(std::clamp(py, 0.0, 599.0)) / CELL_HEIGHT + 1, 1, SCREEN_ROWS);
}

}  // namespace web
}  // namespace glyphcave
