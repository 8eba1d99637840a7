// The files that come with the page (/shipped, the build's data package) put in the player's
// folder: a shipped file appears there unless the player has one of that name of his own, and a
// newer shipped file replaces an old shipped copy he never changed. Which copy each shipped file
// there was is kept by content hash in the folder's .shipped file.
const shippedFiles = (() => {
    const SHIPPED = '/shipped';
    const MANIFEST = '.shipped';

    // FNV-1a: enough to tell whether a file is still the copy we put there.
    function hashOf(bytes) {
        let h = 0x811c9dc5;
        for (let i = 0; i < bytes.length; i++) {
            h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
        }
        return `${h.toString(16)}:${bytes.length}`;
    }

    // The names of the files under `folder`, by their path inside it.
    function filesUnder(fs, folder, prefix = '', found = []) {
        for (const name of fs.readdir(folder)) {
            if (name === '.' || name === '..') {
                continue;
            }
            const path = `${folder}/${name}`;
            if (fs.isDir(fs.stat(path).mode)) {
                filesUnder(fs, path, `${prefix}${name}/`, found);
            } else {
                found.push(prefix + name);
            }
        }
        return found;
    }

    function readManifest(fs, path) {
        try {
            return JSON.parse(fs.readFile(path, {encoding: 'utf8'}));
        } catch (error) {
            return {};
        }
    }

    // Puts the shipped files in `folder` through `fs` (Emscripten's FS); the paths written.
    function install(fs, folder) {
        if (!fs.analyzePath(SHIPPED).exists) {
            return [];
        }
        const manifestPath = `${folder}/${MANIFEST}`;
        const manifest = readManifest(fs, manifestPath);
        const written = [];
        let changed = false;
        for (const name of filesUnder(fs, SHIPPED)) {
            const shipped = fs.readFile(`${SHIPPED}/${name}`);
            const shippedHash = hashOf(shipped);
            const target = `${folder}/${name}`;
            let put = !fs.analyzePath(target).exists;
            if (!put && manifest[name] && manifest[name] !== shippedHash) {
                put = hashOf(fs.readFile(target)) === manifest[name];
            }
            if (put) {
                fs.mkdirTree(target.substring(0, target.lastIndexOf('/')));
                fs.writeFile(target, shipped);
                written.push(target);
            }
            if (put || !manifest[name]) {
                changed = changed || manifest[name] !== shippedHash;
                manifest[name] = put ? shippedHash : manifest[name] || 'own';
            }
        }
        if (changed) {
            fs.writeFile(manifestPath, JSON.stringify(manifest));
            written.push(manifestPath);
        }
        return written;
    }

    return {install, filesUnder};
})();
if (typeof module === 'object' && module.exports) {
    module.exports = shippedFiles;
}
