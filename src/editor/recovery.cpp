// Unsaved changes kept beside the map: when the window closes, every 30 s while they stay
// unsaved, and when the program ends through exit.
#include "editor/recovery.h"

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
#include "editor/undo_history.h"
#include "levels/level_store.h"
#include "levels/map_folder.h"
#include "levels/map_selection.h"
#include "platform/platform.h"
#include "shell/file_access.h"
#include "shell/file_writes.h"

namespace glyphcave {

namespace {

constexpr const char* RECOVERY_ENDING = ".recovered";

// lstat does not follow links, so anything that has the name counts, even a folder or a link that
// leads nowhere. firstFreeRecovery therefore passes over such names too.
bool isFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The first number no file takes, so a kept file is never written over; "" when all are taken.
std::string firstFreeRecovery(const std::string& mapPath) {
    for (int number = 1; number <= MOST_RECOVERY_FILES; ++number) {
        const std::string path = recoveryPathOf(mapPath, number);
        if (!isFile(path)) {
            return path;
        }
    }
    return "";
}

void writeRecoveryAtExit() {
    const EditorState& s = editorState;
    // Bytes equal to those last kept are already in the recovery file, so nothing is written or
    // reported for them.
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
    std::string ending = RECOVERY_ENDING;
    if (number > 1) {
        ending += '.';
        ending += std::to_string(number);
    }
    return folderPrefixOf(mapPath) + shortenedName(fileNameOf(mapPath), ending);
}

std::vector<std::string> waitingRecoveries(const std::string& mapPath) {
    std::vector<std::string> waiting;
    for (int number = 1; number <= MOST_RECOVERY_FILES; ++number) {
        const std::string path = recoveryPathOf(mapPath, number);
        if (isRegularFile(path)) {
            waiting.push_back(path);
        }
    }
    return waiting;
}

bool recoveryWaiting(const std::string& mapPath) {
    return !waitingRecoveries(mapPath).empty();
}

std::vector<std::string> recoveredOnlyMaps(const std::string& folder) {
    const std::string ending = std::string(MAP_EXTENSION) + RECOVERY_ENDING;
    std::vector<std::string> maps;
    for (const std::string& name : regularFileNames(folder)) {
        // "NAME.map.recovered", or a numbered one beside it: ".recovered.2" ...
        const size_t at = name.rfind(ending);
        if (at == std::string::npos || at == 0) {
            continue;
        }
        const std::string number = name.substr(at + ending.size());
        // After the ending comes either nothing or a dot and at least one digit:
        // "cave.map.recovered.2" passes, "cave.map.recovered." and "cave.map.recovered.x" do not.
        if (!number.empty() && (number[0] != '.' || number.size() < 2 ||
                                number.find_first_not_of("0123456789", 1) != std::string::npos)) {
            continue;
        }
        const std::string map = folder + "/" + name.substr(0, at + strlen(MAP_EXTENSION));
        // Several numbered files of one map give a single entry, and a map whose own file is there
        // gives none.
        if (!isFile(map) && std::find(maps.begin(), maps.end(), map) == maps.end()) {
            maps.push_back(map);
        }
    }
    return maps;
}

bool writeRecovery() {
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
    // The name is chosen once and then kept, so later writes replace the session's own file
    // instead of taking a new number each time.
    if (s.recoveryPath.empty()) {
        s.recoveryPath = firstFreeRecovery(s.mapPath);
        if (s.recoveryPath.empty()) {
            return false;
        }
    }
    std::string bytes = mapFileBytes();
    if (!writeFileAtomically(s.recoveryPath, bytes)) {
        return false;
    }
    // Set only after the write has succeeded; after a failure the bytes still differ, and the next
    // due time tries again.
    s.recoveryBytes = std::move(bytes);
    return true;
}

void keepRecoveryWhenDue() {
    EditorState& s = editorState;
    if (s.mapPath.empty() || !s.unsaved) {
        s.recoveryDue = -1;
        return;
    }
    const double now = clockSeconds();
    // The first call that finds unsaved changes only starts the clock, so the first write comes
    // one full interval later.
    if (s.recoveryDue < 0) {
        s.recoveryDue = now + RECOVERY_INTERVAL_SECONDS;
        return;
    }
    if (now < s.recoveryDue) {
        return;
    }
    // Moved on before the write, so a write that fails is repeated once per interval and not on
    // every call.
    s.recoveryDue = now + RECOVERY_INTERVAL_SECONDS;
    if (mapFileBytes() != s.recoveryBytes && !writeRecovery()) {
        tellUser("The unsaved changes cannot be kept in a recovery file: save them soon", true);
    }
}

double recoveryDueSeconds() {
    return editorState.recoveryDue;
}

void keepRecoveryAtExit() {
    static bool registered = false;
    // atexit runs a function once for each time it was registered, so the flag keeps repeated
    // calls from adding the handler again.
    if (!registered) {
        registered = true;
        std::atexit(writeRecoveryAtExit);
    }
}

int64_t recoveryLength(const std::string& path) {
    struct stat info;
    // stat follows a link, unlike isFile, so the length is that of the file it leads to.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

bool restoreRecovery(const std::string& path) {
    const MapFileRead recovered = readMapFile(path, false);
    // The store is not touched before the read has succeeded, so a failure leaves the open map as
    // it was.
    if (!recovered.read) {
        return false;
    }
    EditorState& s = editorState;
    loadMapBytes(recovered.bytes.data(), recovered.bytes.size());
    forgetSavedState();
    s.unsaved = true;
    s.redraw = true;
    // From here on the restored file is the session's own: later writes go to it, and a successful
    // save deletes it.
    s.recoveryPath = path;
    // Taken from the store and not from the file, because later comparisons use mapFileBytes() as
    // well; a short file could otherwise look changed at once.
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
    // With both cleared, the next write looks for a free name again and is not skipped for
    // matching a file that is gone.
    s.recoveryPath.clear();
    s.recoveryBytes.clear();
}

}  // namespace glyphcave
