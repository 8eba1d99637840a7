// The page's figures for the tests and the bench, counted from outside the program so that the
// page itself carries no counters: put in every page before its scripts run (countOnPage), they
// are read back as window.pageCounters:
//   paints, paintMs, firstPaint  canvas paints, the time of the animation frames that painted
//                                (the copy into canvas order and putImageData), the first one's
//                                time since navigation (ms)
//   runs, runMs                  the program's runs between sleeps (each woken by a timer or a
//                                page event) and their time (ms)
//   deepestSleep, sleepRoom      the deepest stack a sleep saved, and Asyncify's room for it
//   onPaint                      set by a test: called after each paint
'use strict';

// Runs inside the page, before any of its scripts.
function countInPage() {
    const counters = {paints: 0, paintMs: 0, firstPaint: 0, runs: 0, runMs: 0, deepestSleep: 0,
                      sleepRoom: 0, onPaint: null};
    window.pageCounters = counters;

    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        const result = put.apply(this, args);
        counters.paints += 1;
        if (!counters.firstPaint) {
            counters.firstPaint = performance.now();
        }
        return result;
    };
    const frame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => frame((time) => {
        const started = performance.now();
        const paints = counters.paints;
        callback(time);
        if (counters.paints !== paints) {
            counters.paintMs += performance.now() - started;
            if (counters.onPaint) {
                counters.onPaint();
            }
        }
    });

    // The program runs from a sleep's timer or from the microtask a page event queues.
    const timed = (callback) => (...args) => {
        const started = performance.now();
        try {
            return callback(...args);
        } finally {
            counters.runs += 1;
            counters.runMs += performance.now() - started;
        }
    };
    const later = window.setTimeout.bind(window);
    window.setTimeout = (callback, ...rest) =>
        later(typeof callback === 'function' ? timed(callback) : callback, ...rest);
    const soon = window.queueMicrotask.bind(window);
    window.queueMicrotask = (callback) => soon(timed(callback));

    // Every sleep goes through Asyncify.handleSleep; as it is woken, its saved stack is whole.
    let asyncify;
    Object.defineProperty(window, 'Asyncify', {
        configurable: true,
        get: () => asyncify,
        set(value) {
            asyncify = value;
            const handleSleep = value.handleSleep;
            value.handleSleep = (startAsync) => handleSleep.call(value, (wakeUp) => {
                startAsync((result) => {
                    const data = value.currData;
                    if (data) {
                        const used = window.HEAP32[data >> 2] - (data + 12);
                        counters.deepestSleep = Math.max(counters.deepestSleep, used);
                        counters.sleepRoom = value.StackSize;
                    }
                    return wakeUp(result);
                });
            });
        },
    });
}

// Puts the counters in `page` and in every page it goes to from now on.
function countOnPage(page) {
    return page.evaluateOnNewDocument(countInPage);
}

module.exports = {countOnPage};
