// Unsaved changes kept beside the map: when the window closes, every 30 s while they stay
// unsaved, and when the program ends through exit.
#include "editor/files/recovery_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/edits/undo_history.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"
#include "platform/platform.h"
#include "shell/file_access.h"
#include "shell/file_writes.h"

namespace glyphcave {

namespace {

constexpr const char* RECOVERY_ENDING = ".recovered";

bool isFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string recoveryEnding(int number) {
    std::string ending = RECOVERY_ENDING;
    if (number > 1) {
        ending += '.';
        ending += std::to_string(number);
    }
    return ending;
}

// The map's whole path as one file name: each '/' and '%' written as %2F and %25, so maps of
// one name in different folders keep apart.
std::string flatPathOf(const std::string& mapPath) {
    std::error_code ignored;
    const std::string whole = std::filesystem::absolute(mapPath, ignored).lexically_normal();
    std::string flat;
    for (char c : whole.empty() ? mapPath : whole) {
        flat += c == '/' ? "%2F" : c == '%' ? "%25" : std::string(1, c);
    }
    return flat;
}

// A folder of this user's own in the system's temporary folder, made when missing: never one
// that another user made or a link to one, since the atomic write follows links.
std::string ownTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string folder = std::string(base && *base ? base : "/tmp") + "/glyphcave-" +
                               std::to_string(static_cast<unsigned long>(getuid()));
    mkdir(folder.c_str(), 0700);
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return "";
    }
    return folder;
}

// The player's folder, where the installed launcher runs the game, when it is there.
std::string playerFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (data && *data == '/') {
        folder = std::string(data) + "/glyphcave";
    } else if (home && *home == '/') {
        folder = std::string(home) + "/.local/share/glyphcave";
    }
    struct stat info;
    return !folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder
                                                                                        : "";
}

// Where the recovery files of a map go when its own folder takes none: the folder the editor
// runs in, the player's folder, the system's temporary folder, each once.
std::vector<std::string> fallBackFolders() {
    std::vector<std::string> folders;
    std::error_code ignored;
    for (const std::string& folder :
         {std::filesystem::current_path(ignored).string(), playerFolder(), ownTemporaryFolder()}) {
        bool twice = false;
        for (const std::string& earlier : folders) {
            twice = twice || std::filesystem::equivalent(earlier, folder, ignored);
        }
        if (!folder.empty() && !twice) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::string fallBackRecoveryPath(const std::string& folder, const std::string& mapPath,
                                 int number) {
    return folder + "/" + shortenedName(flatPathOf(mapPath), recoveryEnding(number));
}

// Every place a recovery file of the map may be: beside it first, then the fall-back folders;
// numbers 1..MOST_RECOVERY_FILES in each.
std::vector<std::string> recoveryPlaces(const std::string& mapPath) {
    std::vector<std::string> places;
    for (int number = 1; number <= MOST_RECOVERY_FILES; ++number) {
        places.push_back(recoveryPathOf(mapPath, number));
    }
    for (const std::string& folder : fallBackFolders()) {
        for (int number = 1; number <= MOST_RECOVERY_FILES; ++number) {
            places.push_back(fallBackRecoveryPath(folder, mapPath, number));
        }
    }
    return places;
}

// The first free name in each place that may take the map's recovery file, beside it first; a
// kept file is never written over.
std::vector<std::string> freeRecoveryPaths(const std::string& mapPath) {
    std::vector<std::string> free;
    std::string lastFolder;
    for (const std::string& path : recoveryPlaces(mapPath)) {
        const std::string folder = folderPrefixOf(path);
        if (folder != lastFolder && !isFile(path)) {
            free.push_back(path);
            lastFolder = folder;
        }
    }
    return free;
}

void writeRecoveryAtExit() {
    const EditorState& s = editorState;
    if (s.mapPath.empty() || !s.unsaved || mapFileBytes() == s.recoveryBytes) {
        return;
    }
    if (writeRecovery()) {
        std::fprintf(stderr, "map_edit: the unsaved changes of %s are kept in %s\n",
                     s.mapPath.c_str(), s.recoveryPath.c_str());
    } else {
        std::fprintf(stderr, "map_edit: the unsaved changes of %s could not be kept\n",
                     s.mapPath.c_str());
    }
}

}  // namespace

std::string recoveryPathOf(const std::string& mapPath, int number) {
    return folderPrefixOf(mapPath) + shortenedName(fileNameOf(mapPath), recoveryEnding(number));
}

std::vector<std::string> waitingRecoveries(const std::string& mapPath) {
    std::vector<std::string> waiting;
    for (const std::string& path : recoveryPlaces(mapPath)) {
        if (isRegularFile(path)) {
            waiting.push_back(path);
        }
    }
    return waiting;
}

bool recoveryWaiting(const std::string& mapPath) {
    return !waitingRecoveries(mapPath).empty();
}

std::vector<std::string> recoveredOnlyMaps() {
    const std::string ending = std::string(MAP_EXTENSION) + RECOVERY_ENDING;
    std::vector<std::string> maps;
    for (const std::string& name : regularFileNames(MAP_FOLDER)) {
        // "NAME.map.recovered", or a numbered one beside it: ".recovered.2" ...
        const size_t at = name.rfind(ending);
        if (at == std::string::npos || at == 0) {
            continue;
        }
        const std::string number = name.substr(at + ending.size());
        if (!number.empty() && (number[0] != '.' || number.size() < 2 ||
                                number.find_first_not_of("0123456789", 1) != std::string::npos)) {
            continue;
        }
        const std::string map = mapPathOf(name.substr(0, at));
        if (!isFile(map) && std::find(maps.begin(), maps.end(), map) == maps.end()) {
            maps.push_back(map);
        }
    }
    return maps;
}

bool writeRecovery() {
    return writeRecoveryOf(mapFileBytes());
}

bool writeRecoveryOf(std::string bytes) {
    EditorState& s = editorState;
    if (s.mapPath.empty()) {
        return false;
    }
    // A new map's folder may not be there yet; the changes are kept all the same.
    const std::filesystem::path folder = std::filesystem::path(s.mapPath).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directory(folder, ignored);
    }
    // The session's own file first; where it cannot be written (a full disk, a folder that
    // takes no new file), the first free name beside the map, then in each fall-back folder.
    std::vector<std::string> places = freeRecoveryPaths(s.mapPath);
    if (!s.recoveryPath.empty()) {
        places.insert(places.begin(), s.recoveryPath);
    }
    for (const std::string& path : places) {
        if (writeFileAtomically(path, bytes)) {
            if (path != s.recoveryPath && !s.recoveryPath.empty()) {
                discardRecoveryFile(s.recoveryPath);  // an older state of the same work
            }
            s.recoveryPath = path;
            s.recoveryBytes = std::move(bytes);
            return true;
        }
    }
    return false;
}

void keepRecoveryWhenDue() {
    keepRecoveryOfWhenDue(mapFileBytes());
}

void keepRecoveryOfWhenDue(const std::string& mapBytes) {
    EditorState& s = editorState;
    if (s.mapPath.empty() || !s.unsaved) {
        s.recoveryDue = -1;
        return;
    }
    const double now = clockSeconds();
    if (s.recoveryDue < 0) {
        s.recoveryDue = now + RECOVERY_INTERVAL_SECONDS;
        return;
    }
    if (now < s.recoveryDue) {
        return;
    }
    s.recoveryDue = now + RECOVERY_INTERVAL_SECONDS;
    if (mapBytes != s.recoveryBytes && !writeRecoveryOf(mapBytes)) {
        tellUser("The unsaved changes cannot be kept in a recovery file: save them soon", true);
    }
}

double recoveryDueSeconds() {
    return editorState.recoveryDue;
}

void keepRecoveryAtExit() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(writeRecoveryAtExit);
    }
}

int64_t recoveryLength(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

bool restoreRecovery(const std::string& path) {
    const MapFileRead recovered = readMapFile(path, false);
    if (!recovered.read) {
        return false;
    }
    EditorState& s = editorState;
    loadMapBytes(recovered.bytes.data(), recovered.bytes.size());
    forgetSavedState();
    s.unsaved = true;
    s.redraw = true;
    s.recoveryPath = path;
    s.recoveryBytes = mapFileBytes();
    return true;
}

void discardRecoveryFile(const std::string& path) {
    unlink(path.c_str());
}

void discardOwnRecovery() {
    EditorState& s = editorState;
    if (!s.recoveryPath.empty()) {
        discardRecoveryFile(s.recoveryPath);
    }
    s.recoveryPath.clear();
    s.recoveryBytes.clear();
}

}  // namespace glyphcave
