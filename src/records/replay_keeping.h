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

// Where a saved game's replay is kept: beside its saved game, ".replay" for ".sav".
std::string savedReplayPath(const std::string& mapPath);
// The same beside the map's save name `number` (savedGamePath).
std::string savedReplayPath(const std::string& mapPath, int number);
// Writes a replay file by writeFileAtomically; false when it cannot.
bool writeReplay(const std::string& path, const Replay& replay);
// After a save: writes the replay so far beside the saved game just written (saveNumberFor of
// `arrival`). False when it cannot.
bool keepSavedReplay();
// Before a saved game is continued: reads its replay (if any, and readable) for
// beginRecordedPart and removes the file, as the saved game itself is taken up once.
void takeUpSavedReplay(const std::string& mapPath);
// The same for the replay beside the map's save name `number`.
void takeUpSavedReplay(const std::string& mapPath, int number);
// A game over: the name goes into its replay, which is written to LAST_REPLAY_PATH.
void keepEndedReplay(const std::string& name);

// Tests only: nothing recorded.
void resetReplayKeepingForTest();

}  // namespace glyphcave
