// Map selection: the default map, or a named one typed on the visible page.
#include "levels/map_selection.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "levels/level_store.h"
#include "play/game_loop.h"
#include "records/field_reader.h"
#include "shell/colours.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

constexpr int START_LEVEL = 1;

bool escapesMapFolder(std::string_view name) {
    if (name.front() == '/') {
        return true;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string namedMapPath(const std::string& name) {
    if (name.empty() || escapesMapFolder(name)) {
        return "";
    }
    return MAP_FOLDER + name + MAP_EXTENSION;
}

void playDefaultMap() {
    loadMap(DEFAULT_MAP_PATH);
    playGame();
}

void loadNamedMapFile(const std::string& path) {
    printText("made ite here", END_LINE);
    presentPage();
    loadMap(path);
    int col = playerColOn(START_LEVEL);
    int row = playerRowOn(START_LEVEL);
    printUnsigned(static_cast<uint8_t>(col), END_ZONE);
    printUnsigned(static_cast<uint8_t>(row), END_LINE);
    presentPage();
    // A start outside the level reads as glyph 0; nothing beyond the level is touched.
    printGlyph(tileAt(row, col, START_LEVEL), END_LINE);
    presentPage();
}

void loadNamedMap() {
    setColor(WHITE, BLACK);
    setPages(0, 0);
    clearScreen();
    // The Enter that chose LOAD MAP is still queued and would end the entry at once.
    while (!readKey().empty()) {
    }
    std::string path = namedMapPath(typedName(readLine("LOAD FILE NAME?")));
    setPages(1, 0);
    clearScreen();
    while (isKeyDown(KEY_ENTER)) {
        pauseIfIdle();
    }
    if (path.empty()) {
        return;
    }
    loadNamedMapFile(path);
    playGame();
}

}  // namespace glyphcave
