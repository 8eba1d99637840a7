// level_operations.h -- whole levels: copied onto a range, moved among the others, imported
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/map_check.h"

namespace glyphcave {

// Each operation is one undo step; levels are 1..90 and carry their tiles and their start.

// Copies the current level onto every level first..last except itself; false, with nothing
// changed, when the range leaves 1..90, runs backwards or holds only the current level.
bool copyLevelToRange(int first, int last);
// Whether copyLevelToRange would take first..last.
bool isCopyRange(int first, int last);
// How many levels of first..last, the current one aside, hold work: a cell other than glyph 0
// or the blank.
int levelsHoldingWork(int first, int last);
// A number as typed in a prompt: one to `mostDigits` digits and nothing else; -1 otherwise.
int parseTypedNumber(const std::string& text, size_t mostDigits);
// A level number as typed: one to three digits; -1 for anything else.
int parseLevelNumber(const std::string& text);
// Where G goes, as typed: a level ("45"), a cell of the current level ("12,7": row 12, column
// 7) or both ("45:12,7"). Gives -1 for what is not named; false for anything else, a level
// outside 1..90 or a row or column outside 0..31.
bool parseGoTo(const std::string& text, int& level, int& row, int& col);
// What a typed level or range ("7", "2-90") names: first and last, equal for one level; false
// for anything else.
bool parseLevelRange(const std::string& text, int& first, int& last);

// Moves level `from` to place `to`; the levels between shift by one place towards `from`.
// False, with nothing changed, outside 1..90 or for from == to.
bool moveLevel(int from, int to);

// Level 0..90 of a map file's bytes, read as the game reads them (a short file reads as zeros
// beyond its end); all zero for other levels.
LevelGrid levelGridInBytes(const std::vector<uint8_t>& mapBytes, int level);

// Puts level `fromLevel` (1..90) of a map file's bytes (a short file reads as zeros beyond its
// end, as the game reads it) over level `target`. False for a level outside 1..90.
bool importLevel(const std::vector<uint8_t>& mapBytes, int fromLevel, int target);

}  // namespace glyphcave
