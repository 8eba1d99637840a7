// The list of maps the editor starts with.
#include "editor/files/map_chooser.h"

#include <algorithm>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "editor/files/map_files.h"
#include "editor/files/recovery_files.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "shell/file_access.h"

namespace glyphcave {

std::vector<std::string> mapPathsToChoose() {
    std::vector<std::string> paths;
    if (isRegularFile(DEFAULT_MAP_PATH)) {
        paths.push_back(DEFAULT_MAP_PATH);
    }
    for (const std::string& name : listedMapNames()) {
        paths.push_back(mapPathOf(name));
    }
    return paths;
}

std::string playedLevelsNote(const std::string& path) {
    const MapFileRead map = readMapFile(path, false);
    if (!map.read) {
        return map.missing ? "" : "(cannot be read)";
    }
    const int levels = playedLevelCount(map.bytes.data(), map.bytes.size());
    // Appended piece by piece: GCC 12 takes "(" + a string for an overlapping copy.
    std::string note = "(";
    note += std::to_string(levels);
    note += levels == 1 ? " level)" : " levels)";
    return note;
}

std::vector<std::string> playedLevelsNotes(const std::vector<std::string>& paths) {
    std::vector<std::string> notes;
    for (const std::string& path : paths) {
        notes.push_back(playedLevelsNote(path));
    }
    return notes;
}

void openChooser() {
    EditorState& s = editorState;
    s.chooserPaths = mapPathsToChoose();
    // A new map never saved, whose changes wait in a recovery file, is listed too ("data/..."
    // sorts before "maps/...").
    for (const std::string& path : recoveredOnlyMaps()) {
        s.chooserPaths.insert(std::upper_bound(s.chooserPaths.begin(), s.chooserPaths.end(), path),
                              path);
    }
    s.chooserNotes = playedLevelsNotes(s.chooserPaths);
    s.chooserEntry = std::clamp(s.chooserEntry, 0, static_cast<int>(s.chooserPaths.size()));
    s.mapPath.clear();
    s.mapName.clear();
    s.mode = EditorMode::CHOOSER;
    s.redraw = true;
}

void chooseHighlightedMap() {
    EditorState& s = editorState;
    if (s.chooserEntry >= static_cast<int>(s.chooserPaths.size())) {
        s.mode = EditorMode::PROMPT;
        s.promptKind = PromptKind::NEW_MAP_NAME;
        s.promptText.clear();
        s.redraw = true;
        return;
    }
    const std::string path = s.chooserPaths[static_cast<size_t>(s.chooserEntry)];
    const std::string file = std::filesystem::path(path).filename().string();
    openMap(path, file.substr(0, file.size() - std::string(MAP_EXTENSION).size()));
}

std::string refusedMapName(const std::string& name) {
    // Appended piece by piece: GCC 12 takes "\"" + a string for an overlapping copy.
    std::string refusal = "\"";
    refusal += name.substr(0, 40);
    refusal += "\" is refused: a map name holds up to 100 letters, digits, - and _ only";
    return refusal;
}

void chooseNewMapName(const std::string& name) {
    if (!isPortableMapName(name)) {
        openChooser();
        tellUser(refusedMapName(name), true);
        return;
    }
    if (!openMap(mapPathOf(name), name)) {
        openChooser();
    }
}

void leaveMap() {
    endEdit();
    clearHistory();
    if (editorState.startedByName) {
        editorState.quit = true;
        return;
    }
    editorState.message.clear();
    openChooser();
}

}  // namespace glyphcave
