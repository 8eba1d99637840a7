// The one object between the program and the page: Module.glyphcave. The program's side is the
// EM_JS code in src/platform/web/ and the scripts built into it (player_files.js,
// shipped_files.js, program_end.js); the page's side is every other script here. Each field is
// named below with who writes it; nothing else passes between them but the player's folder
// (Module.playerFiles, player_files.js), the program's exported functions (Module._glyphcave*,
// named in web/CMakeLists.txt) and Emscripten's own Module settings.
// Loaded first by both pages, before anything sets a field.
'use strict';
// `var`: the program's script takes this object up as its own Module.
var Module = {
    glyphcave: {
        // Written by the page before the program starts.
        role: 'game',  // 'game' or 'editor': which program this page runs
        environment: {},  // variables for the program's environment (the timing log's name)
        // EDIT MAP's program run by the page (game.js): runProgram(path) resolves with its
        // exit status; null where the page runs no other program.
        runProgram: null,
        boardAddress: () => '',  // the world board the page takes part in, '' for none (board.js)
        showLink: null,  // showLink(link): the page shows a link the program made (links.js)
        onAsking: null,  // onAsking(asking): the page's controls follow what is asked (touch.js)
        note: () => {},  // note(text): a line for the player in the game's page's bar (page.js)
        toggleFullScreen: () => {},  // the page's full screen on or off (page.js)
        ended: false,  // the game has ended and the page shows so (game.js; touch.js, the tests)

        // Written by the program.
        asking: null,  // what it asks for: {what: 'keys'|'title'|'play'|'letters'|'line', choices}
        holdsClose: false,  // it holds close requests: the tab going is one (page.js)
        wake: null,  // wake(): ends its sleep soon; null while it runs
        // Its own between its calls: the canvas's 2D context, the beep's audio context, and
        // the bytes of the last browser stream (DEFLATE) it ran.
        context: null,
        audio: null,
        streamResult: null,
        // resume(wakeUp, value): wakes a sleep with `value` as its result (program_end.js).
        resume: null,
    },
};
