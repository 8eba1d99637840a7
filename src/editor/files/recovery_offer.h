// recovery_offer.h -- the questions about a map's kept recovery files when it opens
#pragma once

#include <string>

namespace glyphcave {

// Resets the session's recovery file for the map just opened and, when recovery files of it are
// there, offers the first one (the editor's mode becomes OFFER_RECOVERY).
void offerWaitingRecovery();

// The keys of the three questions: the offer, "delete for good?" after N, and "restore all the
// same?" for a file that is not a whole map. Y restores (after the second question for a file
// of another length than a map file), N asks once more before the file is deleted and then
// offers the next one, Escape keeps every file for the next time. `code` is a typed byte.
void recoveryOfferKey(int code);

// The question the panel shows in those modes.
std::string recoveryQuestion();

}  // namespace glyphcave
