// play_input.h -- the one point where play takes its input: the clock, key events, waits, closing
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "shell/input_state.h"

namespace glyphcave {

// Play's clock in seconds: the machine's (LIVE), the driver's (DRIVEN), or the millisecond clock.
double playClock();
// The next key event for the keyboard; false when none is there. LIVE: nextKeyEvent.
bool takePlayEvent(KeyEvent& event);
// The wait of a polling loop that found nothing new, until something can have changed or the
// clock reads `untilSeconds` (negative: until an event). LIVE: waitForEvent; DRIVEN: waitDriven.
// RECORDING and REPLAYING: a due time moves the clock to the first millisecond after it (at
// least one on); keys move it to when they came; when keys came after a due time had passed,
// the due time comes first and the keys at the next look, so a replay makes the same passes.
void waitInPlay(double untilSeconds);
// Whether a request to close the program has come: closeRequested(), or, recording or
// replaying, whether a look has given one (a replay that ran out counts as one, so play ends).
bool playCloseRequested();

// RECORDING: notes how a save tried in play went. REPLAYING: whether the save now tried went
// through when the game was played.
void noteSaveTried(bool worked);
bool replayedSaveWorks();

// Records the looks of play into `log` from the machine's keys, with play's clock starting at
// the machine's clock in whole milliseconds. `log` must outlive the recording.
void startRecording(InputLog& log);
// Plays the looks of `log` from play's clock `startMs` to `endMs`, drawing the pictures when
// `drawn`.
void startReplaying(const InputLog& log, uint64_t startMs, uint64_t endMs, uint32_t failedSaves,
                    bool drawn);
// Back to LIVE; a recording's held-back keys go back to nobody (they came as play ended).
void stopRecordingOrReplaying();
// The smallest whole millisecond clock strictly after `seconds` and after `afterMs`.
uint64_t stopAfter(double seconds, uint64_t afterMs);

// Tests only: LIVE, nothing given or held.
void resetPlayInputForTest();

}  // namespace glyphcave
