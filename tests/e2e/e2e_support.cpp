// Child processes for Xvfb, the program under test and the X tools, each tied to the test process
// so that nothing outlives it, and screenshots read back through xwd.
#include "e2e/e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/xwd_reader.h"

// Runs a program on a private Xvfb display, sends it input through xdotool and reads its screen
// through xwd. The XSession carries the state: startXvfb fills in the folder and display that the
// other steps rely on, startProgram adds the process, and focusProgramWindow finds the window and
// gives it the focus. The X tools go through runTool, which gathers their output from a pipe and
// leaves the reason for a failure in session.failure. waitForScreen repeats screenshots until a
// test's condition holds, with pictureOnScreen undoing the scaling when the screen has another
// size than the picture. stopSession ends both processes and removes the folder.
extern char** environ;

namespace glyphcave::e2e {

namespace {

constexpr double TOOL_TIMEOUT_SECONDS = 30;
// The pause between two looks at the focus or at the screen.
constexpr double POLL_SECONDS = 0.03;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Display 7 becomes ":7", the form that DISPLAY and the -display option take.
std::string displayName(const XSession& session) {
    return std::string(":").append(std::to_string(session.display));
}

// How a child is started: its arguments, environment changes, folder and where its output goes.
struct ChildPlan {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;  // empty value: unset
    std::string workingDirectory;
    int outputFd = -1;  // -1: /dev/null
    int keepFd = -1;    // one more descriptor the child keeps open
};

// Starts the child; -1 with `error` set when it could not be started (exec failed included).
pid_t startChild(const ChildPlan& plan, std::string& error) {
    std::vector<char*> argv;
    for (const std::string& argument : plan.arguments) {
        // The pointers lead into the strings of the plan, which therefore has to stay unchanged
        // until exec; execvp wants char* but does not write through it.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int report[2];
    // Close-on-exec is what signals success: a working exec closes the child's write end without a
    // byte having been sent.
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = "pipe: " + std::string(std::strerror(errno));
        return -1;
    }
    pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) {
        error = "fork: " + std::string(std::strerror(errno));
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) {
        // Dies with the test process, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended between fork and prctl, the death signal would never arrive, so the
        // child compares parent pids and leaves by itself.
        if (getppid() != parent) {
            _exit(127);
        }
        setpgid(0, 0);
        int output = plan.outputFd >= 0 ? plan.outputFd : open("/dev/null", O_WRONLY);
        int input = open("/dev/null", O_RDONLY);
        // The copies made by dup2 do not inherit close-on-exec, so 0, 1 and 2 survive the exec
        // even where the originals close.
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        // Changed in the child after the fork, so the environment of the test process stays as it
        // was.
        for (const auto& [name, value] : plan.environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // Comes before exec, so a relative program path with a slash in it is resolved from the
        // working directory, not from the folder of the test process.
        if (!plan.workingDirectory.empty() && chdir(plan.workingDirectory.c_str()) != 0) {
            int failure = errno;
            ssize_t ignored = write(report[1], &failure, sizeof failure);
            (void)ignored;
            _exit(127);
        }
        execvp(argv[0], argv.data());
        int failure = errno;
        ssize_t ignored = write(report[1], &failure, sizeof failure);
        (void)ignored;
        // _exit rather than exit: the fork copied the test process's exit handlers and unwritten
        // stdio buffers, which must not run or be flushed a second time here.
        _exit(127);
    }
    // As long as the parent held a write end too, the read below would wait forever after a
    // successful exec.
    close(report[1]);
    int failure = 0;
    ssize_t got;
    // Blocks until exec has happened or failed: 0 bytes mean the pipe closed on exec, more mean
    // the child sent its errno.
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        // The child is on its way to _exit; waiting for it here keeps it from staying behind as a
        // zombie.
        waitpid(child, nullptr, 0);
        error = "cannot start " + plan.arguments[0] + ": " + std::strerror(failure);
        return -1;
    }
    return child;
}

// Waits up to `timeoutSeconds` for the child to end; its raw wait status, or -1 if it still runs.
int waitChild(pid_t child, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    while (true) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return status;
        }
        // waitpid has no such child to report on, for example because it was reaped earlier, so
        // waiting longer would bring nothing.
        if (done < 0 && errno != EINTR) {
            return 0;
        }
        // Tested after waitpid, so a timeout of 0 makes one check without sleeping; programRunning
        // relies on that.
        if (now() >= deadline) {
            return -1;
        }
        sleepSeconds(0.005);
    }
}

void killChild(pid_t& child) {
    if (child > 0) {
        kill(child, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait has an end, and it frees the pid
        // before the caller's copy is cleared.
        waitpid(child, nullptr, 0);
        child = -1;
    }
}

// Runs an X tool on the session's display and collects what it prints. False when it cannot
// start, fails, or runs past the timeout (it is then killed).
bool runTool(XSession& session, const std::vector<std::string>& arguments, std::string& output,
             double timeoutSeconds = TOOL_TIMEOUT_SECONDS) {
    output.clear();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        session.failure = "pipe failed";
        return false;
    }
    ChildPlan plan;
    plan.arguments = arguments;
    plan.environment = {{"DISPLAY", displayName(session)}};
    // startChild puts both standard output and standard error here, so the message of a failing
    // tool ends up in `output` and can be quoted below.
    plan.outputFd = pipeFds[1];
    std::string error;
    pid_t child = startChild(plan, error);
    // With the parent's write end closed, the read below reaches end of file once the tool has
    // closed its own.
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        session.failure = error;
        return false;
    }
    double deadline = now() + timeoutSeconds;
    bool timedOut = false;
    char buffer[65536];
    while (true) {
        double left = deadline - now();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd watch = {pipeFds[0], POLLIN, 0};
        // Rounded up to the next millisecond: with 0.0004 s left the product is cut to 0, and poll
        // would return at once and spin; adding 1 makes it wait 1 ms.
        int ready = poll(&watch, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A poll that ran out goes back to the top, where the deadline decides.
        if (ready <= 0) {
            continue;
        }
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file: the tool has closed its output, though it may not have exited yet.
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    if (timedOut) {
        killChild(child);
        session.failure = arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") +
                          " did not finish within " + std::to_string(timeoutSeconds) + " s";
        return false;
    }
    // The exit gets a time limit of its own, since a tool can close its output and still hang. The
    // whole call may thus last up to about twice the timeout.
    int status = waitChild(child, timeoutSeconds);
    if (status < 0) {
        killChild(child);
        session.failure = arguments[0] + " hung after closing its output";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Cut to 400 bytes, because the output may be a whole screen dump.
        std::string text = output.size() > 400 ? output.substr(0, 400) : output;
        session.failure =
            arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") + " failed: " + text;
        return false;
    }
    return true;
}

bool xdotool(XSession& session, const std::vector<std::string>& arguments) {
    std::vector<std::string> full = {"xdotool"};
    full.insert(full.end(), arguments.begin(), arguments.end());
    std::string output;
    return runTool(session, full, output);
}

// Strips what would spoil a comparison of window ids: "4194311 \r\nmore" gives "4194311". Text
// without a newline is taken whole, and empty text stays empty.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

bool startXvfb(XSession& session, double timeoutSeconds) {
    char folder[] = "/tmp/glyphcave-e2e-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why `folder` is a writable array and
    // not a pointer to a literal.
    if (!mkdtemp(folder)) {
        session.failure = "cannot make a temporary folder";
        return false;
    }
    session.folder = folder;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        session.failure = "pipe failed";
        return false;
    }
    // A copy without close-on-exec, for Xvfb to write its display number to once it listens.
    int numberFd = dup(ready[1]);
    // Leaves numberFd as the one write end, which the child inherits under the same number that
    // its arguments name.
    close(ready[1]);
    int log = open((session.folder + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                   0644);
    ChildPlan plan;
    std::string size =
        std::to_string(session.screenWidth) + "x" + std::to_string(session.screenHeight) + "x24";
    // With -displayfd the server picks a free display number itself and reports it, so sessions
    // running side by side do not compete for one.
    plan.arguments = {"Xvfb",
                      "-displayfd",
                      std::to_string(numberFd),
                      "-screen",
                      "0",
                      size,
                      "-nolisten",
                      "tcp",
                      "-noreset",
                      "-ardelay",
                      std::to_string(REPEAT_DELAY_MS),
                      "-arinterval",
                      std::to_string(REPEAT_INTERVAL_MS)};
    plan.outputFd = log;
    std::string error;
    session.xvfb = startChild(plan, error);
    // Xvfb now holds the last write end, so if it dies early the read below sees end of file
    // instead of waiting out the timeout.
    close(numberFd);
    if (log >= 0) {
        close(log);
    }
    if (session.xvfb < 0) {
        close(ready[0]);
        session.failure = error + " (scripts/install-deps installs Xvfb)";
        return false;
    }
    std::string number;
    double deadline = now() + timeoutSeconds;
    // The number may arrive in pieces, and the newline marks it complete: "1" followed by "2\n" is
    // display 12, not 1.
    while (number.find('\n') == std::string::npos) {
        double left = deadline - now();
        if (left <= 0) {
            break;
        }
        pollfd watch = {ready[0], POLLIN, 0};
        int polled = poll(&watch, 1, static_cast<int>(left * 1000) + 1);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            break;
        }
        char buffer[32];
        ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        number.append(buffer, static_cast<size_t>(got));
    }
    close(ready[0]);
    // Timeout, poll or read error and early death of the server all end here without a newline;
    // the server's log is quoted for the reason.
    if (number.find('\n') == std::string::npos) {
        std::ifstream logFile(session.folder + "/xvfb.log");
        std::stringstream text;
        text << logFile.rdbuf();
        session.failure = "Xvfb did not come up: " + text.str();
        killChild(session.xvfb);
        return false;
    }
    // atoi stops at the newline, so "99\n" gives 99.
    session.display = std::atoi(number.c_str());
    return true;
}

bool startProgram(XSession& session, const std::string& path,
                  const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    int log = open((session.folder + "/program.log").c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ChildPlan plan;
    plan.arguments = {path};
    plan.arguments.insert(plan.arguments.end(), arguments.begin(), arguments.end());
    // LeakSanitizer cannot tell what X, D-Bus and the sound libraries keep until exit from a
    // leak; the unit tests look for the game's own leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Options from the caller's environment are kept and this one is added at the end: "a=1"
    // becomes "a=1:detect_leaks=0", and an unset variable gives ":detect_leaks=0".
    std::string asanOptions = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    // The empty WAYLAND_DISPLAY makes startChild unset it. Together with the x11 driver this keeps
    // SDL on the session's display and off the desktop the tests are run from.
    plan.environment = {{"DISPLAY", displayName(session)},
                        {"SDL_VIDEODRIVER", "x11"},
                        {"WAYLAND_DISPLAY", ""},
                        {"ASAN_OPTIONS", asanOptions}};
    plan.workingDirectory = workingDirectory;
    plan.outputFd = log;
    std::string error;
    session.program = startChild(plan, error);
    if (log >= 0) {
        close(log);
    }
    // Stays -1 until programRunning reaps the program and stores how it ended.
    session.programStatus = -1;
    if (session.program < 0) {
        session.failure = error;
        return false;
    }
    return true;
}

bool focusProgramWindow(XSession& session, double timeoutSeconds) {
    // Set before the search, so the time spent finding the window counts towards the wait for the
    // focus.
    double deadline = now() + timeoutSeconds;
    // The id is looked up once and kept in the session. The search itself waits for a visible
    // window, and runTool's timeout bounds it.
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
    // The focus request can return before the focus has moved, so the server is asked again until
    // it names the program's window.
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

// Window 0 is X's None: while the focus is there, the server discards key events, so a release
// sent now reaches no window.
bool takeFocusAway(XSession& session) {
    return xdotool(session, {"windowfocus", "0"});
}

// The key stays down in the X server after xdotool has exited, until keyUp releases it.
bool keyDown(XSession& session, const std::string& keys) {
    return xdotool(session, {"keydown", keys});
}

bool keyUp(XSession& session, const std::string& keys) {
    return xdotool(session, {"keyup", keys});
}

// One xdotool run does the press, the pause and the release, so starting a second process does not
// lengthen the hold. A hold of 0.05 s is passed as "0.050".
bool pressKey(XSession& session, const std::string& keys, double holdSeconds) {
    char hold[32];
    std::snprintf(hold, sizeof hold, "%.3f", holdSeconds);
    return xdotool(session, {"keydown", keys, "sleep", hold, "keyup", keys});
}

bool mouseAction(XSession& session, const std::vector<std::string>& arguments) {
    return xdotool(session, arguments);
}

// Presses one key per character and stops at the first that fails. xdotool wants key names, so
// blanks, line ends and the punctuation listed here are translated.
bool typeText(XSession& session, const std::string& text, double gapSeconds) {
    for (char c : text) {
        std::string key;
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
                // Letters and digits are their own key names.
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
    // The dump shows the whole root window, so its size has to match the screen that Xvfb was
    // started with.
    if (image.width != session.screenWidth || image.height != session.screenHeight) {
        session.failure =
            "screenshot is " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    // At the picture's own size the pixels are passed on unchanged; otherwise the picture is first
    // cut out and scaled back.
    if (image.width == SCREEN_WIDTH && image.height == SCREEN_HEIGHT) {
        pixels = std::move(image.pixels);
    } else {
        pixels = pictureOnScreen(image.pixels, image.width, image.height);
    }
    return true;
}

std::vector<uint32_t> pictureOnScreen(const std::vector<uint32_t>& screen, int width, int height) {
    int boxWidth = width;
    int boxHeight = height;
    // Finds the largest centred box with the picture's proportions, by cross-multiplying so that
    // no fraction is lost. For a 640 x 400 picture on a 1000 x 500 screen, 400000 > 320000, so the
    // box is 500 * 640 / 400 = 800 wide and starts at left = 100.
    if (width * SCREEN_HEIGHT > height * SCREEN_WIDTH) {
        boxWidth = height * SCREEN_WIDTH / SCREEN_HEIGHT;
    } else {
        boxHeight = width * SCREEN_HEIGHT / SCREEN_WIDTH;
    }
    int left = (width - boxWidth) / 2;
    int top = (height - boxHeight) / 2;
    std::vector<uint32_t> picture(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // The 0.5 samples at the middle of a picture row: in a box twice as high, row 0 reads box
        // row 1 and row 1 reads box row 3. min keeps the result on the screen.
        int sy =
            std::min(height - 1, top + static_cast<int>((y + 0.5) * boxHeight / SCREEN_HEIGHT));
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            int sx =
                std::min(width - 1, left + static_cast<int>((x + 0.5) * boxWidth / SCREEN_WIDTH));
            // Drops the top byte, so that colours compare by red, green and blue alone.
            picture[static_cast<size_t>(y) * SCREEN_WIDTH + x] =
                screen[static_cast<size_t>(sy) * width + sx] & 0xFFFFFF;
        }
    }
    // Filtering mixes a cell's two colours with each other, and along its border with the
    // neighbouring cells'. Inside the border every sample lies between the cell's own two
    // colours: the two farthest apart split them into two groups, and the commonest value of
    // each group, the unmixed one, is the colour every sample of the cell is snapped to.
    auto distance = [](uint32_t a, uint32_t b) {
        // Squared distance over the three channels; black to white is 3 * 255 * 255 = 195075, well
        // within an int.
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int c = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            d += c * c;
        }
        return d;
    };
    auto commonest = [](std::vector<uint32_t>& values) {
        // Sorting puts equal values next to each other, so the longest run is the commonest value.
        // On a tie the smaller value wins, as a later run must be strictly longer.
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
    // A strip at the bottom lower than a cell is left as sampled: with a height of 200, the twelve
    // rows of cells end at 192 and the last 8 lines are not snapped.
    for (int cellY = 0; cellY + CELL_H <= SCREEN_HEIGHT; cellY += CELL_H) {
        for (int cellX = 0; cellX < SCREEN_WIDTH; cellX += CELL_W) {
            auto at = [&](int x, int y) -> uint32_t& {
                return picture[static_cast<size_t>(cellY + y) * SCREEN_WIDTH + cellX + x];
            };
            uint32_t first = at(1, 1);
            uint32_t second = first;
            // Pass 0 finds the colour farthest from an arbitrary inner pixel, pass 1 the one
            // farthest from that. Starting from grey 0x80 in a cell that runs from 0x00 to 0xFF,
            // `second` becomes 0x00 and then `first` becomes 0xFF.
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
            std::vector<uint32_t> nearFirst;
            std::vector<uint32_t> nearSecond;
            for (int y = 1; y < CELL_H - 1; ++y) {
                for (int x = 1; x < CELL_W - 1; ++x) {
                    uint32_t c = at(x, y);
                    (distance(c, first) <= distance(c, second) ? nearFirst : nearSecond)
                        .push_back(c);
                }
            }
            // nearFirst is not empty here, since `first` is itself an inner pixel of the cell at
            // distance 0.
            first = commonest(nearFirst);
            // In a cell of a single colour both extremes are equal and ties go to nearFirst, so
            // nearSecond stays empty and the one colour serves for both.
            second = nearSecond.empty() ? first : commonest(nearSecond);
            // This time the border is included: its pixels were kept out of the choice of colours
            // because of their neighbours, but they are snapped as well. `at` returns a reference,
            // so the picture changes in place.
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

bool waitForScreen(XSession& session, const std::function<bool(const uint32_t*)>& shows,
                   std::vector<uint32_t>& pixels, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    while (true) {
        // A screenshot that fails counts as not showing it yet and is tried again until the
        // deadline. On success `pixels` holds the very screen that met the condition.
        if (takeScreenshot(session, pixels) && shows(pixels.data())) {
            return true;
        }
        // Asked after the screenshot, so a screen that already shows it is accepted even if the
        // program has just ended.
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

// Has a side effect: the first call after the program has ended reaps it, stores its status and
// sets the pid to -1. Later calls return false and leave the status alone.
bool programRunning(XSession& session) {
    if (session.program <= 0) {
        return false;
    }
    int status = waitChild(session.program, 0);
    if (status < 0) {
        return true;
    }
    // Signals are encoded as in a shell: a program ended by SIGTERM, signal 15, gives 143, while
    // an exit code is kept as it is.
    session.programStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                            : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                  : -1;
    session.program = -1;
    return false;
}

// Returns at once with the stored status if the program was reaped earlier. A program still
// running at the deadline is killed, and the result is -1 with the reason in session.failure.
int waitForExit(XSession& session, double timeoutSeconds) {
    double deadline = now() + timeoutSeconds;
    while (programRunning(session)) {
        if (now() >= deadline) {
            killChild(session.program);
            session.failure =
                "the program did not end within " + std::to_string(timeoutSeconds) + " s";
            return -1;
        }
        sleepSeconds(0.01);
    }
    return session.programStatus;
}

void signalProgram(XSession& session, int signal) {
    // The pid is -1 once the program has been reaped, and kill with -1 would signal every process
    // the user may signal.
    if (session.program > 0) {
        kill(session.program, signal);
    }
}

// Reads the log afresh from the session folder, so it also works while the program runs, but not
// after stopSession has removed the folder.
std::string programOutput(const XSession& session) {
    std::ifstream log(session.folder + "/program.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

void stopSession(XSession& session) {
    // The program goes first, while its display still exists.
    killChild(session.program);
    if (session.xvfb > 0) {
        kill(session.xvfb, SIGTERM);  // lets Xvfb remove its lock file and socket
        if (waitChild(session.xvfb, 5) < 0) {
            killChild(session.xvfb);
        }
        // Reaped on either path, so the pid is forgotten here.
        session.xvfb = -1;
    }
    if (!session.folder.empty()) {
        // With an error_code, remove_all reports a failure there instead of throwing, so the
        // clean-up runs to its end.
        std::error_code ignored;
        std::filesystem::remove_all(session.folder, ignored);
        // Together with the cleared pids this makes a second call do nothing.
        session.folder.clear();
    }
}

}  // namespace glyphcave::e2e
