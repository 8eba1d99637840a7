// Every key, pointer and focus action is one xdotool run on the session's display.
#include "e2e/x_input.h"

#include <cstdio>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"

namespace glyphcave::e2e {

namespace {

// Puts the word xdotool in front of the caller's arguments and hands the list to runTool, which
// leaves the reason in session.failure when a run fails; what the tool prints is dropped. The key
// and pointer calls below all pass through here, while focusProgramWindow calls runTool itself
// where it needs the printed window id. The session needs its display number first, and the window
// search also needs the program's process id. Keys go to whatever holds the focus, so
// focusProgramWindow comes before typing.
bool xdotool(XSession& session, const std::vector<std::string>& arguments) {
    std::vector<std::string> full = {"xdotool"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    std::string output;
    return runTool(session, full, output);
}

// Cuts the line end that would make two equal window ids differ: "4194311\r\n" becomes "4194311".
// Text without a newline is taken whole, and empty text stays empty.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

bool focusProgramWindow(XSession& session, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    // The id is searched for once and kept, so giving the focus back after takeFocusAway skips the
    // search.
    if (session.windowId.empty()) {
        std::string output;
        if (!runTool(session,
                     {"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                      std::to_string(session.program)},
                     output, timeoutSeconds)) {
            session.failure =
                "no window of the program: " + session.failure + "\n" + programOutput(session);
            return false;
        }
        session.windowId = firstLine(output);
    }
    // Not windowfocus --sync: it cannot tell where the focus was when it was nowhere.
    if (!xdotool(session, {"windowfocus", session.windowId})) {
        return false;
    }
    std::string focused;
    // The deadline was set before the search, so time spent there counts here too, but the focus
    // is looked at once even when it has passed.
    while (runTool(session, {"xdotool", "getwindowfocus"}, focused) &&
           firstLine(focused) != session.windowId) {
        if (now() >= deadline) {
            session.failure = "the program's window never got the focus";
            return false;
        }
        sleepSeconds(POLL_SECONDS);
    }
    return true;
}

bool takeFocusAway(XSession& session) {
    // Window 0 is X's None. The stored windowId stays, ready for the next focusProgramWindow.
    return xdotool(session, {"windowfocus", "0"});
}

bool keyDown(XSession& session, const std::string& keys) {
    return xdotool(session, {"keydown", keys});
}

bool keyUp(XSession& session, const std::string& keys) {
    return xdotool(session, {"keyup", keys});
}

bool pressKey(XSession& session, const std::string& keys, double holdSeconds) {
    char hold[32];
    std::snprintf(hold, sizeof hold, "%.3f", holdSeconds);
    // Press, wait and release are chained in one run, so starting a second process does not
    // lengthen the hold; 0.06 is passed as "0.060".
    return xdotool(session, {"keydown", keys, "sleep", hold, "keyup", keys});
}

bool mouseAction(XSession& session, const std::vector<std::string>& arguments) {
    return xdotool(session, arguments);
}

bool typeText(XSession& session, const std::string& text, double gapSeconds) {
    for (char c : text) {
        std::string key;
        // xdotool wants keysym names for these characters, while letters and digits are their own
        // names. "\r\n" presses Return twice.
        switch (c) {
            case ' ':
                key = "space";
                break;
            case '\r':
            case '\n':
                key = "Return";
                break;
            case '\t':
                key = "Tab";
                break;
            case '.':
                key = "period";
                break;
            case '-':
                key = "minus";
                break;
            case '_':
                key = "underscore";
                break;
            case '/':
                key = "slash";
                break;
            default:
                key = std::string(1, c);
                break;
        }
        if (!pressKey(session, key)) {
            return false;
        }
        sleepSeconds(gapSeconds);
    }
    return true;
}

}  // namespace glyphcave::e2e
