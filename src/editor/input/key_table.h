// key_table.h -- every key of the editing mode and what it does: the one list that the keys
// act from and that the F1 help and the README's key table are made of
#pragma once

#include <span>
#include <string>
#include <vector>

namespace glyphcave {

// A row's code is a typed entry as key_codes.h makes it one.
inline constexpr int NO_KEY = -1;  // a row that only explains a key held with others

// One row of the list. Rows that share a line of the help follow each other with the same
// `keys`; the first says `what`, the others nullptr.
struct EditingKey {
    int code;          // a typed byte (a letter in lower case also takes its capital), a
                       // keyCode, or NO_KEY
    void (*action)();  // nullptr with NO_KEY
    const char* keys;  // the key as the help names it
    const char* what;
};

// The whole list, in the order of the help.
std::span<const EditingKey> editingKeys();

// Does what the list says for a code typed while editing: the row of that very code, else that
// of its lower-case letter. False, with nothing done, for a code the list does not hold.
bool actOnEditingKey(int code);

// The help's lines for the list, one per line of keys: the keys, then from column 19 what they
// do.
std::vector<std::string> editingKeyHelp();

}  // namespace glyphcave
