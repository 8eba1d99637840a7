// Backing up the player's folder (board, saved games, maps, recovery files) as one tar file, and
// restoring it: a restore asks first, and refuses a file that is not such a backup.
((exports) => {
    'use strict';
    const BLOCK = 512;
    // The first entry of every backup, so that any other tar file is told apart.
    const MARK = 'glyphcave-backup.txt';
    const MARK_TEXT = 'The files of a Glyph Cave player, as its page backs them up.\n';
    const NOT_A_BACKUP = 'This file is not a backup of Glyph Cave files; nothing was changed.';

    function ascii(text) {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) {
            bytes[i] = text.charCodeAt(i) & 0xff;
        }
        return bytes;
    }

    function text(bytes, from, length) {
        let end = from;
        while (end < from + length && bytes[end] !== 0) {
            ++end;
        }
        return String.fromCharCode.apply(null, bytes.subarray(from, end));
    }

    function octal(value, width) {
        const digits = value.toString(8);
        return '0'.repeat(Math.max(0, width - 1 - digits.length)) + digits;
    }

    // A name kept in the folder: relative, of printable characters, without empty, . or ..
    // parts, so that no entry can land outside the folder.
    function goodName(name) {
        if (!/^[\x20-\x7e]{1,99}$/.test(name) || name.indexOf('\\') >= 0) {
            return false;
        }
        return name.split('/').every((part) => {
            return part !== '' && part !== '.' && part !== '..';
        });
    }

    function header(name, size, seconds) {
        const block = new Uint8Array(BLOCK);
        block.set(ascii(name), 0);
        block.set(ascii('0000644\0'), 100);
        block.set(ascii('0000000\0'), 108);
        block.set(ascii('0000000\0'), 116);
        block.set(ascii(octal(size, 12) + '\0'), 124);
        block.set(ascii(octal(seconds, 12) + '\0'), 136);
        block.set(ascii('        '), 148);
        block[156] = 48;  // '0': a regular file
        block.set(ascii('ustar\0' + '00'), 257);
        let sum = 0;
        for (let i = 0; i < BLOCK; ++i) {
            sum += block[i];
        }
        block.set(ascii(octal(sum, 7) + '\0'), 148);
        return block;
    }

    // The tar file of `files` ([{name, bytes}]), the mark first.
    function makeBackup(files, seconds) {
        const all = [{name: MARK, bytes: ascii(MARK_TEXT)}].concat(files.filter((file) => {
            return goodName(file.name) && file.name !== MARK;
        }));
        let size = 2 * BLOCK;
        all.forEach((file) => {
            size += BLOCK + Math.ceil(file.bytes.length / BLOCK) * BLOCK;
        });
        const tar = new Uint8Array(size);
        let at = 0;
        all.forEach((file) => {
            tar.set(header(file.name, file.bytes.length, seconds | 0), at);
            tar.set(file.bytes, at + BLOCK);
            at += BLOCK + Math.ceil(file.bytes.length / BLOCK) * BLOCK;
        });
        return tar;
    }

    function refused(reason) {
        return {files: null, error: NOT_A_BACKUP + ' (' + reason + ')'};
    }

    // The files in a backup as {files: [{name, bytes}]}, or {error} saying why it is refused.
    function readBackup(tar) {
        const files = [];
        let at = 0;
        while (true) {
            if (at + BLOCK > tar.length) {
                return refused('it ends inside an entry');
            }
            const block = tar.subarray(at, at + BLOCK);
            if (block.every((b) => b === 0)) {
                break;
            }
            if (text(block, 257, 5) !== 'ustar') {
                return refused('it is no tar file');
            }
            let sum = 0;
            for (let i = 0; i < BLOCK; ++i) {
                sum += i >= 148 && i < 156 ? 32 : block[i];
            }
            const stored = text(block, 148, 8).trim();
            if (!/^[0-7]+$/.test(stored) || parseInt(stored, 8) !== sum) {
                return refused('an entry is damaged');
            }
            const sizeText = text(block, 124, 12).trim();
            if (!/^[0-7]{1,11}$/.test(sizeText)) {
                return refused('an entry has no size');
            }
            const size = parseInt(sizeText, 8);
            const prefix = text(block, 345, 155);
            const name = (prefix ? prefix + '/' : '') + text(block, 0, 100);
            const type = String.fromCharCode(block[156]);
            const start = at + BLOCK;
            if (start + size > tar.length) {
                return refused('it ends inside a file');
            }
            if (type === '0' || type === '\0') {
                if (!goodName(name)) {
                    return refused('it names a file outside the folder: ' + name);
                }
                files.push({name: name, bytes: tar.slice(start, start + size)});
            } else if (type !== '5') {
                return refused('it holds something other than files: ' + name);
            }
            at = start + Math.ceil(size / BLOCK) * BLOCK;
        }
        if (files.length === 0 || files[0].name !== MARK) {
            return refused('it was not made by Glyph Cave');
        }
        return {files: files.slice(1), error: null};
    }

    exports.makeBackup = makeBackup;
    exports.readBackup = readBackup;
    exports.backupMark = MARK;
})(typeof module === 'object' && module.exports ? module.exports
                                                : (window.playerBackup = {}));

// The page's two menu items; only in the game's page.
if (typeof window === 'object') {
    (() => {
        'use strict';
        const {note} = glyphcavePage;

        function backUpFiles() {
            const files = Module.playerFiles.all()
                .map((name) => ({name, bytes: Module.playerFiles.read(name)}));
            const tar = playerBackup.makeBackup(files, Date.now() / 1000);
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([tar], {type: 'application/x-tar'}));
            link.download = `glyphcave-backup-${new Date().toISOString().substring(0, 10)}.tar`;
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
            note(`${files.length} files backed up in ${link.download}`);
        }

        function restoreChosen(event) {
            const file = event.target.files[0];
            event.target.value = '';
            if (!file) {
                return;
            }
            if (Module.playerFiles.lent) {
                note('Close the map editor before you restore your files.');
                return;
            }
            file.arrayBuffer().then((buffer) => {
                const backup = playerBackup.readBackup(new Uint8Array(buffer));
                if (backup.error) {
                    note(backup.error);
                    window.alert(backup.error);
                    return;
                }
                const question = `Restore ${backup.files.length} files from ${file.name}? ` +
                                 'Files of the same name here (your board, saved games, maps) ' +
                                 'are replaced, and the game starts again.';
                if (!window.confirm(question)) {
                    note('Nothing was restored.');
                    return;
                }
                // A name taken by a folder here (or the other way round) cannot be written.
                Promise.resolve()
                    .then(() => Module.playerFiles.writeAll(backup.files))
                    .then((kept) => {
                        if (!kept) {
                            note('The browser did not keep the restored files.');
                            return;
                        }
                        location.reload();
                    }, (error) => note(`The files could not be restored: ${error}`));
            });
        }

        document.addEventListener('DOMContentLoaded', () => {
            document.getElementById('backup').addEventListener('click', backUpFiles);
            document.getElementById('restore').addEventListener('click', () => {
                document.getElementById('restoreFile').click();
            });
            document.getElementById('restoreFile').addEventListener('change', restoreChosen);
        });
    })();
}
