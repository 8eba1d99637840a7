// part_recording.h -- recording each part of a game as it is played, into the game's replay
#pragma once

#include <cstdint>

namespace glyphcave {

// Starts recording a part of the game that setUpGameOn(level, score, whips) is about to start,
// with the player's keyboard fresh: the continuation of the replay taken up by takeUpSavedReplay
// when it belongs to this map and ended saved at these figures, otherwise a new replay.
void beginRecordedPart(uint8_t level, int32_t score, uint8_t whips);
// Ends the part when its play loop ends: its end time; saved games end as SAVED with the figures
// on arrival, games over with the end they reached (the name comes with keepEndedReplay).
void endRecordedPart();

}  // namespace glyphcave
