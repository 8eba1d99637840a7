// timing_trace.h -- an optional log of when the play loop's clocks fire, for measuring them
#pragma once

namespace glyphcave {

// The environment variable that names the log file; unset, nothing is logged.
inline constexpr const char* TIMING_TRACE_VARIABLE = "GLYPHCAVE_TIMING_TRACE";

// Called once by start-up: opens the file the variable names, if any, for writing. A file that
// cannot be opened means no log.
void openTimingTrace();

// Called by the play loop as a clock fires: one line "KIND STEP DUE NOW", KIND 'w' for a whip
// frame (STEP its frame, 1..8) or 'e' for an enemy step (STEP 0), DUE the due time it waited
// for and NOW the clock, in seconds. Costs one test when no log is open.
void traceClock(char kind, int step, double dueSeconds);

}  // namespace glyphcave
