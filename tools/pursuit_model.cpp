/*
 * Reads the level through levelGridIn, then applies the game's own floorGridOf.
 */
#include "pursuit_model.h"

#include "map_report.h"

namespace glyphcave::tools {

FloorGrid floorGridOf(const MapImage& image, int level) {
    return glyphcave::floorGridOf(levelGridIn(image, level));
}

}  // namespace glyphcave::tools
