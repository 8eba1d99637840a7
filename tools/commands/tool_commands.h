// tool_commands.h -- the command lines of the map checker, the cave generator, the picture maker
// and the bench's map maker
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace glyphcave::tools {

// Exit statuses shared by the tools.
inline constexpr int TOOL_OK = 0;
inline constexpr int TOOL_FOUND_UNPLAYABLE = 1;  // map_check: a level cannot be played
inline constexpr int TOOL_FAILED = 2;            // bad arguments, or a file could not be used

// map_check [--show LEVEL] FILE...: the report on every file; with --show, the level drawn
// as text after the report. TOOL_FOUND_UNPLAYABLE when any level of any file is unplayable.
int runMapCheck(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// make_cave [--kind default|tutorial|arena] [--seed N] [FILE], or make_cave --all: writes the
// cave (by default the shipped one of that kind, with its seed and path), or all shipped caves.
int runMakeCave(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// make_picture SOURCE FILE, or make_picture --all: makes the picture file from its text
// source, or every shipped picture; a source with faults is refused and nothing is written.
int runMakePicture(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// make_bench_map FILE: writes the map the bench plays, through the game's own map writer: no
// floor anywhere and the start of level 1 at row 1, column 1, so every enemy is parked at the
// corner beside the player and none ever moves or catches him.
int runMakeBenchMap(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

}  // namespace glyphcave::tools
