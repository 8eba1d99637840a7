// replay_playback.h -- a recorded game played again with the game's own code: verified or watched
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/replay_file.h"

namespace glyphcave {

enum class PlaybackOutcome : uint8_t {
    PLAYED,           // played to the recorded end
    UNREADABLE,       // the replay file cannot be read
    MAP_MISSING,      // its map cannot be read
    MAP_DIFFERENT,    // the map is not the one it was played on
    RULES_DIFFERENT,  // made with other rules
    DESYNC,           // played to another end than the recorded one, or its parts do not join
};

// The end a playback reached, and one line about it: "level=L score=S finished=0|1" when
// PLAYED, otherwise what went wrong (no "glyphcave: " in front, no line end).
struct PlaybackResult {
    PlaybackOutcome outcome;
    uint8_t level;
    int32_t score;
    bool finished;
    std::string message;
};

// Readies the shell for a program that plays replays without showing them (the game's --verify,
// a board server, the tests): pages, text grid. Once per process.
void prepareReplayPlayback();

// Plays every part of `replay` on `mapBytes` (the map file's bytes) with the game's own set-up
// and passes, without drawing, as fast as the machine allows, and compares the end with the
// recorded one. Puts every record of play, the level store and the keyboard to what the replay
// starts from, so it can be called again and again in one process; afterwards they hold the end.
PlaybackResult playBackReplay(const Replay& replay, const std::vector<uint8_t>& mapBytes);
// The same from files: the replay at `replayPath`; the map at `mapPath`, or when that is empty at
// the replay's own map path under the working folder.
PlaybackResult verifyReplayFile(const std::string& replayPath, const std::string& mapPath = "");
// The line --verify prints for a result: the message, with "glyphcave: " in front unless PLAYED.
std::string playbackLine(const PlaybackResult& result);

// Plays a part of a replay from its start up to its set-up: the map loaded, the keyboard fresh,
// the records of play and the random source as the part began, the input point replaying its
// looks (drawn when `drawn`), then the game's set-up. Used by the playback above and by watching.
void startReplayedPart(const Replay& replay, int part, const std::vector<uint8_t>& mapBytes,
                       bool drawn);

// For tests: a game on `mapBytes` from level 1, the random source seeded with `seed`, its input
// the events of `inputs` (play's clock in ms; events of the same time are one look), played until
// it ends or the inputs run out (then as left by a save, when `saved`, else as given up). Its
// replay, with the end it reached and `name` (empty when saved).
Replay recordScriptedGame(const std::vector<uint8_t>& mapBytes, const std::string& mapPath,
                          const std::vector<InputEvent>& inputs, uint32_t seed,
                          const std::string& name, bool saved = false);

}  // namespace glyphcave
