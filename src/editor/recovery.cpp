// Unsaved changes kept beside the map when the window is closed, and offered again.
#include "editor/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "editor/editor_state.h"
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "shell/file_access.h"

namespace glyphcave {

namespace {

constexpr size_t NAME_LIMIT = 255;  // bytes in one file name
constexpr const char* RECOVERY_ENDING = ".recovered";

// FNV-1a: the same name always gives the same short tag.
uint32_t nameTag(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

}  // namespace

std::string recoveryPathOf(const std::string& mapPath) {
    const size_t slash = mapPath.rfind('/');
    const size_t nameLength =
        slash == std::string::npos ? mapPath.size() : mapPath.size() - slash - 1;
    const std::string ending = RECOVERY_ENDING;
    if (nameLength + ending.size() <= NAME_LIMIT) {
        return mapPath + ending;
    }
    // A name too long for the ending: its start, and a tag of the whole name to tell it apart.
    char tag[10];
    std::snprintf(tag, sizeof tag, "~%08x", nameTag(mapPath));
    const size_t keep = NAME_LIMIT - ending.size() - (sizeof tag - 1);
    return mapPath.substr(0, mapPath.size() - nameLength + keep) + tag + ending;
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
    return writeFileAtomically(recoveryPathOf(editorState.mapPath), mapFileBytes()).written;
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
