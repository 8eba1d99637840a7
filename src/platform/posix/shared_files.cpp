// Shared changes on the desktop: the folder's lock in file_access does the work.
#include "platform/platform.h"

namespace glyphcave {

void beginSharedChange(const char*) {}

void endSharedChange(const char*) {}

}  // namespace glyphcave
