// map_sharing.h -- the link of the map being edited, for the clipboard
#pragma once

#include <string>

namespace glyphcave {

// The name a link gives the map at `path`: NAME for "maps/NAME.map", "default" for the game's own
// cave; "" for a name a link cannot carry.
std::string linkNameOf(const std::string& path);

// Makes the link of the open map as it is saved (saving it first when it has unsaved changes;
// a save that fails or asks something first makes no link), puts it on the clipboard and tells
// it in the panel, with its length. What stops it is told in the panel instead.
void copyMapLink();

}  // namespace glyphcave
