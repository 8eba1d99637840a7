// How the program sleeps and ends under Asyncify: every sleep is woken through
// Module.glyphcave.resume, and a main that slept ends with its own status.
(() => {
    // Resumes the program where it slept, with `value` as the sleep's result. A program that
    // ends in there (QUIT calls exit) unwinds to here, which is its normal end, not an error of
    // the page.
    Module.glyphcave.resume = (wakeUp, value) => {
        try {
            wakeUp(value);
        } catch (error) {
            if (!(error instanceof ExitStatus)) {
                throw error;
            }
        }
    };

    // A main that slept returns through Asyncify, which forgets its status; end the program
    // with it as a main that never slept would.
    function endWithMain() {
        if (!Asyncify.currData) {
            return;
        }
        const ended = (error) => {
            if (!(error instanceof ExitStatus)) {
                throw error;
            }
        };
        Asyncify.whenDone().then((status) => {
            try {
                exit(status | 0);
            } catch (error) {
                ended(error);
            }
        }, ended);
    }

    Module.postRun = [].concat(Module.postRun || [], [endWithMain]);
})();
