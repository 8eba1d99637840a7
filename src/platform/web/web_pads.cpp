// The browser backend's game pads: the Gamepad API through html5.h, sampled while the game
// looks for keys and while it waits, their buttons and left stick sent on as the keys they
// stand for; taken and let go as the browser reports them come and go.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/pad_keys.h"
#include "platform/platform.h"
#include "platform/web/web_shared.h"

namespace glyphcave {
namespace {

constexpr int MAX_PADS = 4;
constexpr int CHOICES_ROOM = 256;
// How often the pads are read while the game runs or waits: about once per refresh.
constexpr double SAMPLE_MS = 8;
// The buttons of the browser's standard mapping, in PadButton order.
constexpr int STANDARD_BUTTONS[PAD_BUTTONS] = {12, 13, 14, 15, 0, 1, 2, 3, 9};

// The pads the browser reports and what each holds, and what the game asks for. Kept for the
// run; a slot is taken while `connected`.
struct Pads {
    bool listening = false;
    int connected = 0;
    double lastSample = -1e9;
    bool taken[MAX_PADS] = {};
    PadHeld held[MAX_PADS] = {};
    bool down[MAX_PADS][PAD_BUTTONS] = {};
    Asking asking = Asking::KEYS;
    char choices[CHOICES_ROOM] = {};
};

Pads pads;

void send(const KeyEvent* events, int count) {
    for (int i = 0; i < count; ++i) {
        web::pushKeyEvent(events[i]);
    }
}

void takePad(int slot) {
    pads.taken[slot] = true;
    pads.held[slot] = PadHeld{{}, STICK_NONE};
    std::memset(pads.down[slot], 0, sizeof pads.down[slot]);
}

// A pad pulled out lets go what it held and counts as the player gone, as a lost focus does:
// a game in play pauses until he is back.
void letPadGo(int slot) {
    if (!pads.taken[slot]) {
        return;
    }
    pads.taken[slot] = false;
    KeyEvent events[PAD_BUTTONS];
    send(events, padGoneEvents(pads.held[slot], events));
    web::pushKeyEvent({KeyEventKind::ALL_KEYS_UP, 0});
}

EM_BOOL padConnected(int type, const EmscriptenGamepadEvent* pad, void*) {
    long slot = pad->index;
    if (slot < 0 || slot >= MAX_PADS) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED) {
        if (!pads.taken[slot]) {
            takePad(static_cast<int>(slot));
            ++pads.connected;
        }
    } else if (pads.taken[slot]) {
        letPadGo(static_cast<int>(slot));
        --pads.connected;
    }
    web::wakeWaiter();
    return EM_FALSE;
}

void readPad(int slot, const EmscriptenGamepadEvent& state) {
    KeyEvent events[3];
    for (int button = 0; button < PAD_BUTTONS; ++button) {
        int index = STANDARD_BUTTONS[button];
        bool down = index < state.numButtons && state.digitalButton[index];
        if (down != pads.down[slot][button]) {
            pads.down[slot][button] = down;
            send(events, padButtonEvents(pads.held[slot], static_cast<PadButton>(button), down,
                                         pads.asking, pads.choices, events));
        }
    }
    if (state.numAxes >= 2) {
        send(events, stickEvents(pads.held[slot], state.axis[0], state.axis[1], pads.asking,
                                 pads.choices, events));
    }
}

}  // namespace

namespace web {

void askedFor(Asking asking, const char* choices) {
    pads.asking = asking;
    std::strncpy(pads.choices, choices, CHOICES_ROOM - 1);
}

void listenToPads() {
    if (pads.listening) {
        return;
    }
    pads.listening = true;
    emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, padConnected);
    emscripten_set_gamepaddisconnected_callback(nullptr, EM_TRUE, padConnected);
}

void samplePads() {
    double now = emscripten_get_now();
    if (pads.connected == 0 || now - pads.lastSample < SAMPLE_MS) {
        return;
    }
    pads.lastSample = now;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    int count = emscripten_get_num_gamepads();
    for (int slot = 0; slot < MAX_PADS && slot < count; ++slot) {
        EmscriptenGamepadEvent state{};
        if (pads.taken[slot] &&
            emscripten_get_gamepad_status(slot, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
            state.connected) {
            readPad(slot, state);
        }
    }
}

double padWaitMs() {
    return pads.connected > 0 ? SAMPLE_MS : -1;
}

}  // namespace web
}  // namespace glyphcave
