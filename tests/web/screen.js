// Reads what the player sees back from canvas pixels, the way the unit tests read pages: each
// cell's glyph and colours by the game's own font, and the grid as text.
'use strict';
const fs = require('fs');
const path = require('path');

const COLUMNS = 100;
const ROWS = 37;
const CELL_WIDTH = 8;
const CELL_HEIGHT = 16;
const WIDTH = 800;
const HEIGHT = 600;

// The reference folder's font.json: {unicode: [256], font: [256][16]}.
function loadFont(referenceFolder) {
    const data = JSON.parse(fs.readFileSync(path.join(referenceFolder, 'font.json'), 'utf8'));
    const byBitmap = new Map();
    for (let code = 255; code >= 0; --code) {
        byBitmap.set(data.font[code].join(','), code);  // the lowest code wins, blank stays 32
    }
    byBitmap.set(new Array(16).fill(0).join(','), 32);
    return {unicode: data.unicode, byBitmap};
}

// A picture is {data: RGBA or RGB bytes, channels: 4 or 3}; colours come back as 0xRRGGBB.
function pixel(picture, x, y) {
    const at = (y * WIDTH + x) * picture.channels;
    const d = picture.data;
    return (d[at] << 16) | (d[at + 1] << 8) | d[at + 2];
}

function lookUp(font, picture, x0, y0, background) {
    const rows = [];
    for (let y = 0; y < CELL_HEIGHT; ++y) {
        let bits = 0;
        for (let x = 0; x < CELL_WIDTH; ++x) {
            if (pixel(picture, x0 + x, y0 + y) !== background) {
                bits |= 0x80 >> x;
            }
        }
        rows.push(bits);
    }
    const found = font.byBitmap.get(rows.join(','));
    return found === undefined ? -1 : found;
}

// {glyph, foreground, background} of the cell at row 1..37, column 1..100; glyph -1 unread.
function readCell(font, picture, row, col) {
    const x0 = (col - 1) * CELL_WIDTH;
    const y0 = (row - 1) * CELL_HEIGHT;
    const counts = new Map();
    for (let y = 0; y < CELL_HEIGHT; ++y) {
        for (let x = 0; x < CELL_WIDTH; ++x) {
            const c = pixel(picture, x0 + x, y0 + y);
            counts.set(c, (counts.get(c) || 0) + 1);
            if (counts.size > 2) {
                return {glyph: -1, foreground: 0, background: 0};
            }
        }
    }
    const colours = [...counts.keys()];
    if (colours.length === 1) {
        return {glyph: 32, foreground: colours[0], background: colours[0]};
    }
    let first = counts.get(colours[0]) >= counts.get(colours[1]) ? 0 : 1;
    if (colours[1 - first] === 0) {
        first = 1 - first;
    }
    for (const bg of [first, 1 - first]) {
        const glyph = lookUp(font, picture, x0, y0, colours[bg]);
        if (glyph >= 0) {
            return {glyph, foreground: colours[1 - bg], background: colours[bg]};
        }
    }
    return {glyph: -1, foreground: colours[0], background: colours[1]};
}

function rowText(font, picture, row, fromCol = 1, toCol = COLUMNS) {
    let text = '';
    for (let col = fromCol; col <= toCol; ++col) {
        const glyph = readCell(font, picture, row, col).glyph;
        text += glyph < 0 ? '?'
                          : glyph === 0 || glyph === 32 || glyph === 255
                                ? ' '
                                : String.fromCodePoint(font.unicode[glyph]);
    }
    return text;
}

// The whole grid, 37 lines, trailing blanks removed, as the unit tests' pageText gives it.
function pageText(font, picture) {
    const lines = [];
    for (let row = 1; row <= ROWS; ++row) {
        lines.push(rowText(font, picture, row).replace(/ +$/, ''));
    }
    return lines.join('\n') + '\n';
}

// The cells (row, col) where two pictures differ in any pixel.
function differingCells(a, b) {
    const cells = [];
    for (let row = 1; row <= ROWS; ++row) {
        for (let col = 1; col <= COLUMNS; ++col) {
            let same = true;
            for (let y = 0; y < CELL_HEIGHT && same; ++y) {
                for (let x = 0; x < CELL_WIDTH && same; ++x) {
                    const px = (col - 1) * CELL_WIDTH + x;
                    const py = (row - 1) * CELL_HEIGHT + y;
                    same = pixel(a, px, py) === pixel(b, px, py);
                }
            }
            if (!same) {
                cells.push([row, col]);
            }
        }
    }
    return cells;
}

// Whether the 8 pixel rows below the grid are the same too.
function sameBottomRows(a, b) {
    for (let y = ROWS * CELL_HEIGHT; y < HEIGHT; ++y) {
        for (let x = 0; x < WIDTH; ++x) {
            if (pixel(a, x, y) !== pixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

module.exports = {loadFont, readCell, rowText, pageText, differingCells, sameBottomRows, WIDTH,
                  HEIGHT};
