// The timing log: buffered lines, written out as the program ends.
#include "shell/timing_trace.h"

#include <cstdio>
#include <cstdlib>

#include "shell/clock_random.h"

namespace glyphcave {
namespace {

// Opened once at start-up, closed by the C library as the program ends.
std::FILE* traceFile = nullptr;

// Seconds with seven decimals, printed as whole numbers: a float format would bring the C
// library's float printing into the browser's download for this log alone.
void printSeconds(double seconds) {
    constexpr long long PARTS = 10000000;
    constexpr double LARGEST = 1e11;  // beyond any clock of a running game
    bool negative = seconds < 0;
    double magnitude = negative ? -seconds : seconds;
    if (!(magnitude < LARGEST)) {
        magnitude = LARGEST;
    }
    auto parts = static_cast<long long>(magnitude * PARTS + 0.5);
    std::fprintf(traceFile, " %s%lld.%07lld", negative ? "-" : "", parts / PARTS, parts % PARTS);
}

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
        std::fprintf(traceFile, "%c %d", kind, step);
        printSeconds(dueSeconds);
        printSeconds(secondsNow());
        std::fputc('\n', traceFile);
    }
}

}  // namespace glyphcave
