// asking.h -- what the editor waits for, told to the machine so that a touch screen's controls
// and a game pad offer the keys that count there
#pragma once

namespace glyphcave {

// Tells the machine (askFor) what the editor's mode waits for now, once each time it changes: a
// typed line in a prompt, the letters of a question ("Y|N", "L:this level|S:the selection|..."),
// or any key. Called at the end of every pass.
void tellWhatIsAsked();

// Forgets what was told, so that the next pass tells it again: for a test play, which tells the
// machine what the game asks.
void forgetWhatWasAsked();

}  // namespace glyphcave
