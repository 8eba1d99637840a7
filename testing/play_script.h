// play_script.h -- maps and games made from a byte string, and the rules that hold all through
// a game; shared by the play fuzz target and the soak test
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_input.h"

namespace glyphcave::fuzz {

// A map file from the input: either the input's bytes as they are (any length), or a whole
// cave of one of several shapes -- open floor up to the border, walled rooms, sparse floor too
// small for 51 enemies, corridors, junk bytes -- with starts anywhere from 0 to 255, exits
// anywhere or right beside the start, and cells patched one by one.
std::vector<uint8_t> mapFromInput(FuzzInput& input);

// Right after loading `file`: the first rule of the map file's block layout that the level
// store breaks, or nullptr when the store holds the file byte for byte.
const char* brokenMapLoad(const std::vector<uint8_t>& file);

// Plays games on the loaded map, its file given for reloading between games, until the input,
// `passBudget` passes or `workBudget` drawing work run out, checking every rule on the way.
// Returns the first broken rule, or nullptr; `passes` counts the passes run.
const char* playScript(FuzzInput& input, const std::vector<uint8_t>& file, long passBudget,
                       long workBudget, long& passes);

}  // namespace glyphcave::fuzz
