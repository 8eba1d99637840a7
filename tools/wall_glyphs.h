// wall_glyphs.h -- the generator's walls are joined by the game's own wall rules
#pragma once

#include "levels/wall_joining.h"
