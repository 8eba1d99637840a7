// map_report.h -- the map checker's report: the game's map checks on a map file, with the
// pursuit model's numbers
#pragma once

#include <cstdint>
#include <string>

#include "levels/map_check.h"
#include "levels/pursuit_model.h"
#include "maps/map_image.h"

namespace glyphcave::tools {

// A level of a map file as the game's checks read it.
LevelGrid levelGridIn(const MapImage& image, int level);

// The report on a level: the game's check, with what the pursuit model adds; both numbers are
// 0 where the model cannot run (no floor start, too few enemy cells).
struct LevelReport : glyphcave::LevelCheck {
    double waitingArrivals;  // enemies that close in on a player waiting 10 s at the start
    double walkingArrivals;  // enemies that close in on him walking to the nearest exit
};

// Checks one level (0..90) of the map and runs the model on it; any content is safe.
LevelReport reportLevel(const MapImage& image, int level);

// The checker's report on a whole map: the length, then levels 1..90 one by one with every
// finding, then a summary. `unplayableLevels` receives how many levels cannot be played.
std::string mapReport(const MapImage& image, const std::string& name, int& unplayableLevels);

// A level drawn as UTF-8 text, 32 lines of 32 characters, the start shown as a smiling face.
std::string levelPicture(const MapImage& image, int level);

}  // namespace glyphcave::tools
