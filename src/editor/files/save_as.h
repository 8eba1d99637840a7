// save_as.h -- saving the open map under a new name in maps/, and when Ctrl+S or a change saved
// elsewhere offers it
#pragma once

#include <string>

namespace glyphcave {

// Ctrl+S: saves the open map, unless it is the game's own cave (data/default.map), which is
// never written over, or its file refuses the write for want of permission (a link into a
// read-only installed folder): then it asks for a new name instead, saying why. True when the
// map was saved.
bool saveOrOfferSaveAs();

// Ctrl+Shift+S and the offers above: asks for a name in maps/ (the prompt), `reason` shown
// above it.
void askSaveAs(const std::string& reason);

// The typed name: saves the map as maps/NAME.map and edits it under that name from then on
// (asking first when such a map is there already). A name that is not letters, digits, - and _
// is refused and nothing is saved. On a failed save the map keeps its old name.
void saveAsName(const std::string& name);

// The keys of "replace it? (Y/N)": Y saves over the map, N and Escape save nothing.
void confirmReplaceKey(int code);

// The question the panel shows while CONFIRM_REPLACE asks.
std::string replaceQuestion();

// The keys of the question CONFIRM_OVERWRITE asks: O writes over the other change, A asks for
// a new name (save as), C and Escape save nothing.
void confirmOverwriteKey(int code);
// The question the panel shows while CONFIRM_OVERWRITE asks.
std::string overwriteQuestion();

}  // namespace glyphcave
