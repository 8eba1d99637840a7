// x_server.h -- an Xvfb server of the test's own, its display, and the X tools run on it
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace glyphcave::e2e {

inline constexpr int SCREEN_WIDTH = 800;
inline constexpr int SCREEN_HEIGHT = 600;
inline constexpr int REPEAT_DELAY_MS = 2000;
inline constexpr int REPEAT_INTERVAL_MS = 50;
inline constexpr double TOOL_TIMEOUT_SECONDS = 30;
// How long a wait on what the X server shows (the focus, the screen) sleeps between looks.
inline constexpr double POLL_SECONDS = 0.03;

// One X server and the program under test on it. Filled by the operations below; a session
// is used by one test and ended by stopSession.
struct XSession {
    int screenWidth = SCREEN_WIDTH;  // the X screen's size, set before startXvfb
    int screenHeight = SCREEN_HEIGHT;
    pid_t xvfb = -1;
    int display = -1;
    pid_t program = -1;
    int programStatus = -1;  // set once the program has ended
    std::string windowId;    // the program's window, once found
    std::string folder;      // a private temporary folder for logs and screenshots
    std::string failure;     // what went wrong last, for the test's message
};

// Starts Xvfb on a display it finds free, its key repeat at REPEAT_DELAY_MS and
// REPEAT_INTERVAL_MS. False (with `failure` set) when Xvfb is missing or does not come up within
// the timeout: a machine without it fails the test, never skips it.
bool startXvfb(XSession& session, double timeoutSeconds = 30);

// The session's display as X names it (":3").
std::string displayName(const XSession& session);

// Runs an X tool on the session's display and collects what it prints. False (with `failure`
// set) when it cannot start, fails, or runs past the timeout (it is then killed).
bool runTool(XSession& session, const std::vector<std::string>& arguments, std::string& output,
             double timeoutSeconds = TOOL_TIMEOUT_SECONDS);

// Kills the program and Xvfb if they still run and removes the session's folder. Safe to call
// more than once.
void stopSession(XSession& session);

}  // namespace glyphcave::e2e
