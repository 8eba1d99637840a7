// The program as a child of the test, its output in program.log in the session's folder.
#include "e2e/program_under_test.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace glyphcave::e2e {

// The log descriptor goes to the child through the plan, so the parent closes its own copy once
// startChild returns. A negative session.program means the start failed, and session.failure then
// holds the reason.
bool startProgram(XSession& session, const std::string& path,
                  const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    // O_TRUNC empties the log on a second start in the same session, so programOutput gives the
    // latest run only.
    int log = open((session.folder + "/program.log").c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ChildPlan plan;
    plan.arguments = {path};
    plan.arguments.insert(plan.arguments.end(), arguments.begin(), arguments.end());
    // LeakSanitizer cannot tell what X, D-Bus and the sound libraries keep until exit from a
    // leak; the unit tests look for the game's own leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // The option goes last because the sanitizer lets a later setting override an earlier one; the
    // caller's other options stay in force.
    std::string asanOptions = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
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
    // Clears the status of an earlier run in this session.
    session.programStatus = -1;
    if (session.program < 0) {
        session.failure = error;
        return false;
    }
    return true;
}

// The first call that sees the end stores the status and sets session.program to -1. Later calls
// then return at once, and signalProgram cannot hit a process id that has been given to another
// process.
bool programRunning(XSession& session) {
    if (session.program <= 0) {
        return false;
    }
    int status = waitChild(session.program, 0);
    if (status < 0) {
        return true;
    }
    // Exit status 3 stays 3; death by SIGTERM (15) becomes 143.
    session.programStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                            : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                  : -1;
    session.program = -1;
    return false;
}

// The program is polled before the deadline is tested, so one that has already ended gives its
// status even with a timeout of zero.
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
    // kill() with 0 or -1 would signal a whole group of processes instead of one.
    if (session.program > 0) {
        kill(session.program, signal);
    }
}

// A log that is empty or cannot be opened gives an empty string.
std::string programOutput(const XSession& session) {
    std::ifstream log(session.folder + "/program.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

}  // namespace glyphcave::e2e
