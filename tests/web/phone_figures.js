// The browser build's figures on an emulated phone, for bench.js: the main thread at rest with
// the touch controls shown, and the time from a finger let go of a control to the canvas
// painted anew.
'use strict';
const {countOnPage} = require('./page_counters');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function percentile(values, fraction) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length ? sorted[Math.max(0, Math.ceil(fraction * sorted.length) - 1)] : NaN;
}

async function busyShare(page, seconds) {
    const before = await page.metrics();
    await sleep(seconds * 1000);
    const after = await page.metrics();
    return (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

// Rows of [what, measured, goal] for the bench's table.
async function phoneRows(browser, url, seconds) {
    const page = await browser.newPage();
    await countOnPage(page);
    try {
        await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                hasTouch: true});
        await page.goto(url, {waitUntil: 'load'});
        await page.waitForFunction(() => window.pageCounters && pageCounters.paints > 0,
                                   {timeout: 20000});
        const space = await page.evaluate(() => {
            const r = document.querySelector('button[aria-label^="Space"]').getBoundingClientRect();
            return {x: r.x + r.width / 2, y: r.y + r.height / 2};
        });
        // The first touch shows the controls where the browser says nothing of a touch screen.
        await page.touchscreen.tap(space.x, space.y);
        await sleep(1000);
        const rest = await busyShare(page, seconds);
        // Space moves the title's highlight as it is let go: from the finger lifted to the
        // canvas painted with the change, and from the game's own picture to that paint.
        await page.evaluate(() => {
            window.touchTimes = [];
            window.addEventListener('pointerup', () => {
                window.touchTimes.push({up: performance.now(), shown: 0, painted: 0});
            }, true);
            pageCounters.onPaint = () => {
                const last = window.touchTimes[window.touchTimes.length - 1];
                if (last && !last.painted) {
                    last.painted = performance.now();
                }
            };
        });
        const TAPS = 20;
        for (let i = 0; i < TAPS; ++i) {
            await page.touchscreen.touchStart(space.x, space.y);
            await sleep(60);
            await page.touchscreen.touchEnd();
            await sleep(200);
        }
        const times = await page.evaluate(() => window.touchTimes.filter((t) => t.painted > 0)
                                                    .map((t) => t.painted - t.up));
        return [
            ['main thread busy on the title at rest, on a phone with the touch controls shown',
             `${(100 * rest).toFixed(2)} %`, '≤ 1 %'],
            [`a finger let go of Space to the title's highlight painted (${times.length} taps)`,
             `${percentile(times, 0.5).toFixed(1)} ms (median), ` +
             `${percentile(times, 0.9).toFixed(1)} ms (90th percentile)`,
             'within one frame (16.7 ms)'],
        ];
    } finally {
        await page.close();
    }
}

module.exports = {phoneRows};
