// map_summary.h -- what the panel says about the whole map: which of its levels cannot be played
#pragma once

#include <string>
#include <vector>

namespace glyphcave {

// Level numbers as short ranges, in the order given: {2, 3, 4, 7} is "2-4, 7".
std::string levelRanges(const std::vector<int>& levels);

// Which of levels 1..90 of the level store the check calls unplayable, told apart into those
// with no floor at all (empty) and the rest, for example "88 of 90 levels cannot be played:
// 3-90 are empty". Empty when every level plays.
std::string unplayableLevelsNote();

// The panel's message after the map was saved to `path`: "Saved PATH", then the note above;
// for a map whose levels all play up to its last with floor, with only empty levels after it,
// "Saved PATH: a map of 5 levels".
std::string savedMapMessage(const std::string& path);

}  // namespace glyphcave
