// platform.h -- the seam between the game and the machine: display, keys, mouse, clock, sound,
// programs, the clipboard and raw DEFLATE
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

inline constexpr int SURFACE_WIDTH = 800;
inline constexpr int SURFACE_HEIGHT = 600;
inline constexpr int SURFACE_PIXELS = SURFACE_WIDTH * SURFACE_HEIGHT;

// The text grid laid over the surface; the 8 pixel rows below row 37 belong to no cell.
inline constexpr int SCREEN_COLUMNS = 100;
inline constexpr int SCREEN_ROWS = 37;
inline constexpr int CELL_WIDTH = SURFACE_WIDTH / SCREEN_COLUMNS;
inline constexpr int CELL_HEIGHT = 16;
// The pixel rows that scroll: the grid's 37 rows of 16 pixels. The 8 below them stay put.
inline constexpr int GRID_LINES = SCREEN_ROWS * CELL_HEIGHT;

// What the keyboard delivers. Scan codes are PC set 1 (0..127), by key position.
enum class KeyEventKind : uint8_t {
    KEY_DOWN,     // a key went down (auto-repeat does not send it again)
    KEY_UP,       // a key came up
    TYPED_BYTE,   // a key or a repeat produced this code page 437 byte
    TYPED_KEY,    // a key or a repeat that produces no character; `code` is its scan code
    ALL_KEYS_UP,  // the window lost focus: every held key counts as released
    CTRL_LETTER,  // a key or a repeat with Ctrl held that types a letter; `code` is 'a'..'z'
};
// With Ctrl held, a key that types a letter a..z in the user's layout (SDL's key code, the
// browser's key) sends CTRL_LETTER with that letter in place of its TYPED_KEY, so Ctrl shortcuts
// follow the letter on the key; a key that types no such letter sends TYPED_KEY by position.
// KEY_DOWN and KEY_UP stay by position whatever the layout.

struct KeyEvent {
    KeyEventKind kind;
    uint8_t code;  // scan code, or the typed byte for TYPED_BYTE
};

enum class MouseEventKind : uint8_t { BUTTON_DOWN, BUTTON_UP, MOVE, WHEEL };
inline constexpr uint8_t MOUSE_LEFT = 1;
inline constexpr uint8_t MOUSE_MIDDLE = 2;
inline constexpr uint8_t MOUSE_RIGHT = 3;

// What the mouse delivers, in text cells. Only the map editor reads it.
struct MouseEvent {
    MouseEventKind kind;
    // BUTTON_DOWN/UP: 1 left, 2 middle, 3 right; MOVE: bit mask of held buttons (1 left,
    // 4 right); WHEEL: 0
    uint8_t button;
    int8_t wheel;  // WHEEL: +1 away from the player (scroll up), -1 towards; 0 otherwise
    int row;       // text row 1..37 under the pointer, clamped to the grid
    int col;       // text column 1..100, clamped
};

// Opens the display, or reopens it in the other mode; a mode that cannot be had falls back to
// the other one. Called by start-up only. Never fails visibly: without a display the game runs
// blind.
void openDisplay(bool fullScreen);

// Whether a window or screen is there to show the game, after openDisplay. When none is, the
// backend has said why on the standard error stream, unless the machine has no display at all
// (SDL would fall back to a driver that shows nothing, which counts as none unless the user
// chose it with SDL_VIDEODRIVER). A display lost later (the X server ends) ends the program with
// status 1 through exit, so handlers registered with atexit run.
bool displayOpen();

// Shows the 800 x 600 picture at `pixels` (0x00RRGGBB per pixel, 800 per row). Its first 592
// rows are a ring that scrolling turns: the screen shows row `topLine` (0..591) at the top, the
// rows below it, then rows 0 to topLine - 1; the last 8 rows are shown in place below them.
// The memory must stay valid; it is read again whenever the window needs it. Never waits for
// the display: the picture reaches the window by the next refresh at the latest.
void showPicture(const uint32_t* pixels, int topLine);

// Takes the oldest keyboard event into `event`; false when none is waiting. Never blocks,
// except while the window has lost focus: then it waits until the focus comes back.
bool nextKeyEvent(KeyEvent& event);

// Takes the oldest mouse event; false when none. Never blocks. The game never calls it; the
// backend keeps only the newest few hundred events, so an unread queue costs nothing.
bool nextMouseEvent(MouseEvent& event);

// From this call on, closing the window, the desktop's quit request (SIGTERM) and a hang-up
// (SIGHUP: the terminal closed) no longer end the program at once: closeRequested reports them
// instead, and every wait for an event returns at once while one is there. The map editor holds
// them for its whole run, so that it can keep unsaved work before it ends; the game while a game
// is played, so that it can save the game.
void holdCloseRequests();
// Ends the hold: from here on a close request ends the program at once (status 0) again, and
// one that came while held ends it here. The game calls it when a game is over, after saving
// the game when the request came during play. Nothing happens without a hold.
void releaseCloseRequests();
// Whether a close request has come while held. Never blocks; never true without a hold.
bool closeRequested();
// Lets the close request that came go unheeded: the program stays, and closeRequested is false
// until the next one. For a program that could not keep its work and says so instead of ending.
void dismissCloseRequest();

// What the game waits for at the moment, so that the touch screen's controls and a game pad
// offer the keys that count there: the title menu, play, a letter to choose, a typed line, or
// any other key.
enum class Asking : uint8_t { KEYS, TITLE, PLAY, LETTERS, LINE };
// Says what the game waits for from now on, until the next call; the game calls it where it
// begins to wait for something else. `choices`, '|' between them: for LETTERS each letter taken
// with what it does ("S:save and leave|Q:give up", or "Y|N"), for LINE the names the player may
// pick from ("tutorial|arena"), otherwise "". Never blocks; a backend without touch controls or
// pads keeps it only to read game pads by it.
void askFor(Asking asking, const char* choices = "");

// Seconds since the program started, monotonic, sub-millisecond where the machine allows.
double clockSeconds();

// A reading that differs from run to run, to seed the random source.
double seedSeconds();

// Sleeps until something can have changed: a key, mouse or window event arrives, or the clock
// reaches `untilSeconds` (a clockSeconds reading; a negative one waits for an event alone),
// whichever comes first. Returns at once when a key event is waiting, when mouse events came
// since the last wait (unread ones count only once), or when a held close request waits. Called by
// polling loops that found nothing new, so a game at rest does not spin a core. Shows a changed
// picture meanwhile, at most once per refresh.
void waitForEvent(double untilSeconds);

// Sounds a short tone; silent without an audio device. The first beep opens the device, saying
// nothing when there is none. Never waits for the tone to end.
void beep();

// Around a read, change and rewrite of the file at `path` that another running copy of the game
// may change as well (the score board): beginSharedChange waits until no other copy is in the
// middle of one and makes what another copy wrote there last the file this program reads;
// endSharedChange follows the rewrite. On the desktop the folder's lock (file_access.h) does it
// all and these do nothing; the browser's tabs share their files through its storage.
void beginSharedChange(const char* path);
void endSharedChange(const char* path);

// Starts the program file at `path` (relative to the working directory, no search path) with one
// empty argument and waits for it to end. Returns its exit status, or -1 when it cannot start.
int runAndWait(const char* path);

// Puts `text` on the system's clipboard, and in the browser shows it on the page as well.
// Never fails visibly: where there is no clipboard, or the browser refuses, nothing happens.
void putOnClipboard(const std::string& text);

// The address of the page the program runs in, without its fragment ("https://host/path/");
// empty off the browser.
std::string pageAddress();

// Raw DEFLATE (RFC 1951, no header): `bytes` packed as small as the machine's compressor makes
// them. Blocks in the browser while it packs. False, `packed` empty, when it cannot.
bool deflateBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& packed);
// How unpacking a raw DEFLATE stream ended.
enum class Inflated : uint8_t {
    WHOLE,     // `bytes` are all the stream holds
    TOO_LONG,  // it holds more than the limit; `bytes` empty
    BROKEN,    // it is not one whole stream: cut short, damaged, or more bytes after its end
};
// The bytes of the raw DEFLATE stream `packed`, never unpacking much beyond `limit` of them;
// `bytes` empty unless WHOLE.
Inflated inflateBytes(const std::vector<uint8_t>& packed, size_t limit,
                      std::vector<uint8_t>& bytes);

// One answer of the world board: the HTTP status, 0 when the board could not be reached or gave
// no answer within BOARD_WAIT_SECONDS, and the body.
struct BoardReply {
    int status;
    std::string body;
};
inline constexpr int BOARD_WAIT_SECONDS = 10;
// Sends one request to the world board at `address` ("http://HOST:PORT" or "https://HOST", no
// path) and waits for the answer: `method` "GET" or "POST", `path` from the root ("/api/..."),
// a POST's `body` sent as application/octet-stream. Called by the game only after the player
// asked for it; blocks, the picture standing, until the answer or the time is up.
BoardReply askWorldBoard(const std::string& address, const std::string& method,
                         const std::string& path, const std::string& body);
// The board address the page gives, in the browser; empty on the desktop, where the player's
// folder holds the setting.
std::string pageBoardAddress();

}  // namespace glyphcave
