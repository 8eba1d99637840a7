// close_hold.h -- the backends' hold on close requests (holdCloseRequests in platform.h): a
// request that comes while held waits for the program instead of ending it
#pragma once

namespace glyphcave {

// Whether requests are held, and whether one came meanwhile. Each backend owns one for the run.
struct CloseHold {
    bool held = false;
    bool wanted = false;
};

// A close request came: true when the hold keeps it for the program, false when nothing holds
// it and the backend ends the program now.
inline bool keepCloseRequest(CloseHold& hold) {
    if (!hold.held) {
        return false;
    }
    hold.wanted = true;
    return true;
}

// Ends the hold: true when a request came while it held, which ends the program now.
inline bool endCloseHold(CloseHold& hold) {
    bool came = hold.held && hold.wanted;
    hold.held = false;
    hold.wanted = false;
    return came;
}

// Whether a held request waits for the program (closeRequested).
inline bool closeWaiting(const CloseHold& hold) {
    return hold.held && hold.wanted;
}

// The hold of the desktop's and the browser's backends, which share closeRequested and
// dismissCloseRequest over it (machine_close.cpp); the test backend keeps its own.
extern CloseHold machineClose;

}  // namespace glyphcave
