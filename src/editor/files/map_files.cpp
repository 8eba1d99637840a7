// Opening and saving the map being edited.
#include "editor/files/map_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "editor/figures/map_summary.h"
#include "editor/files/recovery_files.h"
#include "editor/files/recovery_offer.h"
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
    s.diskStamp = fileStampOf(path);
    s.unsaved = false;
    s.level = FIRST_LEVEL;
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

std::string fileStampOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "";
    }
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

MapSave saveOpenMap(bool cutAgreed, bool overwriteAgreed) {
    EditorState& s = editorState;
    endEdit();
    if (s.fileLength > MAP_FILE_BYTES && !cutAgreed) {
        s.mode = EditorMode::CONFIRM_CUT;
        s.redraw = true;
        return {false, true, 0};
    }
    // Another editor saved this map meanwhile: its change is not written over unasked.
    if (!overwriteAgreed && fileStampOf(s.mapPath) != s.diskStamp) {
        s.mode = EditorMode::CONFIRM_OVERWRITE;
        s.redraw = true;
        return {false, true, 0};
    }
    const std::filesystem::path folder = std::filesystem::path(s.mapPath).parent_path();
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
        if (!saved.oldBytesAt.empty()) {
            s.diskStamp = fileStampOf(s.mapPath);  // the change on disk is this save's own
        }
        return {false, false, saved.error};
    }
    s.unsaved = false;
    s.fileLength = MAP_FILE_BYTES;
    s.diskStamp = fileStampOf(s.mapPath);
    markHistorySaved();
    discardOwnRecovery();
    tellUser(savedMapMessage(s.mapPath));
    return {true, false, 0};
}

}  // namespace glyphcave
