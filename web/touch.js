// The touch controls: a d-pad and the game's keys beside or under the canvas, the letters the
// game takes at the moment, a text field where it asks for a line, and swipes on the playfield.
// Each control holds its key down for as long as a finger stays on it, through the game's own
// held keys (Module._glyphcaveTouchKey); typed text goes in as typed characters.
(() => {
    'use strict';
    const bridge = Module.glyphcave;
    const HIDDEN_SETTING = 'glyphcave-touch-controls';
    const SWIPE_PX = 24;
    const TAP_KEY_MS = 60;
    const LETTER_SCANS = {S: 31, Q: 16, Y: 21, N: 49, R: 19, K: 37, C: 46};
    const ENTER = 28;
    const held = {};        // pointer id -> the scan code its finger holds
    const heldCount = {};   // scan code -> how many fingers hold it
    let sentLine = '';    // what the text field has typed into the game's line so far
    let shown = false;

    function touchKey(scan, down) {
        if (Module._glyphcaveTouchKey && !bridge.ended) {
            Module._glyphcaveTouchKey(scan, down ? 1 : 0);
        }
    }

    function typeCharacter(code) {
        if (Module._glyphcaveTypeCharacter) {
            Module._glyphcaveTypeCharacter(code);
        }
    }

    function strike(scan) {
        touchKey(scan, true);
        setTimeout(() => touchKey(scan, false), TAP_KEY_MS);
    }

    function press(pointer, scan, control) {
        held[pointer] = scan;
        heldCount[scan] = (heldCount[scan] || 0) + 1;
        if (heldCount[scan] === 1) {
            touchKey(scan, true);
        }
        control.dataset.heldScan = String(scan);
        control.classList.add('held');
    }

    // A finger lifted lets its key go, also where its control has gone meanwhile (a letter's
    // button goes as soon as the game takes the letter).
    function letGo(pointer) {
        const scan = held[pointer];
        if (scan === undefined) {
            return;
        }
        delete held[pointer];
        heldCount[scan] -= 1;
        if (heldCount[scan] === 0) {
            touchKey(scan, false);
            document.querySelectorAll('.touch button.held').forEach((control) => {
                if (control.dataset.heldScan === String(scan)) {
                    control.classList.remove('held');
                }
            });
        }
    }

    // A control that holds `scan` while a finger stays on it; a finger sliding off lets it go.
    function holdingControl(control, scan) {
        control.addEventListener('pointerdown', (event) => {
            event.preventDefault();
            showControls();
            // Touch pointers are captured by the control they start on; let go, the control
            // hears the finger leave it.
            if (control.hasPointerCapture(event.pointerId)) {
                control.releasePointerCapture(event.pointerId);
            }
            press(event.pointerId, scan, control);
        });
        control.addEventListener('pointerleave', (event) => { letGo(event.pointerId); });
        control.addEventListener('contextmenu', (event) => { event.preventDefault(); });
        // A control reached by the keyboard or a screen reader's activation strikes its key.
        control.addEventListener('click', (event) => {
            if (event.detail === 0) {
                strike(scan);
            }
        });
    }

    // A swipe on the playfield is one step its way.
    function watchSwipes(canvas) {
        const starts = {};
        canvas.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'touch') {
                starts[event.pointerId] = [event.clientX, event.clientY];
            }
        });
        canvas.addEventListener('pointerup', (event) => {
            const start = starts[event.pointerId];
            delete starts[event.pointerId];
            if (!start) {
                return;
            }
            const dx = event.clientX - start[0];
            const dy = event.clientY - start[1];
            if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE_PX) {
                return;
            }
            if (Math.abs(dx) > Math.abs(dy)) {
                strike(dx > 0 ? 77 : 75);
            } else {
                strike(dy > 0 ? 80 : 72);
            }
        });
        canvas.addEventListener('pointercancel', (event) => {
            delete starts[event.pointerId];
        });
    }

    function button(label, ariaLabel, onPress) {
        const control = document.createElement('button');
        control.type = 'button';
        control.textContent = label;
        control.setAttribute('aria-label', ariaLabel);
        onPress(control);
        return control;
    }

    // The letters the game takes now ("S:save and leave" gives a button "S: save and leave"),
    // the names it offers for a line, and the text field for the line itself.
    function showAsking(asking) {
        const letters = document.getElementById('letters');
        const picks = document.getElementById('picks');
        const line = document.getElementById('line');
        letters.textContent = '';
        picks.textContent = '';
        const what = asking ? asking.what : 'keys';
        if (what === 'letters') {
            asking.choices.forEach((choice) => {
                const letter = choice.charAt(0).toUpperCase();
                const meaning = choice.substring(2);
                const label = meaning ? letter + ': ' + meaning : letter;
                if (LETTER_SCANS[letter]) {
                    letters.appendChild(button(label, label, (control) => {
                        holdingControl(control, LETTER_SCANS[letter]);
                    }));
                }
            });
        }
        if (what === 'line') {
            asking.choices.forEach((name) => {
                picks.appendChild(button(name, name, (control) => {
                    control.addEventListener('click', () => typeLine(name));
                }));
            });
        }
        document.body.classList.toggle('zoomed', shown && what === 'play');
        const wantsLine = what === 'line';
        if (line.hidden === wantsLine) {
            line.hidden = !wantsLine;
            line.value = '';
            sentLine = '';
            if (wantsLine && shown) {
                line.focus();
            } else if (!wantsLine && document.activeElement === line) {
                line.blur();
                document.getElementById('canvas').focus();
            }
        }
        fitAfterChange();
    }

    // A name picked from the list: typed over what the field had typed, then Enter.
    function typeLine(text) {
        for (let i = 0; i < sentLine.length; ++i) {
            typeCharacter(8);
        }
        Array.from(text).forEach((character) => { typeCharacter(character.codePointAt(0)); });
        sentLine = '';
        document.getElementById('line').value = '';
        strike(ENTER);
    }

    // The field holds the line as the phone's keyboard edits it: what changed since the last
    // look is rubbed out and typed again in the game's line.
    function lineEdited(field) {
        const now = Array.from(field.value);
        const before = Array.from(sentLine);
        let same = 0;
        while (same < now.length && same < before.length && now[same] === before[same]) {
            ++same;
        }
        for (let i = same; i < before.length; ++i) {
            typeCharacter(8);
        }
        for (let j = same; j < now.length; ++j) {
            typeCharacter(now[j].codePointAt(0));
        }
        sentLine = field.value;
    }

    function watchLine(field) {
        field.addEventListener('input', () => lineEdited(field));
        field.addEventListener('keydown', (event) => {
            // A keyboard's Enter reaches the game itself, before the field hears it.
            if (event.key === 'Enter' && !event.isComposing && !event.defaultPrevented) {
                event.preventDefault();
                field.value = '';
                sentLine = '';
                strike(ENTER);
            }
        });
    }

    function fitAfterChange() {
        glyphcavePage.fitCanvas();
    }

    function controlsWanted() {
        try {
            return localStorage.getItem(HIDDEN_SETTING) !== 'hidden';
        } catch (error) {
            return true;
        }
    }

    function setShown(on) {
        shown = on;
        document.body.classList.toggle('touching', on);
        document.body.classList.toggle('zoomed', false);
        document.querySelectorAll('.touch').forEach((part) => { part.hidden = !on; });
        document.getElementById('controls').textContent =
            on ? 'Hide touch controls' : 'Show touch controls';
        if (on) {
            showAsking(bridge.asking);
        }
        fitAfterChange();
    }

    function showControls() {
        if (!shown && controlsWanted()) {
            setShown(true);
        }
    }

    function toggleControls() {
        const on = !shown;
        try {
            localStorage.setItem(HIDDEN_SETTING, on ? 'shown' : 'hidden');
        } catch (error) {
            // A browser that keeps no settings shows the choice until the page goes.
        }
        setShown(on);
    }

    // For the tests: whether the controls are shown.
    window.touchControls = {shown: () => shown};

    bridge.onAsking = (asking) => {
        if (shown) {
            showAsking(asking);
        }
    };

    document.addEventListener('DOMContentLoaded', () => {
        document.querySelectorAll('#dpad button, #keys button').forEach((control) => {
            holdingControl(control, Number(control.dataset.scan));
        });
        ['pointerup', 'pointercancel'].forEach((type) => {
            window.addEventListener(type, (event) => { letGo(event.pointerId); }, true);
        });
        watchSwipes(document.getElementById('canvas'));
        watchLine(document.getElementById('line'));
        document.getElementById('controls').addEventListener('click', toggleControls);
        // A touch anywhere shows the controls; a mouse or a keyboard never does.
        window.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'touch') {
                showControls();
            }
        }, true);
        const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
        setShown(coarse && controlsWanted());
    });
})();
