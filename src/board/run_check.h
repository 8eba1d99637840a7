// run_check.h -- whether a run counts: its replay read, then played back with the game's own
// code in a child process of its own, under a cap on CPU time
#pragma once

#include <string>

#include "board/board_store.h"

namespace glyphcave {

// What a replay says of itself, read without playing it: the map it was played on and the end
// it claims. `error` says in a player's words why a body is not a replay. `runKey` tells one run
// from another: the SHA-256 of the replay without its name, which playing back does not check,
// so a run sent again under another name is the same run.
struct RunClaim {
    bool readable;
    std::string error;
    std::string mapSha256;
    BoardEntry end;
    std::string runKey;
    bool saved;  // a game saved and left, not played to its end
};
RunClaim readRunClaim(const std::string& replay);

// The SHA-256 a replay names its map by, of the map file as the game loads it: its first
// 93 440 bytes, a shorter file padded with zeros.
std::string mapKeyOf(const std::string& mapBytes);

// Readies this process for playing runs back; once, before any request thread starts, so that
// every child starts from it.
void prepareRunChecks();

enum class RunOutcome {
    REACHED_END,    // played to the end it claims
    DIFFERENT_END,  // played, but to another end, or out of step with its inputs
    TOO_LONG,       // stopped at the CPU cap
    FAILED,         // the playback itself went wrong (the child died)
};

// How a playback went. `end` is where it got to when it played; `cpuMs` is what it took.
struct RunPlayback {
    RunOutcome outcome;
    BoardEntry end;
    std::string error;  // for DIFFERENT_END and FAILED, in a player's words
    double cpuMs;
};

// Plays `replay` on the map file `mapBytes` in a forked child limited to `cpuMs` of CPU, as
// `glyphcave --verify` would, and compares the end with the claimed one. Safe to call from
// several threads at once: each child has the game's program-wide state to itself.
RunPlayback playRunBack(const std::string& replay, const std::string& mapBytes, int cpuMs);

// The playback itself, as the child runs it: the end reached, or false and why not. In the
// server process it runs only in a child; tests and benchmarks may call it directly.
bool replayToEnd(const std::string& replay, const std::string& mapBytes, BoardEntry& end,
                 std::string& error);

}  // namespace glyphcave
