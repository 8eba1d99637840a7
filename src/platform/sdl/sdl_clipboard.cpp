// The desktop's clipboard, through SDL's video subsystem; there is no page on the desktop.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

namespace glyphcave {

void putOnClipboard(const std::string& text) {
    // The clipboard belongs to the window system, which SDL reaches only with video started.
    if (sdl::videoReady()) {
        SDL_SetClipboardText(text.c_str());
    }
}

std::string pageAddress() {
    return "";
}

}  // namespace glyphcave
