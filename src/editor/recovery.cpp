// Unsaved changes kept beside the map when the window is closed, and offered again.
#include "editor/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "shell/file_access.h"

namespace glyphcave {

std::string recoveryPathOf(const std::string& mapPath) {
    return mapPath + ".recovered";
}

bool recoveryWaiting(const std::string& mapPath) {
    struct stat info;
    return stat(recoveryPathOf(mapPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeRecovery() {
    // A new map's folder may not be there yet; the changes are kept all the same.
    const std::filesystem::path folder = std::filesystem::path(editorState.mapPath).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directory(folder, ignored);
    }
    return writeFileAtomically(recoveryPathOf(editorState.mapPath), mapFileBytes());
}

bool restoreRecovery() {
    std::vector<uint8_t> bytes;
    if (!readFileStart(recoveryPathOf(editorState.mapPath), MAP_FILE_BYTES, bytes)) {
        return false;
    }
    loadMapBytes(bytes.data(), bytes.size());
    forgetSavedState();
    editorState.unsaved = true;
    editorState.redraw = true;
    return true;
}

void discardRecovery(const std::string& mapPath) {
    unlink(recoveryPathOf(mapPath).c_str());
}

}  // namespace glyphcave
