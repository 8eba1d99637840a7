// Xvfb started with -displayfd, so that it picks a free display and says which once it listens.
#include "e2e/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace glyphcave::e2e {

// Gives a test its own X server, runs tools against it and clears everything away afterwards.
// startXvfb records the folder, process id and display number in the session; runTool passes that
// display to each tool through its environment, and stopSession ends the processes and deletes the
// folder. startXvfb therefore comes first. The folder is recorded as soon as it exists, so
// stopSession can also clean up after a start that failed later on.
bool startXvfb(XSession& session, double timeoutSeconds) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/glyphcave-e2e-XXXXXX";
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
    close(ready[1]);
    int log = open((session.folder + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                   0644);
    ChildPlan plan;
    std::string size =
        std::to_string(session.screenWidth) + "x" + std::to_string(session.screenHeight) + "x24";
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
    // With both of the test's write ends closed, an Xvfb that dies early ends the pipe, and the
    // read below returns 0 at once instead of waiting out the timeout.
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
    // The number may arrive in pieces, and only the newline shows it is complete: "1" followed by
    // "2\n" is display 12.
    while (number.find('\n') == std::string::npos) {
        double left = deadline - now();
        if (left <= 0) {
            break;
        }
        pollfd watch = {ready[0], POLLIN, 0};
        // The added millisecond makes up for the cut-off fraction: with 0.4 ms left, poll would
        // otherwise get 0 and not wait at all.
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
    if (number.find('\n') == std::string::npos) {
        // The log is copied into the message now, because stopSession deletes the folder that
        // holds it.
        std::ifstream logFile(session.folder + "/xvfb.log");
        std::stringstream text;
        text << logFile.rdbuf();
        session.failure = "Xvfb did not come up: " + text.str();
        killChild(session.xvfb);
        return false;
    }
    session.display = std::atoi(number.c_str());
    return true;
}

std::string displayName(const XSession& session) {
    return std::string(":").append(std::to_string(session.display));
}

bool runTool(XSession& session, const std::vector<std::string>& arguments, std::string& output,
             double timeoutSeconds) {
    output.clear();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        session.failure = "pipe failed";
        return false;
    }
    ChildPlan plan;
    plan.arguments = arguments;
    plan.environment = {{"DISPLAY", displayName(session)}};
    plan.outputFd = pipeFds[1];
    std::string error;
    pid_t child = startChild(plan, error);
    // While this copy stays open the read below can never see the end of the output, and each run
    // would last until its timeout.
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        session.failure = error;
        return false;
    }
    double deadline = now() + timeoutSeconds;
    bool timedOut = false;
    char buffer[65536];
    // The output is read while the tool runs. A pipe holds only a limited amount, so a tool
    // printing more would block for good if its exit were awaited first.
    while (true) {
        double left = deadline - now();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd watch = {pipeFds[0], POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    if (timedOut) {
        killChild(child);
        // The first argument is used unchecked here, so the list must not be empty; the second may
        // be missing.
        session.failure = arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") +
                          " did not finish within " + std::to_string(timeoutSeconds) + " s";
        return false;
    }
    // Closing the output is not yet exiting. This wait gets the full timeout again, so a call can
    // last about twice timeoutSeconds.
    int status = waitChild(child, timeoutSeconds);
    if (status < 0) {
        killChild(child);
        session.failure = arguments[0] + " hung after closing its output";
        return false;
    }
    // Death by a signal counts as failure just as a nonzero exit status does. The message quotes
    // at most 400 characters, while output keeps them all.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string text = output.size() > 400 ? output.substr(0, 400) : output;
        session.failure =
            arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") + " failed: " + text;
        return false;
    }
    return true;
}

void stopSession(XSession& session) {
    // The program goes first, while its display still exists.
    killChild(session.program);
    // The check matters because kill with -1 would signal every process the user may signal.
    if (session.xvfb > 0) {
        kill(session.xvfb, SIGTERM);  // lets Xvfb remove its lock file and socket
        if (waitChild(session.xvfb, 5) < 0) {
            killChild(session.xvfb);
        }
        // Together with clearing the folder name below, this makes a second call skip what is
        // already gone.
        session.xvfb = -1;
    }
    if (!session.folder.empty()) {
        std::error_code ignored;
        // The error_code form reports a failed removal without throwing, so a teardown carries on.
        std::filesystem::remove_all(session.folder, ignored);
        session.folder.clear();
    }
}

}  // namespace glyphcave::e2e
