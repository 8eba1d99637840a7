// The SDL backend's game pads: SDL's game controllers (its own mapping database), taken and let
// go as they come and go, their buttons and left stick sent on as the keys they stand for.
#include <SDL.h>

#include <cstring>

#include "platform/pad_keys.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

namespace glyphcave {
namespace {

constexpr int MAX_PADS = 8;
constexpr int CHOICES_ROOM = 256;
constexpr double AXIS_RANGE = 32768.0;

// The pads taken and what the game asks for, which gives their buttons their keys. Kept for the
// run; a slot is free when `controller` is null.
struct Pads {
    bool started = false;
    SDL_GameController* controller[MAX_PADS] = {};
    SDL_JoystickID id[MAX_PADS] = {};
    PadHeld held[MAX_PADS] = {};
    Asking asking = Asking::KEYS;
    char choices[CHOICES_ROOM] = {};
};

Pads pads;

int slotOf(SDL_JoystickID id) {
    for (int slot = 0; slot < MAX_PADS; ++slot) {
        if (pads.controller[slot] && pads.id[slot] == id) {
            return slot;
        }
    }
    return -1;
}

void send(const KeyEvent* events, int count) {
    for (int i = 0; i < count; ++i) {
        sdl::pushKeyEvent(events[i]);
    }
}

void padAdded(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(id) >= 0) {
        return;  // SDL announces the pads present at start-up once more
    }
    for (int slot = 0; slot < MAX_PADS; ++slot) {
        if (!pads.controller[slot]) {
            pads.controller[slot] = SDL_GameControllerOpen(deviceIndex);
            if (pads.controller[slot]) {
                pads.id[slot] = id;
                pads.held[slot] = PadHeld{{}, STICK_NONE};
            }
            return;
        }
    }
}

// A pad pulled out lets go what it held and counts as the player gone, as a lost focus does: a
// game in play pauses, so that nobody dies while the pad is plugged in again.
void padRemoved(SDL_JoystickID id) {
    int slot = slotOf(id);
    if (slot < 0) {
        return;
    }
    KeyEvent events[PAD_BUTTONS];
    send(events, padGoneEvents(pads.held[slot], events));
    SDL_GameControllerClose(pads.controller[slot]);
    pads.controller[slot] = nullptr;
    sdl::pushKeyEvent({KeyEventKind::ALL_KEYS_UP, 0});
}

int padButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(PadButton::UP);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(PadButton::DOWN);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(PadButton::LEFT);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(PadButton::RIGHT);
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(PadButton::A);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(PadButton::B);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(PadButton::X);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(PadButton::Y);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(PadButton::START);
        default:
            return -1;
    }
}

void buttonChanged(const SDL_ControllerButtonEvent& event, bool down) {
    int slot = slotOf(event.which);
    int button = padButtonOf(event.button);
    if (slot < 0 || button < 0) {
        return;
    }
    KeyEvent events[2];
    send(events, padButtonEvents(pads.held[slot], static_cast<PadButton>(button), down, pads.asking,
                                 pads.choices, events));
}

void stickMoved(const SDL_ControllerAxisEvent& event) {
    int slot = slotOf(event.which);
    if (slot < 0 ||
        (event.axis != SDL_CONTROLLER_AXIS_LEFTX && event.axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return;
    }
    SDL_GameController* pad = pads.controller[slot];
    double x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / AXIS_RANGE;
    double y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / AXIS_RANGE;
    KeyEvent events[3];
    send(events, stickEvents(pads.held[slot], x, y, pads.asking, pads.choices, events));
}

}  // namespace

void askFor(Asking asking, const char* choices) {
    pads.asking = asking;
    std::strncpy(pads.choices, choices ? choices : "", CHOICES_ROOM - 1);
}

namespace sdl {

void startPads() {
    if (pads.started) {
        return;
    }
    pads.started = true;
    // Without pads support SDL still shows and plays; the pads simply do nothing.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool padEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            padAdded(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            buttonChanged(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(event.caxis);
            return true;
        default:
            return false;
    }
}

}  // namespace sdl
}  // namespace glyphcave
