// The browser backend's clock, beep and programs: performance.now(), Web Audio, and the map
// editor in a frame over the game's canvas.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web/web_shared.h"

namespace glyphcave {
namespace {

// clang-format off
EM_JS(double, secondsSinceEpoch, (), {
    return Date.now() / 1000 + (performance.now() % 1000) / 1e6;
});

// Browsers let a page sound only after a user's gesture; before that a beep is silent.
EM_JS(void, soundTone, (), {
    try {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return;
        }
        const audio = Module.glyphcave.audio || (Module.glyphcave.audio = new Context());
        if (audio.state !== 'running') {
            audio.resume().catch(() => {});
            return;
        }
        const tone = audio.createOscillator();
        const volume = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        volume.gain.value = 0.08;
        tone.connect(volume);
        volume.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
    } catch (error) {
    }
});

// The page runs the program and resolves with its exit status; -1 when it has no such program.
EM_JS(int, runInPage, (const char* path), {
    return Asyncify.handleSleep((wakeUp) => {
        const bridge = Module.glyphcave;
        if (!bridge.runProgram) {
            wakeUp(-1);
            return;
        }
        const resume = bridge.resume;
        Promise.resolve(bridge.runProgram(UTF8ToString(path))).then(
            (status) => resume(wakeUp, typeof status === 'number' ? status : -1),
            () => resume(wakeUp, -1));
    });
});
// Under the lock every tab shares for the file, with another tab's last write of it taken up.
EM_JS(void, takeSharedFile, (const char* path), {
    return Asyncify.handleSleep((wakeUp) => {
        const woken = () => Module.glyphcave.resume(wakeUp, 0);
        Module.playerFiles.lockFile(UTF8ToString(path)).then(woken, woken);
    });
});

// The lock is let go once the file's new bytes are in the browser's storage; nothing waits.
EM_JS(void, giveSharedFileBack, (const char* path), {
    Module.playerFiles.unlockFile(UTF8ToString(path));
});

// One request to the world board with the page's fetch; the answer's body goes to `out` (cut at
// `outSize` bytes, its length in `outLength`), and its status comes back, 0 when unreached.
EM_JS(int, askBoardInPage, (const char* url, const char* method, const uint8_t* body, int bodySize,
                            char* out, int outSize, int* outLength, int waitSeconds), {
    return Asyncify.handleSleep((wakeUp) => {
        const resume = Module.glyphcave.resume;
        const request = {method: UTF8ToString(method), mode: 'cors', credentials: 'omit'};
        if (request.method === 'POST') {
            request.body = HEAPU8.slice(body, body + bodySize);
            request.headers = {'Content-Type': 'application/octet-stream'};
        }
        let status = 0;
        const timer = setTimeout(() => {
            status = -1;
            resume(wakeUp, 0);
        }, waitSeconds * 1000);
        fetch(UTF8ToString(url), request).then((response) => {
            status = response.status;
            return response.arrayBuffer();
        }).then((buffer) => {
            if (status < 0) {
                return;
            }
            clearTimeout(timer);
            const bytes = new Uint8Array(buffer).subarray(0, outSize);
            HEAPU8.set(bytes, out);
            HEAP32[outLength >> 2] = bytes.length;
            resume(wakeUp, status);
        }).catch(() => {
            if (status >= 0) {
                clearTimeout(timer);
                resume(wakeUp, 0);
            }
        });
    });
});

// The board the page names (its own site, or the player's setting); "" for none.
EM_JS(void, pageBoardInPage, (char* out, int outSize), {
    const address = Module.glyphcave.boardAddress() || "";
    stringToUTF8(address, out, outSize);
});
// clang-format on

// The largest answer taken from the board: ten entries with the longest names fit.
constexpr int BOARD_ANSWER_LIMIT = 1 << 20;

double startMilliseconds = emscripten_get_now();

}  // namespace

double clockSeconds() {
    return (emscripten_get_now() - startMilliseconds) / 1000;
}

double seedSeconds() {
    return secondsSinceEpoch();
}

void beep() {
    soundTone();
}

void beginSharedChange(const char* path) {
    takeSharedFile(path);
}

void endSharedChange(const char* path) {
    giveSharedFileBack(path);
}

int runAndWait(const char* path) {
    if (!path || !*path) {
        return -1;
    }
    return runInPage(path);
}

BoardReply askWorldBoard(const std::string& address, const std::string& method,
                         const std::string& path, const std::string& body) {
    static std::vector<char> answer(BOARD_ANSWER_LIMIT);
    int length = 0;
    const std::string url = address + path;
    int status =
        askBoardInPage(url.c_str(), method.c_str(), reinterpret_cast<const uint8_t*>(body.data()),
                       static_cast<int>(body.size()), answer.data(), BOARD_ANSWER_LIMIT, &length,
                       BOARD_WAIT_SECONDS);
    return {status, status > 0 ? std::string(answer.data(), length) : std::string()};
}

std::string pageBoardAddress() {
    char address[1024] = {};
    pageBoardInPage(address, sizeof address);
    return address;
}

}  // namespace glyphcave
