// pursuit_model.h -- the pursuit model of levels/pursuit_model on the levels of a map file
#pragma once

#include "levels/pursuit_model.h"
#include "map_image.h"

namespace glyphcave::tools {

// Which cells of a level of the map file are floor.
FloorGrid floorGridOf(const MapImage& image, int level);

}  // namespace glyphcave::tools
