// The questions about kept recovery files: nothing kept is lost or restored by one stray key.
#include "editor/recovery_offer.h"

#include <vector>

#include "editor/editor_state.h"
#include "editor/recovery.h"
#include "levels/level_store.h"

namespace glyphcave {

namespace {

// Runs the questions about a map's recovery files as a small state machine kept in editorState:
// the mode says which question is open, and offeredRecovery names the file it is about.
// offerWaitingRecovery starts it once mapPath is set, recoveryOfferKey moves it on by one typed
// byte, and recoveryQuestion gives the text for the mode. The last two each measure the file
// afresh, so they go by its length at that moment.
constexpr int ESCAPE = 27;

// `letter` must be lower case; the capital is worked out from it: 'y' - 'a' + 'A' is 121 - 97 + 65
// = 89, which is 'Y'.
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
    // Set before the attempt, so a file that cannot be read also ends the questions. Nothing here
    // deletes that file.
    s.mode = EditorMode::EDITING;
    if (restoreRecovery(s.offeredRecovery)) {
        tellUser("Restored the unsaved changes; Ctrl+S saves them");
    } else {
        tellUser("The recovery file " + s.offeredRecovery + " cannot be read", true);
    }
}

void keepAll() {
    editorState.mode = EditorMode::EDITING;
    tellUser("The recovery file is kept for the next time");
}

void deleteOffered() {
    EditorState& s = editorState;
    discardRecoveryFile(s.offeredRecovery);
    // The list is read again after the deletion: with ".recovered" gone and ".recovered.2" left,
    // the second is now in front and is offered next.
    const std::vector<std::string> waiting = waitingRecoveries(s.mapPath);
    if (!waiting.empty()) {
        askAbout(waiting.front());
        return;
    }
    s.mode = EditorMode::EDITING;
    tellUser("The recovery file is deleted");
}

}  // namespace

void offerWaitingRecovery() {
    EditorState& s = editorState;
    // These fields may still describe the map that was open before. A recoveryPath left standing
    // would tie this map's session to the other map's file.
    s.recoveryPath.clear();
    s.recoveryBytes.clear();
    s.recoveryDue = -1;
    s.offeredRecovery.clear();
    const std::vector<std::string> waiting = waitingRecoveries(s.mapPath);
    if (!waiting.empty()) {
        askAbout(waiting.front());
    }
}

void recoveryOfferKey(int code) {
    EditorState& s = editorState;
    s.redraw = true;
    // An unreadable file has length -1, so it counts as not whole and gets the second question
    // before restoreOffered reports the failure.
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
                // Back to the offer, not out of it: from here Escape has to be pressed twice to
                // keep the files and start editing.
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
    // The -1 of an unreadable file is shown as 0 bytes.
    const std::string bytes = std::to_string(length < 0 ? 0 : length);
    const std::string whole = std::to_string(MAP_FILE_BYTES);
    switch (s.mode) {
        case EditorMode::OFFER_RECOVERY: {
            const std::string size = length == MAP_FILE_BYTES
                                         ? ""
                                         : " (" + bytes + " bytes, a whole map has " + whole + ")";
            return "Unsaved changes of this map were kept" + size + ". Restore them? (Y/N)";
        }
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
            return "The file holds " + bytes +
                   " bytes, not a whole map: the rest reads as zeros. " +
                   "Restore it all the same? (Y/N)";
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
            return "Delete the kept changes for good? (Y/N)";
        default:
            return "";
    }
}

}  // namespace glyphcave
