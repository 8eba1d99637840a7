// Screenshots of the root window by xwd, decoded by the xwd reader.
#include "e2e/screen_capture.h"

#include <algorithm>
#include <string>

#include "child_process.h"
#include "e2e/program_under_test.h"
#include "e2e/xwd_reader.h"

namespace glyphcave::e2e {

// On failure `pixels` keeps its former content, since it is assigned only after the dump has been
// decoded and its size matches the session's screen.
bool takeScreenshot(XSession& session, std::vector<uint32_t>& pixels) {
    std::string dump;
    if (!runTool(session, {"xwd", "-root", "-silent", "-display", displayName(session)}, dump)) {
        return false;
    }
    XwdImage image;
    std::string error;
    if (!decodeXwd(dump, image, error)) {
        session.failure = "screenshot unreadable: " + error;
        return false;
    }
    if (image.width != session.screenWidth || image.height != session.screenHeight) {
        session.failure =
            "screenshot is " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    // At the picture's own size there is no scaling to undo, so the pixels are taken over as they
    // are.
    if (image.width == SCREEN_WIDTH && image.height == SCREEN_HEIGHT) {
        pixels = std::move(image.pixels);
    } else {
        pixels = pictureOnScreen(image.pixels, image.width, image.height);
    }
    return true;
}

// Finds the largest centred box with the picture's proportions, samples it back to picture size,
// then removes the blending that scaling left. On a 1920 x 1080 screen an 800 x 600 picture fills
// a box 1440 wide and 1080 high, with left = 240 and top = 0.
std::vector<uint32_t> pictureOnScreen(const std::vector<uint32_t>& screen, int width, int height) {
    int boxWidth = width;
    int boxHeight = height;
    // Cross-multiplying compares the two proportions in whole numbers, without rounding.
    if (width * SCREEN_HEIGHT > height * SCREEN_WIDTH) {
        boxWidth = height * SCREEN_WIDTH / SCREEN_HEIGHT;
    } else {
        boxHeight = width * SCREEN_HEIGHT / SCREEN_WIDTH;
    }
    int left = (width - boxWidth) / 2;
    int top = (height - boxHeight) / 2;
    std::vector<uint32_t> picture(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // Adding 0.5 samples the middle of each picture pixel, away from its blended edges. In a
        // box 1440 wide, x = 1 reads 2.7, so column 2 of the box. The min keeps the index on the
        // screen.
        int sy =
            std::min(height - 1, top + static_cast<int>((y + 0.5) * boxHeight / SCREEN_HEIGHT));
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            int sx =
                std::min(width - 1, left + static_cast<int>((x + 0.5) * boxWidth / SCREEN_WIDTH));
            picture[static_cast<size_t>(y) * SCREEN_WIDTH + x] =
                screen[static_cast<size_t>(sy) * width + sx] & 0xFFFFFF;
        }
    }
    // Filtering mixes a cell's two colours with each other, and along its border with the
    // neighbouring cells'. Inside the border every sample lies between the cell's own two
    // colours: the two farthest apart split them into two groups, and the commonest value of
    // each group, the unmixed one, is the colour every sample of the cell is snapped to.
    auto distance = [](uint32_t a, uint32_t b) {
        // The squared distance is enough because it is only compared; its maximum, 3 * 255 * 255,
        // fits an int.
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int c = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            d += c * c;
        }
        return d;
    };
    // Sorting puts equal values side by side, so the longest run is the commonest value. On a tie
    // the smaller value wins, because a later run must be strictly longer. The caller's vector is
    // left sorted.
    auto commonest = [](std::vector<uint32_t>& values) {
        std::sort(values.begin(), values.end());
        uint32_t best = values.empty() ? 0 : values[0];
        size_t bestRun = 0;
        for (size_t i = 0; i < values.size();) {
            size_t j = i;
            while (j < values.size() && values[j] == values[i]) {
                ++j;
            }
            if (j - i > bestRun) {
                bestRun = j - i;
                best = values[i];
            }
            i = j;
        }
        return best;
    };
    constexpr int CELL_W = 8;
    constexpr int CELL_H = 16;
    // Only whole cells are snapped: 600 lines hold 37 rows of 16, and the last 8 lines stay as
    // sampled.
    for (int cellY = 0; cellY + CELL_H <= SCREEN_HEIGHT; cellY += CELL_H) {
        for (int cellX = 0; cellX < SCREEN_WIDTH; cellX += CELL_W) {
            // Returns a reference, so the last loop over the cell writes straight into the
            // picture.
            auto at = [&](int x, int y) -> uint32_t& {
                return picture[static_cast<size_t>(cellY + y) * SCREEN_WIDTH + cellX + x];
            };
            uint32_t first = at(1, 1);
            uint32_t second = first;
            // The starting sample may itself be a blend, so one pass is not enough. From a grey
            // sample in a black and white cell, the first pass finds the colour farther from it,
            // say white, and the second finds black, the farthest from white. In a plain cell both
            // stay equal.
            for (int pass = 0; pass < 2; ++pass) {
                uint32_t from = pass == 0 ? first : second;
                uint32_t found = from;
                for (int y = 1; y < CELL_H - 1; ++y) {
                    for (int x = 1; x < CELL_W - 1; ++x) {
                        if (distance(at(x, y), from) > distance(found, from)) {
                            found = at(x, y);
                        }
                    }
                }
                (pass == 0 ? second : first) = found;
            }
            // Ties go to the first group, which always has a member because `first` is itself one
            // of these samples. In a plain cell the second group is empty, and `second` then takes
            // the first colour.
            std::vector<uint32_t> nearFirst;
            std::vector<uint32_t> nearSecond;
            for (int y = 1; y < CELL_H - 1; ++y) {
                for (int x = 1; x < CELL_W - 1; ++x) {
                    uint32_t c = at(x, y);
                    (distance(c, first) <= distance(c, second) ? nearFirst : nearSecond)
                        .push_back(c);
                }
            }
            first = commonest(nearFirst);
            second = nearSecond.empty() ? first : commonest(nearSecond);
            // The border samples had no say in choosing the colours, but they are snapped as well,
            // each to the nearer of the two.
            for (int y = 0; y < CELL_H; ++y) {
                for (int x = 0; x < CELL_W; ++x) {
                    uint32_t& c = at(x, y);
                    c = distance(c, first) <= distance(c, second) ? first : second;
                }
            }
        }
    }
    return picture;
}

// A failed screenshot counts as not shown yet and is tried again. At least one is taken, even with
// a timeout of zero, and `pixels` keeps the last good one for the caller's message.
bool waitForScreen(XSession& session, const std::function<bool(const uint32_t*)>& shows,
                   std::vector<uint32_t>& pixels, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    while (true) {
        if (takeScreenshot(session, pixels) && shows(pixels.data())) {
            return true;
        }
        // Tested after the screenshot, so a program that has ended is reported at once instead of
        // at the deadline. This call also stores the programStatus used in the message.
        if (!programRunning(session)) {
            session.failure = "the program ended (status " + std::to_string(session.programStatus) +
                              ") before the screen " + "showed it\n" + programOutput(session);
            return false;
        }
        if (now() >= deadline) {
            session.failure =
                "the screen did not show it within " + std::to_string(timeoutSeconds) + " s";
            return false;
        }
        sleepSeconds(POLL_SECONDS);
    }
}

}  // namespace glyphcave::e2e
