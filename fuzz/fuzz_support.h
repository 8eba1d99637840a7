// fuzz_support.h -- what every fuzz target shares: a fresh game, the input read as a script,
// scratch files and the invariant checks that stop the run on the first broken rule
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"

namespace glyphcave::fuzz {

// Stops the run with a message naming the broken rule; libFuzzer keeps the input.
[[noreturn]] void fail(const char* rule, const char* where);
void check(bool holds, const char* rule, const char* where);
// The cursor stands on the grid: row 1..37, column 1..100.
void checkCursor(const char* where);

// A path inside a folder of this process's own in the temporary folder; the folder goes when
// the process ends normally.
std::string scratchPath(const std::string& name);
void writeScratchFile(const std::string& path, const uint8_t* data, size_t size);
// The whole file, or "<missing>".
std::string readWholeScratch(const std::string& path);
// Makes a scratch folder with a data/ folder in it the working directory, once per process, so
// the game's own relative paths ("data/score.brd") land there.
void enterScratchWorkFolder();

}  // namespace glyphcave::fuzz
