// Opening and saving the map being edited.
#include "editor/map_files.h"

#include <algorithm>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/map_summary.h"
#include "editor/recovery.h"
#include "editor/recovery_offer.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"

namespace glyphcave {

bool openMap(const std::string& path, const std::string& name) {
    const MapFileRead map = readMapFile(path, false);
    if (!map.read && !map.missing) {
        // A map that cannot be read whole is not opened, so its file is never saved over.
        tellUser("Cannot open " + path + ": " + map.reason, true);
        return false;
    }
    loadMapBytes(map.bytes.data(), map.bytes.size());
    EditorState& s = editorState;
    s.mapPath = path;
    s.mapName = name;
    s.fileLength = map.length;
    s.unsaved = false;
    s.level = EDITOR_FIRST_LEVEL;
    s.cursorRow = std::min(playerRowOn(s.level), LEVEL_SIDE - 1);
    s.cursorCol = std::min(playerColOn(s.level), LEVEL_SIDE - 1);
    endSelection();
    s.drawMode = false;
    s.mouseStroke = false;
    clearHistory();
    s.mode = EditorMode::EDITING;
    if (map.missing) {
        tellUser("A new map: it is written when you save it (Ctrl+S)");
    } else {
        tellUser(map.warning.empty() ? "Opened " + path : "Opened " + path + ": " + map.warning);
    }
    offerWaitingRecovery();
    s.redraw = true;
    return true;
}

MapSave saveOpenMap(bool cutAgreed) {
    EditorState& s = editorState;
    endEdit();
    if (s.fileLength > MAP_FILE_BYTES && !cutAgreed) {
        s.mode = EditorMode::CONFIRM_CUT;
        s.redraw = true;
        return {false, true, 0};
    }
    const std::filesystem::path folder = std::filesystem::path(s.mapPath).parent_path();
    // The error is dropped because a folder that could not be made shows up as a failure of
    // saveMap below.
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directory(folder, ignored);
    }
    const WriteResult saved = saveMap(s.mapPath);
    if (!saved) {
        const std::string disk = saved.oldBytesAt.empty()
                                     ? "the file on disk is unchanged"
                                     : "its old bytes are kept in " + saved.oldBytesAt;
        tellUser("Cannot save " + s.mapPath + ": " + saved.reason + "; " + disk, true);
        return {false, false, saved.error};
    }
    s.unsaved = false;
    // The file is now exactly one map long, so the next save does not ask about cutting again.
    s.fileLength = MAP_FILE_BYTES;
    markHistorySaved();
    discardOwnRecovery();
    tellUser(savedMapMessage(s.mapPath));
    return {true, false, 0};
}

}  // namespace glyphcave
