// Save as: the player's changes always have a place to go, even from a cave he cannot write.
#include "editor/files/save_as.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/files/map_chooser.h"
#include "editor/files/map_files.h"
#include "editor/files/recovery_files.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"

namespace glyphcave {

namespace {

constexpr int ESCAPE = 27;

bool refusedForPermission(int fault) {
    return fault == EACCES || fault == EPERM || fault == EROFS;
}

void saveUnder(const std::string& path, const std::string& name) {
    EditorState& s = editorState;
    const std::string oldPath = s.mapPath;
    const std::string oldName = s.mapName;
    const uint64_t oldLength = s.fileLength;
    s.mapPath = path;
    s.mapName = name;
    s.fileLength = 0;  // a new file: nothing of a long old one is cut
    // Replacing a map of that name was agreed to, or there is none.
    const std::string oldStamp = s.diskStamp;
    s.diskStamp = fileStampOf(path);
    // On success the old map's recovery file goes with the rest: its changes are saved here.
    if (!saveOpenMap()) {
        s.mapPath = oldPath;
        s.mapName = oldName;
        s.fileLength = oldLength;
        s.diskStamp = oldStamp;
    }
}

std::string nameOfMapFile(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

bool saveOrOfferSaveAs() {
    EditorState& s = editorState;
    if (s.mapPath == DEFAULT_MAP_PATH) {
        askSaveAs(std::string(DEFAULT_MAP_PATH) + " is the game's own cave: save it as a new map");
        return false;
    }
    const MapSave save = saveOpenMap();
    if (save) {
        return true;
    }
    if (!save.askedFirst && refusedForPermission(save.error)) {
        // A map that may be written itself was refused for the copy of its old bytes that a
        // write in place keeps first (a linked map, a folder that takes no new file).
        askSaveAs(access(s.mapPath.c_str(), W_OK) == 0
                      ? "No copy of " + s.mapPath +
                            " could be kept, beside it or here, so it was not written over: "
                            "save it as a new map"
                      : "You may not write " + s.mapPath + ": save it as a new map");
    }
    return false;
}

void askSaveAs(const std::string& reason) {
    EditorState& s = editorState;
    s.mode = EditorMode::PROMPT;
    s.promptKind = PromptKind::SAVE_AS_NAME;
    s.promptText.clear();
    tellUser(reason);
}

void saveAsName(const std::string& name) {
    EditorState& s = editorState;
    s.mode = EditorMode::EDITING;
    s.redraw = true;
    if (!isPortableMapName(name)) {
        tellUser(refusedMapName(name), true);
        return;
    }
    const std::string path = mapPathOf(name);
    struct stat info;
    if (path != s.mapPath && lstat(path.c_str(), &info) == 0) {
        s.saveAsPath = path;
        s.mode = EditorMode::CONFIRM_REPLACE;
        return;
    }
    saveUnder(path, name);
}

void confirmReplaceKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    if (code == 'y' || code == 'Y') {
        s.mode = EditorMode::EDITING;
        saveUnder(s.saveAsPath, nameOfMapFile(s.saveAsPath));
    } else if (code == 'n' || code == 'N' || code == ESCAPE) {
        s.mode = EditorMode::EDITING;
        tellUser("Not saved: " + s.saveAsPath + " stays as it was");
    }
}

std::string replaceQuestion() {
    return editorState.saveAsPath + " is there already. Replace it? (Y/N)";
}

void confirmOverwriteKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    const int key = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    if (key == 'o') {
        s.mode = EditorMode::EDITING;
        saveOpenMap(true, true);
    } else if (key == 'a') {
        askSaveAs(s.mapPath + " keeps the other change: save yours as a new map");
    } else if (key == 'c' || code == 27) {
        s.mode = EditorMode::EDITING;
        tellUser("Not saved: " + s.mapPath + " keeps the change saved elsewhere");
    }
}

std::string overwriteQuestion() {
    return editorState.mapPath +
           " was saved elsewhere since you opened it: O overwrites it, A saves as, C cancels";
}

}  // namespace glyphcave
