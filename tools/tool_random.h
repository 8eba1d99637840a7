// tool_random.h -- the tools' random source: the seeded streams the editor's figures use too
#pragma once

#include "levels/seeded_random.h"
