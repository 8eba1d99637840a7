// The browser backend's clock, beep and programs: performance.now(), Web Audio, and the map
// editor in a frame over the game's canvas.
#include <emscripten.h>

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
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return;
        }
        var audio = Module.glyphcaveAudio || (Module.glyphcaveAudio = new Context());
        if (audio.state !== 'running') {
            audio.resume().catch(function() {});
            return;
        }
        var tone = audio.createOscillator();
        var volume = audio.createGain();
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
    return Asyncify.handleSleep(function(wakeUp) {
        var run = Module.glyphcaveRunProgram;
        if (!run) {
            wakeUp(-1);
            return;
        }
        Promise.resolve(run(UTF8ToString(path))).then(
            function(status) { resumeGame(wakeUp, typeof status === 'number' ? status : -1); },
            function() { resumeGame(wakeUp, -1); });
    });
});
// Under the lock every tab shares for the file, with another tab's last write of it taken up.
EM_JS(void, takeSharedFile, (const char* path), {
    return Asyncify.handleSleep(function(wakeUp) {
        Module.playerFiles.lockFile(UTF8ToString(path)).then(
            function() { resumeGame(wakeUp, 0); }, function() { resumeGame(wakeUp, 0); });
    });
});

// The lock is let go once the file's new bytes are in the browser's storage; nothing waits.
EM_JS(void, giveSharedFileBack, (const char* path), {
    Module.playerFiles.unlockFile(UTF8ToString(path));
});
// clang-format on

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

}  // namespace glyphcave
