// The questions about kept recovery files: nothing kept is lost or restored by one stray key.
#include "editor/files/recovery_offer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/files/recovery_files.h"
#include "levels/level_store.h"
#include "shell/file_writes.h"

namespace glyphcave {

namespace {

constexpr int ESCAPE = 27;

// The recovery files of the open map, then the copies of its old bytes that a save in place
// left when it did not end (the map itself may be half written then).
std::vector<std::string> offers() {
    std::vector<std::string> all = waitingRecoveries(editorState.mapPath);
    for (const std::string& copy : keptCopiesOf(editorState.mapPath)) {
        all.push_back(copy);
    }
    return all;
}

bool offersACopy() {
    const std::vector<std::string> copies = keptCopiesOf(editorState.mapPath);
    return std::find(copies.begin(), copies.end(), editorState.offeredRecovery) != copies.end();
}

bool isKey(int code, char letter) {
    return code == letter || code == letter - 'a' + 'A';
}

void askAbout(const std::string& path) {
    EditorState& s = editorState;
    s.offeredRecovery = path;
    s.mode = EditorMode::OFFER_RECOVERY;
    s.redraw = true;
}

void restoreOffered() {
    EditorState& s = editorState;
    s.mode = EditorMode::EDITING;
    const bool copy = offersACopy();
    if (restoreRecovery(s.offeredRecovery)) {
        if (copy) {
            // The copy becomes a recovery file of this session, so the next write in place
            // finds its name free; it stays where no recovery file can be written.
            const std::string kept = s.offeredRecovery;
            s.recoveryPath.clear();
            s.recoveryBytes.clear();
            if (writeRecovery()) {
                discardRecoveryFile(kept);
            }
        }
        tellUser(copy ? "Restored the map as it was before the save that did not end; Ctrl+S "
                        "saves it"
                      : "Restored the unsaved changes; Ctrl+S saves them");
    } else {
        tellUser("The recovery file " + s.offeredRecovery + " cannot be read", true);
    }
}

void keepAll() {
    editorState.mode = EditorMode::EDITING;
    tellUser(offersACopy() ? "The copy is kept for the next time"
                           : "The recovery file is kept for the next time");
}

void deleteOffered() {
    EditorState& s = editorState;
    const bool copy = offersACopy();
    discardRecoveryFile(s.offeredRecovery);
    const std::vector<std::string> waiting = offers();
    if (!waiting.empty()) {
        askAbout(waiting.front());
        return;
    }
    s.mode = EditorMode::EDITING;
    tellUser(copy ? "The copy is deleted" : "The recovery file is deleted");
}

}  // namespace

void offerWaitingRecovery() {
    EditorState& s = editorState;
    s.recoveryPath.clear();
    s.recoveryBytes.clear();
    s.recoveryDue = -1;
    s.offeredRecovery.clear();
    const std::vector<std::string> waiting = offers();
    if (!waiting.empty()) {
        askAbout(waiting.front());
    }
}

void recoveryOfferKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    const bool whole = recoveryLength(s.offeredRecovery) == MAP_FILE_BYTES;
    switch (s.mode) {
        case EditorMode::OFFER_RECOVERY:
            if (isKey(code, 'y')) {
                if (whole) {
                    restoreOffered();
                } else {
                    s.mode = EditorMode::CONFIRM_PARTIAL_RESTORE;
                }
            } else if (isKey(code, 'n')) {
                s.mode = EditorMode::CONFIRM_DISCARD_RECOVERY;
            } else if (code == ESCAPE) {
                keepAll();
            }
            break;
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            if (isKey(code, 'y')) {
                restoreOffered();
            } else if (isKey(code, 'n') || code == ESCAPE) {
                s.mode = EditorMode::OFFER_RECOVERY;
            }
            break;
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
            if (isKey(code, 'y')) {
                deleteOffered();
            } else if (isKey(code, 'n') || code == ESCAPE) {
                s.mode = EditorMode::OFFER_RECOVERY;
            }
            break;
        default:
            break;
    }
}

std::string recoveryQuestion() {
    const EditorState& s = editorState;
    const int64_t length = recoveryLength(s.offeredRecovery);
    const std::string bytes = std::to_string(length < 0 ? 0 : length);
    const std::string whole = std::to_string(MAP_FILE_BYTES);
    switch (s.mode) {
        case EditorMode::OFFER_RECOVERY: {
            const std::string size = length == MAP_FILE_BYTES
                                         ? ""
                                         : " (" + bytes + " bytes, a whole map has " + whole + ")";
            if (offersACopy()) {
                return "A save of this map did not end: its bytes from before it are kept in " +
                       s.offeredRecovery + size + ". Restore them? (Y/N)";
            }
            return "Unsaved changes of this map were kept" + size + ". Restore them? (Y/N)";
        }
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            if (length > MAP_FILE_BYTES) {
                return "The file holds " + bytes + " bytes, not a whole map: the " +
                       std::to_string(length - MAP_FILE_BYTES) + " bytes beyond a map's " + whole +
                       " are dropped. Restore it all the same? (Y/N)";
            }
            return "The file holds " + bytes +
                   " bytes, not a whole map: the rest reads as zeros. " +
                   "Restore it all the same? (Y/N)";
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
            return offersACopy() ? "Delete the copy " + s.offeredRecovery + " for good? (Y/N)"
                                 : "Delete the kept changes for good? (Y/N)";
        default:
            return "";
    }
}

}  // namespace glyphcave
