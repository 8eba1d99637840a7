// recovery.h -- the unsaved changes of a map kept in a file beside it when the window closes
#pragma once

#include <string>

namespace glyphcave {

// The recovery file of a map: its path with ".recovered" after it; for a name too long for that,
// the name's start, a tag made from the whole name, and the ending.
std::string recoveryPathOf(const std::string& mapPath);
// Whether a recovery file of the map is there to offer.
bool recoveryWaiting(const std::string& mapPath);

// Writes the whole level store, as a map file, to the recovery file of the open map (a
// temporary file, then a rename). False when it cannot be written.
bool writeRecovery();
// Fills the level store from the recovery file of the open map, as a map is read, and counts
// the map as unsaved; the file stays until the map is saved. False when it cannot be read.
bool restoreRecovery();
// Removes the recovery file of a map, if any.
void discardRecovery(const std::string& mapPath);

}  // namespace glyphcave
