#include "pursuit_model.h"

#include "map_check.h"

namespace glyphcave::tools {

FloorGrid floorGridOf(const MapImage& image, int level) {
    return glyphcave::floorGridOf(levelGridIn(image, level));
}

}  // namespace glyphcave::tools
