// replay_watch.h -- a replay watched in the game's window: speeds, pause, steps, winding back
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/replay_file.h"

namespace glyphcave {

// What the title screen's keys watch: W the last game, 1..3 the board's entries, O a replay
// opened on the page (or copied there).
inline constexpr const char* OPENED_REPLAY_PATH = "replays/opened.replay";

// A replay file to watch when the menu first shows, from `--watch FILE`; "" for none. Written by
// the command line, taken (and emptied) by watchRequested.
extern std::string watchAsked;
// For the menu, after it first shows the title screen: watches the replay asked for, if any.
// True when one was asked, so the menu is shown again.
bool watchRequested();

// Shows `replay` played on `mapBytes` exactly as it was played, in the window, at 1x to begin
// with: Tab takes the next speed (1x, 2x, 4x, 8x), Space, P or Pause pauses and goes on, while
// paused Right plays up to the next step of the enemies and Left goes back by one, Home goes back
// to the start of the level (again: of the level before), Escape leaves; at the end the last
// picture stays until a key. Every record of play is put back as it was before, so the next game
// is untouched. Needs work page 1 and visible page 0, and leaves them so.
void watchReplay(const Replay& replay, const std::vector<uint8_t>& mapBytes);
// Reads the replay at `path` and its map from the working folder and watches it; one that cannot
// be read, or whose map is missing or different, is said so in row 1 of a black page until a key
// or for a few seconds.
void watchReplayFile(const std::string& path);

}  // namespace glyphcave
