// replay_keeping.h -- every game the player plays recorded, and its replay kept in the game's
// folder
#pragma once

#include <cstdint>
#include <string>

#include "records/replay_file.h"

namespace glyphcave {

inline constexpr const char* REPLAYS_FOLDER = "replays";
// The last game that ended, whole.
inline constexpr const char* LAST_REPLAY_PATH = "replays/last.replay";

// The game being played, or the last one played, with every part so far. Begun by
// beginRecordedPart, closed by endRecordedPart; its end and name are filled when it ends.
struct GameRecording {
    Replay replay;
    bool recording;  // a part is being recorded
    bool ended;      // the game is over and its name given: its replay may go to the board
    // A saved game's replay taken up before its game is continued, and whether there is one.
    Replay takenUp;
    bool hasTakenUp;
};
extern GameRecording gameRecording;

// Starts recording a part of the game that setUpGameOn(level, score, whips) is about to start,
// with the player's keyboard fresh: the continuation of the replay taken up by takeUpSavedReplay
// when it belongs to this map and ended saved at these figures, otherwise a new replay.
void beginRecordedPart(uint8_t level, int32_t score, uint8_t whips);
// Ends the part when its play loop ends: its end time; saved games end as SAVED with the figures
// on arrival, games over with the end they reached (the name comes with keepEndedReplay).
void endRecordedPart();

// Where a saved game's replay is kept: beside its saved game, ".replay" for ".sav".
std::string savedReplayPath(const std::string& mapPath);
// After a save: writes the replay so far beside the saved game. False when it cannot.
bool keepSavedReplay();
// Before a saved game is continued: reads its replay (if any, and readable) for
// beginRecordedPart and removes the file, as the saved game itself is taken up once.
void takeUpSavedReplay(const std::string& mapPath);
// A game over: the name goes into its replay, which is written to LAST_REPLAY_PATH.
void keepEndedReplay(const std::string& name);

// Where board entry `entry` (0..2) keeps its replay: beside the board, "data/score-1.replay" for
// the best.
std::string boardReplayPath(int entry);
// Called by recordResult under the board's lock once the board is written: the replays of the
// entries below `rank` (0..2; -1 when the result did not enter) move down with them, and the
// replay of the game just ended takes `rank`'s place (when it has none, the place has none).
void keepBoardReplay(int rank);

// Tests only: nothing recorded.
void resetReplayKeepingForTest();

}  // namespace glyphcave
