// program_under_test.h -- the program of the game a test runs on its X server, and its end
//
// The program runs with LeakSanitizer off: X, D-Bus and the sound libraries keep memory until exit
// that it cannot tell from a leak.
#pragma once

#include <string>
#include <vector>

#include "e2e/x_server.h"

namespace glyphcave::e2e {

// Starts the program at `path` with `arguments` in `workingDirectory`, on the session's display,
// with SDL held to X11 and the program's output kept in the session's folder.
bool startProgram(XSession& session, const std::string& path,
                  const std::vector<std::string>& arguments, const std::string& workingDirectory);

// True while the program runs.
bool programRunning(XSession& session);
// Waits for the program to end: its exit status, 128 + the signal that killed it, or -1 when it
// is still running after the timeout (it is then killed).
int waitForExit(XSession& session, double timeoutSeconds = 30);
// Sends the program a signal (SIGTERM is the desktop's quit request to an SDL program).
void signalProgram(XSession& session, int signal);
// What the program wrote to its standard output and error, for the test's message.
std::string programOutput(const XSession& session);

}  // namespace glyphcave::e2e
