// What the desktop's and the browser's backends answer alike about close requests held.
#include "platform/close_hold.h"
#include "platform/platform.h"

namespace glyphcave {

CloseHold machineClose;

// The request arrives with the events that the key and mouse reads take in.
bool closeRequested() {
    return closeWaiting(machineClose);
}

void dismissCloseRequest() {
    machineClose.wanted = false;
}

}  // namespace glyphcave
