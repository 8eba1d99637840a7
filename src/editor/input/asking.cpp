// The editor's modes as what they wait for: its prompts a line, its questions their letters,
// everything else any key.
#include "editor/input/asking.h"

#include <string>

#include "editor/editor_state.h"
#include "levels/wall_joining.h"
#include "platform/platform.h"

namespace glyphcave {

namespace {

struct Asked {
    Asking asking;
    std::string choices;
};

Asked askedInMode() {
    const EditorState& s = editorState;
    switch (s.mode) {
        case EditorMode::PROMPT:
            return {Asking::LINE, ""};
        case EditorMode::CONFIRM_LEAVE:
            return {Asking::LETTERS, "Y:save|N:leave unsaved"};
        case EditorMode::CONFIRM_CUT:
        case EditorMode::OFFER_RECOVERY:
        case EditorMode::CONFIRM_DISCARD_RECOVERY:
        case EditorMode::CONFIRM_PARTIAL_RESTORE:
        case EditorMode::CONFIRM_REPLACE:
        case EditorMode::CONFIRM_COPY:
            return {Asking::LETTERS, "Y|N"};
        case EditorMode::CONFIRM_OVERWRITE:
            return {Asking::LETTERS, "O:overwrite|A:save as|C:cancel"};
        case EditorMode::REPLACE_SCOPE: {
            std::string choices = "L:this level|S:the selection|A:all levels";
            if (isWallGlyph(s.replacedGlyph)) {
                choices += s.replaceAllWalls ? "|W:this glyph only" : "|W:every wall glyph";
            }
            return {Asking::LETTERS, choices};
        }
        case EditorMode::FLOATING_PASTE:
            return {Asking::LETTERS, "H:mirror|J:flip|R:turn"};
        default:
            return {Asking::KEYS, ""};
    }
}

}  // namespace

void tellWhatIsAsked() {
    EditorState& s = editorState;
    const Asked now = askedInMode();
    if (static_cast<int>(now.asking) == s.askedKind && now.choices == s.askedChoices) {
        return;
    }
    s.askedKind = static_cast<int>(now.asking);
    s.askedChoices = now.choices;
    askFor(now.asking, now.choices.c_str());
}

void forgetWhatWasAsked() {
    editorState.askedKind = -1;
}

}  // namespace glyphcave
