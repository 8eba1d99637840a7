// Opening and saving the map being edited.
#include "editor/map_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "editor/editor_state.h"
#include "editor/map_summary.h"
#include "editor/recovery.h"
#include "editor/recovery_offer.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "levels/map_check.h"
#include "shell/file_access.h"

namespace glyphcave {

std::string namedMapFile(const std::string& name) {
    return "maps/" + name + ".map";
}

bool openMap(const std::string& path, const std::string& name) {
    struct stat info;
    const bool present = stat(path.c_str(), &info) == 0;
    std::vector<uint8_t> bytes;
    if (present && !readFileStart(path, MAP_FILE_BYTES, bytes)) {
        tellUser("Cannot open " + path + ": it is no map file that can be read", true);
        return false;
    }
    loadMapBytes(bytes.data(), bytes.size());
    EditorState& s = editorState;
    s.mapPath = path;
    s.mapName = name;
    s.unsaved = false;
    s.level = EDITOR_FIRST_LEVEL;
    s.cursorRow = std::min(playerRowOn(s.level), LEVEL_SIDE - 1);
    s.cursorCol = std::min(playerColOn(s.level), LEVEL_SIDE - 1);
    s.selecting = false;
    s.drawMode = false;
    s.mouseStroke = false;
    clearHistory();
    s.mode = EditorMode::EDITING;
    if (!present) {
        tellUser("A new map: it is written when you save it (Ctrl+S)");
    } else {
        const std::string warning = lengthWarning(static_cast<uint64_t>(info.st_size));
        tellUser(warning.empty() ? "Opened " + path : "Opened " + path + ": " + warning);
    }
    offerWaitingRecovery();
    s.redraw = true;
    return true;
}

bool saveOpenMap() {
    EditorState& s = editorState;
    endEdit();
    const std::filesystem::path folder = std::filesystem::path(s.mapPath).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directory(folder, ignored);
    }
    errno = 0;
    if (!saveMap(s.mapPath)) {
        const int fault = errno;
        tellUser("Cannot save " + s.mapPath +
                     (fault != 0 ? ": " + std::string(std::strerror(fault)) : "") +
                     "; the file on disk is unchanged",
                 true);
        errno = fault;  // for save as, which is offered when the map cannot be written
        return false;
    }
    s.unsaved = false;
    markHistorySaved();
    discardOwnRecovery();
    tellUser(savedMapMessage(s.mapPath));
    return true;
}

}  // namespace glyphcave
