// Playing a run back in a child process: the game's state is program-wide, so a child of its
// own lets several runs play at once, bounds each by the kernel's CPU clock, and keeps a run
// that brings the game's code down from bringing the server down with it.
#include "board/run_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glyphcave {

namespace {

// What the child sends back through its pipe: small enough for one atomic write.
struct ChildReport {
    int32_t played;
    int32_t level;
    int32_t score;
    int32_t finished;
    char error[240];
};

// Wall time the parent waits past the CPU cap before it kills a child that does not end (one
// stopped, or waiting for nothing).
constexpr int WALL_SECONDS_PAST_CAP = 5;

[[noreturn]] void runChild(int out, const std::string& replay, const std::string& mapBytes,
                           int cpuMs) {
    // The profiling timer counts this process's CPU to the millisecond and its signal ends the
    // process; the CPU limit, in whole seconds, stands behind it.
    signal(SIGPROF, SIG_DFL);
    itimerval timer = {};
    timer.it_value.tv_sec = cpuMs / 1000;
    timer.it_value.tv_usec = (cpuMs % 1000) * 1000;
    setitimer(ITIMER_PROF, &timer, nullptr);
    rlimit cpu = {static_cast<rlim_t>(cpuMs / 1000 + 2), static_cast<rlim_t>(cpuMs / 1000 + 3)};
    setrlimit(RLIMIT_CPU, &cpu);

    ChildReport report = {};
    BoardEntry end = {};
    std::string error;
    report.played = replayToEnd(replay, mapBytes, end, error) ? 1 : 0;
    report.level = end.level;
    report.score = end.score;
    report.finished = end.finished ? 1 : 0;
    std::strncpy(report.error, error.c_str(), sizeof report.error - 1);
    ssize_t written = write(out, &report, sizeof report);
    _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
}

// Reads the child's report, waiting at most `waitMs`; false when none came whole in time.
bool readReport(int in, ChildReport& report, int waitMs) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    while (got < sizeof report) {
        pollfd ready = {in, POLLIN, 0};
        int polled = poll(&ready, 1, waitMs);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return false;
        }
        ssize_t now = read(in, bytes + got, sizeof report - got);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        got += static_cast<size_t>(now);
    }
    return true;
}

}  // namespace

RunPlayback playRunBack(const std::string& replay, const std::string& mapBytes, int cpuMs) {
    RunPlayback playback = {RunOutcome::FAILED, {}, "the run could not be played back", 0};
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return playback;
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(pipeEnds[1], replay, mapBytes, cpuMs);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return playback;
    }
    ChildReport report = {};
    bool reported = readReport(pipeEnds[0], report, cpuMs + WALL_SECONDS_PAST_CAP * 1000);
    close(pipeEnds[0]);
    if (!reported) {
        kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage = {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    playback.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGPROF || WTERMSIG(status) == SIGXCPU ||
                                (WTERMSIG(status) == SIGKILL && !reported))) {
        playback.outcome = RunOutcome::TOO_LONG;
        playback.error = "the run took more than " + std::to_string(cpuMs) +
                         " ms of the board's CPU to play back";
        return playback;
    }
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return playback;
    }
    playback.end = {"", report.level, report.score, report.finished != 0};
    if (report.played == 0) {
        playback.outcome = RunOutcome::DIFFERENT_END;
        report.error[sizeof report.error - 1] = '\0';
        playback.error = report.error;
        return playback;
    }
    playback.outcome = RunOutcome::REACHED_END;
    playback.error.clear();
    return playback;
}

}  // namespace glyphcave
