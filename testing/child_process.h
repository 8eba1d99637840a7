// child_process.h -- child processes that never outlive the process that starts them
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace glyphcave::e2e {

// Seconds on the steady clock, for the deadlines of every wait in the end-to-end tests.
double now();
void sleepSeconds(double seconds);

// How a child is started: its arguments, environment changes, folder and where its output goes.
struct ChildPlan {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;  // empty value: unset
    std::string workingDirectory;
    int outputFd = -1;  // -1: /dev/null
};

// Starts the child in a process group of its own, its input from /dev/null and its output and
// errors to `outputFd`; it gets SIGKILL when the test process ends. -1 with `error` set when it
// could not be started (exec failed included).
pid_t startChild(const ChildPlan& plan, std::string& error);

// Waits up to `timeoutSeconds` for the child to end; its raw wait status, or -1 if it still runs.
int waitChild(pid_t child, double timeoutSeconds);

// Kills the child if there is one, reaps it and sets `child` to -1.
void killChild(pid_t& child);

}  // namespace glyphcave::e2e
