// The touch controls: a d-pad and the program's keys beside or under the canvas, the letters it
// takes at the moment, a text field where it asks for a line, and swipes on the playfield. Each
// control holds its key down for as long as a finger stays on it, through the program's own
// held keys (Module._glyphcaveTouchKey, or the editor's Module._glyphcaveEditorKey, which
// presses any key and Ctrl with it); typed text goes in as typed characters. In the map
// editor's page a finger on the canvas is the mouse instead of a swipe, and a control brings up
// the phone's keyboard for the editor's letter keys.
(() => {
    'use strict';
    const bridge = Module.glyphcave;
    const HIDDEN_SETTING = 'glyphcave-touch-controls';
    const SWIPE_PX = 24;
    const TAP_KEY_MS = 60;
    const LETTER_SCANS = {S: 31, Q: 16, Y: 21, N: 49, R: 19, K: 37, C: 46, L: 38, A: 30, W: 17,
                          O: 24, H: 35, J: 36};
    // A control's data-ctrl: its key with Ctrl held (the editor's code for it).
    const WITH_CTRL = 128;
    // The browser's own mouse events this soon after a finger on the editor's canvas are that
    // finger's, already sent as the mouse.
    const FINGER_MOUSE_MS = 800;
    const ENTER = 28;
    const held = {};        // pointer id -> the scan code its finger holds
    const heldCount = {};   // scan code -> how many fingers hold it
    let sentLine = '';    // what the text field has typed into the game's line so far
    let shown = false;
    let typing = false;   // the text field is open for the editor's keys, asked for or not

    function touchKey(scan, down) {
        const press = Module._glyphcaveEditorKey || Module._glyphcaveTouchKey;
        if (press && !bridge.ended) {
            press(scan, down ? 1 : 0);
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

    // On the editor's level a finger is the mouse's left button: a tap clicks, a drag paints or
    // marks as the mouse's drag does; one finger at a time.
    function fingersAsMouse(canvas) {
        let finger = null;
        let touchedAt = -Infinity;
        const send = (type, event, buttons) => {
            touchedAt = performance.now();
            canvas.dispatchEvent(new MouseEvent(type, {
                bubbles: true, cancelable: true, clientX: event.clientX, clientY: event.clientY,
                button: 0, buttons}));
        };
        canvas.addEventListener('pointerdown', (event) => {
            if (event.pointerType !== 'touch') {
                return;
            }
            // No scroll, no zoom, no mouse events of the browser's own for this finger.
            event.preventDefault();
            touchedAt = performance.now();
            if (finger === null) {
                finger = event.pointerId;
                send('mousedown', event, 1);
            }
        });
        canvas.addEventListener('pointermove', (event) => {
            if (event.pointerId === finger) {
                send('mousemove', event, 1);
            }
        });
        const lift = (event) => {
            if (event.pointerId === finger) {
                finger = null;
                send('mouseup', event, 0);
            }
        };
        canvas.addEventListener('pointerup', lift);
        canvas.addEventListener('pointercancel', lift);
        ['mousedown', 'mousemove', 'mouseup', 'click'].forEach((type) => {
            window.addEventListener(type, (event) => {
                if (event.isTrusted && event.target === canvas &&
                    performance.now() - touchedAt < FINGER_MOUSE_MS) {
                    event.stopImmediatePropagation();
                }
            }, true);
        });
    }

    // The editor's control for the phone's keyboard: the text field opens and takes the focus,
    // and what is typed there reaches the editor as its keys; touched again, it closes.
    function typingControl(control) {
        control.addEventListener('click', () => {
            typing = !typing;
            control.setAttribute('aria-pressed', String(typing));
            control.classList.toggle('held', typing);
            showAsking(bridge.asking);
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
        const wantsLine = what === 'line' || typing;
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
        // Open for keys, the field types each key as it comes and keeps nothing.
        const asking = bridge.asking;
        if (typing && (!asking || asking.what !== 'line')) {
            field.value = '';
            sentLine = '';
        }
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
        const toggle = document.getElementById('controls');
        if (toggle) {
            toggle.textContent = on ? 'Hide touch controls' : 'Show touch controls';
        }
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

    // The editor's frame shows its controls where the game's page under it shows its own.
    function framedByTouch() {
        try {
            const game = window.parent !== window ? window.parent.touchControls : null;
            return !!game && game.shown();
        } catch (error) {
            return false;  // a frame of another origin (a page opened from a file)
        }
    }

    // For the tests: whether the controls are shown.
    window.touchControls = {shown: () => shown};

    bridge.onAsking = (asking) => {
        if (shown) {
            showAsking(asking);
        }
    };

    document.addEventListener('DOMContentLoaded', () => {
        document.querySelectorAll('#dpad button[data-scan], #keys button[data-scan]')
            .forEach((control) => {
                const ctrl = control.dataset.ctrl !== undefined ? WITH_CTRL : 0;
                holdingControl(control, Number(control.dataset.scan) + ctrl);
            });
        ['pointerup', 'pointercancel'].forEach((type) => {
            window.addEventListener(type, (event) => { letGo(event.pointerId); }, true);
        });
        const canvas = document.getElementById('canvas');
        const typingButton = document.getElementById('typing');
        if (bridge.role === 'editor') {
            fingersAsMouse(canvas);
        } else {
            watchSwipes(canvas);
        }
        if (typingButton) {
            typingControl(typingButton);
        }
        watchLine(document.getElementById('line'));
        const toggle = document.getElementById('controls');
        if (toggle) {
            toggle.addEventListener('click', toggleControls);
        }
        // A touch anywhere shows the controls; a mouse or a keyboard never does.
        window.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'touch') {
                showControls();
            }
        }, true);
        const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
        setShown((coarse || framedByTouch()) && controlsWanted());
    });
})();
