// The link key: the saved map, packed into a link, on the clipboard.
#include "editor/files/map_sharing.h"

#include "editor/editor_state.h"
#include "editor/files/map_files.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_link.h"
#include "platform/platform.h"

namespace glyphcave {

namespace {

// The game's own cave goes out under this name, and is kept in the receiver's maps/.
constexpr const char* DEFAULT_MAP_LINK_NAME = "default";

}  // namespace

std::string linkNameOf(const std::string& path) {
    if (path == DEFAULT_MAP_PATH) {
        return DEFAULT_MAP_LINK_NAME;
    }
    const std::string folder = MAP_FOLDER;
    const std::string ending = MAP_EXTENSION;
    if (path.size() <= folder.size() + ending.size() || !path.starts_with(folder) ||
        !path.ends_with(ending)) {
        return "";
    }
    std::string name = path.substr(folder.size(), path.size() - folder.size() - ending.size());
    return isPortableMapName(name) ? name : "";
}

void copyMapLink() {
    if (editorState.mapPath.empty()) {
        return;
    }
    const std::string name = linkNameOf(editorState.mapPath);
    if (name.empty()) {
        tellUser("A link takes a name of letters, digits, - and _: save as one first", true);
        return;
    }
    // A link carries the file, so the map as it is on screen must be in it first.
    if (editorState.unsaved && !saveOpenMap()) {
        return;
    }
    const MapFileRead file = readMapFile(editorState.mapPath, false);
    if (!file.read || file.bytes.size() != MAP_FILE_BYTES) {
        tellUser("No link: the saved map cannot be read back" +
                     (file.reason.empty() ? std::string() : ": " + file.reason),
                 true);
        return;
    }
    const std::string fragment = mapLinkFragment(name, file.bytes);
    if (fragment.empty()) {
        tellUser("No link: the map cannot be packed", true);
        return;
    }
    const std::string link = linkPageAddress() + fragment;
    putOnClipboard(link);
    tellUser("Link on the clipboard (" + std::to_string(link.size()) + " characters): " + link);
}

}  // namespace glyphcave
