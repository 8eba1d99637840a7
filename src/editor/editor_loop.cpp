// The editor from its start to its close: one pass takes the typed keys, the mouse, the redraw.
#include "editor/editor_loop.h"

#include <cstdio>
#include <string>

#include "editor/editor_state.h"
#include "editor/edits/edit_operations.h"
#include "editor/edits/undo_history.h"
#include "editor/files/map_chooser.h"
#include "editor/files/map_files.h"
#include "editor/files/recovery_files.h"
#include "editor/input/asking.h"
#include "editor/input/mode_keys.h"
#include "editor/input/mouse_input.h"
#include "editor/view/editor_screen.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "platform/platform.h"
#include "shell/file_access.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"

namespace glyphcave {

bool startEditor(int argumentCount, const char* const* arguments) {
    editorState.level = FIRST_LEVEL;
    chooseBrush(FLOOR_GLYPH);
    if (argumentCount <= 1 || (argumentCount == 2 && arguments[1][0] == '\0')) {
        openChooser();
        return true;
    }
    if (argumentCount > 2) {
        return false;
    }
    std::string name = arguments[1];
    std::string path;
    if (name == DEFAULT_MAP_ARGUMENT || name == DEFAULT_MAP_PATH) {
        path = DEFAULT_MAP_PATH;
        name = "default";
    } else {
        // As LOAD MAP takes a name: with or without its ending; a new map needs a plain name.
        const std::string ending = MAP_EXTENSION;
        if (name.size() > ending.size() && name.ends_with(ending)) {
            name.resize(name.size() - ending.size());
        }
        path = isPortableMapName(name) ? mapPathOf(name) : namedMapPath(name);
        if (path.empty() || (!isPortableMapName(name) && !isRegularFile(path))) {
            return false;
        }
    }
    // A map that cannot be opened (a folder of that name, no permission) leaves the chooser,
    // with the reason in its message line.
    editorState.startedByName = openMap(path, name);
    if (!editorState.startedByName) {
        openChooser();
    }
    return true;
}

void editorPass() {
    EditorState& s = editorState;
    if (closeRequested()) {
        endEdit();
        // Work that no recovery file can keep is not given up by a close: the editor stays.
        if (!s.mapPath.empty() && s.unsaved && !writeRecovery()) {
            std::fprintf(stderr,
                         "map_edit: the unsaved changes of %s could not be kept anywhere; the "
                         "editor stays open\n",
                         s.mapPath.c_str());
            dismissCloseRequest();
            tellUser(
                "Closing would lose your changes: no recovery file can be written. Save "
                "them (Ctrl+S, or Ctrl+Shift+S elsewhere), then close",
                true);
            s.redraw = true;
            return;
        }
        s.quit = true;
        return;
    }
    for (std::string entry = readKey(); !entry.empty() && !s.quit; entry = readKey()) {
        handleTypedKey(entry);
    }
    MouseEvent event;
    while (!s.quit && nextMouseEvent(event)) {
        handleMouse(event);
    }
    if (!s.quit) {
        keepRecoveryWhenDue();
        tellWhatIsAsked();
    }
    if (s.redraw && !s.quit) {
        s.redraw = false;
        drawEditor();
    }
}

void runEditor() {
    editorState.redraw = true;
    editorPass();
    // The wait comes after the check: once the editor is done, no event may be waited for.
    while (!editorState.quit) {
        pauseIfIdle(recoveryDueSeconds());
        editorPass();
    }
}

}  // namespace glyphcave
