// The timing log: buffered lines, written out as the program ends.
#include "shell/timing_trace.h"

#include <cstdio>
#include <cstdlib>

#include "shell/clock_random.h"

namespace glyphcave {
namespace {

// Opened once at start-up, closed by the C library as the program ends.
std::FILE* traceFile = nullptr;

}  // namespace

void openTimingTrace() {
    const char* path = std::getenv(TIMING_TRACE_VARIABLE);
    if (path && *path && !traceFile) {
        traceFile = std::fopen(path, "w");
        if (traceFile) {
            // Large enough that play never waits for the disk.
            std::setvbuf(traceFile, nullptr, _IOFBF, 1 << 20);
        }
    }
}

void traceClock(char kind, int step, double dueSeconds) {
    if (traceFile) {
        std::fprintf(traceFile, "%c %d %.7f %.7f\n", kind, step, dueSeconds, secondsNow());
    }
}

}  // namespace glyphcave
