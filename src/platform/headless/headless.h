// headless.h -- test-only controls of the headless backend: the clock, queued keys and mouse
// events, the shown page
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace glyphcave::headless {

// Thrown by the backend when the simulated clock passes the deadline: ends any loop of the
// game that waits for input the test never gives.
struct DeadlineReached {};
// Thrown where a close request ends the program: in a wait or a look at the keys once its time
// has come while nothing holds close requests, or by releaseCloseRequests after one came.
struct ProgramClosed {};

// Back to the start: clock 0, no key or mouse events, nothing shown, no beeps, deadline 3600 s,
// an empty clipboard and no page address.
void resetHeadless();

void setClock(double seconds);
void advanceClock(double seconds);
void setSeedSeconds(double seconds);
// waitForEvent moves the clock on to the first of: the next queued key or mouse event, the time
// it was given. When that time has already come, it moves the clock on by this step (1 ms
// unless set), so a loop that waits for a due time it has reached but not passed goes on.
void setIdleStep(double seconds);
// A wait that would take the clock past this reading throws DeadlineReached instead.
void setDeadline(double seconds);
// What displayOpen answers (true unless set).
void setDisplayOpen(bool open);

// Queues an event to be delivered once the clock has reached `atSeconds` (now by default).
void queueEvent(KeyEvent event, double atSeconds = -1);
void queueKeyDown(uint8_t scanCode, double atSeconds = -1);
void queueKeyUp(uint8_t scanCode, double atSeconds = -1);
void queueTypedByte(uint8_t byte, double atSeconds = -1);
void queueTypedKey(uint8_t scanCode, double atSeconds = -1);
// A whole key stroke: down, its typed entry (a byte when `typed` is not negative, otherwise
// 255 and the scan code), and the release `holdSeconds` later.
void queueKeyStroke(uint8_t scanCode, int typed, double atSeconds = -1, double holdSeconds = 0.05);
// A key stroke with Ctrl held (the caller holds KEY_CTRL): the key at `scanCode` goes down and
// up by position, and its typed entry is the CTRL_LETTER `letter` ('a'..'z') the layout gives it.
void queueCtrlLetter(uint8_t scanCode, char letter, double atSeconds = -1,
                     double holdSeconds = 0.05);
// Types every byte of `text` as key strokes, one every `gapSeconds`; 13 ends a line.
void queueTypedText(const std::string& text, double atSeconds = -1, double gapSeconds = 0.06);
// Queues a mouse event to be delivered once the clock has reached `atSeconds` (now by
// default), after every mouse event queued before it. The caller gives cells inside the grid.
void queueMouseEvent(MouseEvent event, double atSeconds = -1);
// The window's close request, once the clock has reached `atSeconds` (now by default). Held, it
// shows in closeRequested; otherwise it throws ProgramClosed.
void requestClose(double atSeconds = -1);
// Key events not yet delivered.
int pendingEvents();

// The picture last handed to showPicture as the window shows it (800 x 600, rows top first),
// or nullptr. Valid until the next call.
const uint32_t* shownPicture();
int showCount();
int beepCount();

// runAndWait records the path and returns this status.
void setRunResult(int status);
const std::string& lastRunPath();
int runCount();

// What putOnClipboard put there last ("" after the reset).
const std::string& clipboardText();
// What pageAddress answers ("" after the reset, as off the browser).
void setPageAddress(const std::string& address);
// What the game last said it waits for (askFor), and the choices it gave.
Asking asking();
const std::string& askedChoices();

// The world board: each askWorldBoard takes the next reply queued (status 0, unreached, when
// none is) and is recorded.
struct BoardRequest {
    std::string address;
    std::string method;
    std::string path;
    std::string body;
};
void queueBoardReply(int status, const std::string& body);
const std::vector<BoardRequest>& boardRequests();
// What pageBoardAddress answers (empty unless set).
void setPageBoardAddress(const std::string& address);

}  // namespace glyphcave::headless
