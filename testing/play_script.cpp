// Maps and games made from a byte string, and the rules that hold all through a game; shared
// by the play fuzz target and the soak test.
#include "play_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "levels/level_store.h"
#include "platform/headless/headless.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "shell/text_screen.h"

namespace glyphcave::fuzz {

namespace {

constexpr uint8_t WALL_GLYPH = 205;  // any glyph that is neither floor nor exit

size_t mapOffset(int row, int col, int level) {
    return static_cast<size_t>(mapTileOffset(row, col, level));
}

// A small generator so that a few input bytes give 91 different levels.
uint32_t nextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

std::vector<uint8_t> mapFromInput(FuzzInput& input) {
    uint8_t shape = takeByte(input);
    if (shape % 8 == 0) {
        size_t length = takeByte(input);
        length |= static_cast<size_t>(takeByte(input)) << 8;
        std::string raw = takeBytes(input, length);
        return std::vector<uint8_t>(raw.begin(), raw.end());
    }
    std::vector<uint8_t> file(MAP_FILE_BYTES, 0);
    uint32_t state = 0x9E3779B9u;
    for (int i = 0; i < 4; ++i) {
        state = state * 31 + takeByte(input);
    }
    uint8_t density = takeByte(input);
    uint8_t startMode = takeByte(input);
    uint8_t exitMode = takeByte(input);
    const uint8_t floor = FLOOR_GLYPH;
    for (size_t gap = LEVEL_COUNT; gap < TILES_OFFSET; ++gap) {
        if (gap < RECORD_SIZE || gap >= RECORD_SIZE + LEVEL_COUNT) {
            file[gap] = static_cast<uint8_t>(nextRandom(state));  // never read
        }
    }
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        uint8_t levelByte = static_cast<uint8_t>(nextRandom(state));
        for (int row = 0; row < LEVEL_SIDE; ++row) {
            for (int col = 0; col < LEVEL_SIDE; ++col) {
                bool inner = row >= 1 && row <= 30 && col >= 1 && col <= 30;
                bool deep = row >= 2 && row <= 29 && col >= 2 && col <= 29;
                uint8_t tile = WALL_GLYPH;
                switch (shape % 8) {
                    case 1:
                        tile = floor;
                        break;
                    case 2:
                        tile = inner ? floor : WALL_GLYPH;
                        break;
                    case 3:
                        tile = deep ? floor : WALL_GLYPH;
                        break;
                    case 4:
                        tile = nextRandom(state) % 256 < density ? floor : WALL_GLYPH;
                        break;
                    case 5:
                        tile = inner && (row % 2 == 1 || col % 4 == 1) ? floor : WALL_GLYPH;
                        break;
                    case 6:
                        tile = levelByte;
                        break;
                    case 7:
                        tile = static_cast<uint8_t>(nextRandom(state));
                        break;
                }
                file[mapOffset(row, col, level)] = tile;
            }
        }
        int startRow = 15, startCol = 15;
        switch (startMode % 8) {
            case 0:
                startRow = 2 + nextRandom(state) % 28;
                startCol = 2 + nextRandom(state) % 28;
                break;
            case 1:
                startRow = nextRandom(state) % 256;
                startCol = nextRandom(state) % 256;
                break;
            case 2:
                startRow = nextRandom(state) % 2 ? 0 : 31;
                startCol = nextRandom(state) % 32;
                if (nextRandom(state) % 2) {
                    std::swap(startRow, startCol);
                }
                break;
            case 4:
                startRow = startCol = 1;  // the corner cell (0, 0) is a kill cell
                break;
            case 5:
                startRow = 1;
                startCol = 30;
                break;
            case 6:
                startRow = startCol = 31;
                break;
            case 7:
                startRow = startCol = 0;
                break;
        }
        file[level] = static_cast<uint8_t>(startCol);
        file[RECORD_SIZE + level] = static_cast<uint8_t>(startRow);
        int exits = exitMode % 4 == 3 ? 1 + static_cast<int>(nextRandom(state) % 8) : 1;
        for (int e = 0; exitMode % 4 != 0 && e < exits; ++e) {
            int row = 1 + static_cast<int>(nextRandom(state) % 30);
            int col = 1 + static_cast<int>(nextRandom(state) % 30);
            if (exitMode % 4 == 2) {
                row = startRow - 1;  // taken by the first Up
                col = startCol;
            } else if (exitMode % 4 == 3) {
                row = static_cast<int>(nextRandom(state) % 32);
                col = static_cast<int>(nextRandom(state) % 32);
            }
            if (insideLevel(row, col)) {
                file[mapOffset(row, col, level)] = EXIT_GLYPH;
            }
        }
    }
    for (int patches = takeByte(input) % 32; patches > 0; --patches) {
        int level = takeBelow(input, LEVEL_COUNT);
        int row = takeBelow(input, LEVEL_SIDE);
        int col = takeBelow(input, LEVEL_SIDE);
        uint8_t value = takeByte(input);
        const uint8_t choices[] = {floor, EXIT_GLYPH, WALL_GLYPH, value};
        file[mapOffset(row, col, level)] = choices[value % 4];
    }
    return file;
}

const char* brokenMapLoad(const std::vector<uint8_t>& file) {
    auto at = [&](size_t offset) -> uint8_t { return offset < file.size() ? file[offset] : 0; };
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        if (levelStore.playerCol[level] != at(level) ||
            levelStore.playerRow[level] != at(RECORD_SIZE + level)) {
            return "the player starts come from offsets 0 and 128";
        }
    }
    for (int cell = 0; cell < CUBE_BYTES; ++cell) {
        if (levelStore.tiles[cell] != at(TILES_OFFSET + cell)) {
            return "the tiles come from offset 256 on, missing bytes 0";
        }
    }
    return nullptr;
}

namespace {

bool suitableForEnemy(int row, int col, int level, int startRow, int startCol) {
    return row >= 1 && row <= 30 && col >= 1 && col <= 30 && isFloor(row, col, level) &&
           std::abs(row - startRow) > SPAWN_BAND && std::abs(col - startCol) > SPAWN_BAND;
}

// Right after placeEnemies for `level` with the player at the given start: every slot on a
// suitable cell of its own, or parked at (0, 0) -- and none parked where 51 cells were free.
const char* brokenPlacement(int level, int startRow, int startCol) {
    int suitable = 0;
    for (int row = 1; row <= 30; ++row) {
        for (int col = 1; col <= 30; ++col) {
            suitable += suitableForEnemy(row, col, level, startRow, startCol);
        }
    }
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        int row = enemyTable.enemyRow[slot];
        int col = enemyTable.enemyCol[slot];
        if (row == 0 && col == 0) {
            if (suitable >= ENEMY_SLOTS) {
                return "a level with 51 suitable cells places every enemy";
            }
            continue;
        }
        if (!suitableForEnemy(row, col, level, startRow, startCol)) {
            return "an enemy starts on floor in rows and columns 1..30, outside the bands";
        }
        for (int other = 0; other < slot; ++other) {
            if (enemyTable.enemyRow[other] == row && enemyTable.enemyCol[other] == col) {
                return "no two enemies start on one cell";
            }
        }
    }
    return nullptr;
}

bool isEnemyGlyph(uint8_t glyph) {
    return std::find(std::begin(EnemyGlyphChoices), std::end(EnemyGlyphChoices), glyph) !=
           std::end(EnemyGlyphChoices);
}

// What holds after every pass: the cursor on the grid, whips at most 100, level at most 91,
// every enemy parked or on floor of its own, with one of the enemy glyphs.
const char* brokenInPlay() {
    if (textScreen.cursorRow < 1 || textScreen.cursorRow > SCREEN_ROWS ||
        textScreen.cursorCol < 1 || textScreen.cursorCol > SCREEN_COLUMNS) {
        return "the cursor stays on the grid";
    }
    if (gameState.whips > MAX_WHIPS) {
        return "whips are at most 100 after every frame";
    }
    if (gameState.level < 1 || gameState.level > FINAL_LEVEL) {
        return "the level stays within 1..91";
    }
    if (gameState.whipFrame > 8) {
        return "a spin has eight frames";
    }
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        int row = enemyTable.enemyRow[slot];
        int col = enemyTable.enemyCol[slot];
        if (!isEnemyGlyph(enemyTable.enemyGlyph[slot])) {
            return "every enemy keeps a glyph of the enemy glyph table";
        }
        if (row == 0 && col == 0) {
            continue;
        }
        // A finished game stands on the level after the last, which holds no enemies.
        if (!gameFinished() && !isFloor(row, col, gameState.level)) {
            return "an enemy stands on floor or is parked";
        }
        for (int other = 0; other < slot; ++other) {
            if (enemyTable.enemyRow[other] == row && enemyTable.enemyCol[other] == col) {
                return "only parked enemies share a cell";
            }
        }
    }
    return nullptr;
}

// What a pass may change, taken before it.
struct PassRecord {
    uint8_t level;
    int32_t score;
    float enemyDue;
    float whipDue;
    uint8_t playerRow[LEVEL_COUNT];
    uint8_t playerCol[LEVEL_COUNT];
};

PassRecord recordPass() {
    PassRecord record{
        gameState.level, gameState.score, gameState.enemyDue, gameState.whipDue, {}, {}};
    std::memcpy(record.playerRow, levelStore.playerRow, LEVEL_COUNT);
    std::memcpy(record.playerCol, levelStore.playerCol, LEVEL_COUNT);
    return record;
}

// After one pass, against the record taken before it.
const char* brokenAfterPass(const PassRecord& before) {
    if (const char* broken = brokenInPlay()) {
        return broken;
    }
    if (gameState.score < before.score) {
        return "the score never goes down";
    }
    if (gameState.level < before.level) {
        return "the level never goes down";
    }
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        bool played = level >= before.level && level <= gameState.level;
        if (!played && (levelStore.playerRow[level] != before.playerRow[level] ||
                        levelStore.playerCol[level] != before.playerCol[level])) {
            return "only the levels played move their player";
        }
    }
    bool placed = gameState.level != before.level && !gameFinished();
    // Checked only when no enemy step or whip frame moved the enemies in the same pass.
    if (placed && gameState.enemyDue == before.enemyDue && gameState.whipDue == before.whipDue) {
        return brokenPlacement(gameState.level, before.playerRow[gameState.level],
                               before.playerCol[gameState.level]);
    }
    return nullptr;
}

// After a game: the tiles are as loaded, and only the levels played have seen cells.
const char* brokenAfterGame(const uint8_t* loadedTiles) {
    if (std::memcmp(levelStore.tiles, loadedTiles, CUBE_BYTES) != 0) {
        return "play never changes the tiles";
    }
    int lastPlayed = std::min<int>(gameState.level, LEVEL_COUNT - 1);
    for (int cell = 0; cell < CUBE_BYTES; ++cell) {
        int level = cell % LEVEL_COUNT;
        uint8_t seen = levelStore.seen[cell];
        if (seen > 1 || (seen == 1 && (level < 1 || level > lastPlayed))) {
            return "sight marks cells of the levels played only, with 1";
        }
    }
    return nullptr;
}

constexpr uint8_t ARROWS[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
constexpr uint8_t RESUME_KEY = KEY_A;  // no meaning in play
constexpr uint8_t SAVE_KEY = KEY_S;
constexpr uint8_t GIVE_UP_KEY = KEY_Q;
constexpr uint8_t PAUSE_KEYS[] = {KEY_P, KEY_PAUSE};
// Whether Escape has been pressed, with the choice to give up or to leave, by this game's script
// or by the last game's keys still queued.
bool escapePressed = false;

// Queues the keys of one script step at the present moment or moves the clock; returns how
// many passes to run after it.
int queueScriptStep(FuzzInput& input) {
    const double now = -1;  // after whatever is still queued
    uint8_t op = takeByte(input);
    switch (op % 11) {
        case 0:
        case 1: {
            uint8_t key = ARROWS[takeBelow(input, 4)];
            headless::queueKeyDown(key, now);
            headless::queueKeyUp(key, clockSeconds() + takeByte(input) * 0.001);
            break;
        }
        case 2: {
            // Two arrows held at once, released in either order.
            uint8_t first = ARROWS[takeBelow(input, 4)];
            uint8_t second = ARROWS[takeBelow(input, 4)];
            double firstUp = takeByte(input) * 0.001;
            double secondUp = takeByte(input) * 0.001;
            headless::queueKeyDown(first, now);
            headless::queueKeyDown(second, now);
            headless::queueKeyUp(firstUp < secondUp ? first : second,
                                 clockSeconds() + std::min(firstUp, secondUp));
            headless::queueKeyUp(firstUp < secondUp ? second : first,
                                 clockSeconds() + std::max(firstUp, secondUp));
            break;
        }
        case 3:
            headless::queueKeyDown(KEY_SPACE, now);
            break;
        case 4:
            headless::queueKeyUp(KEY_SPACE, now);
            break;
        case 5: {
            // An arrow held while the window loses the focus: its release goes elsewhere. Back
            // in the window, the game waits paused for a key pressed after the pause began,
            // which is within a poll of the loss.
            headless::queueKeyDown(ARROWS[takeBelow(input, 4)], now);
            double lost = clockSeconds() + takeByte(input) * 0.001;
            headless::queueEvent({KeyEventKind::ALL_KEYS_UP, 0}, lost);
            headless::queueKeyStroke(RESUME_KEY, 'a', lost + 0.002 + takeByte(input) * 0.001);
            break;
        }
        case 6:
            headless::advanceClock(takeByte(input) * 0.002);
            break;
        case 7:
            headless::advanceClock(takeByte(input) * 0.05);
            break;
        case 8:
            return 1 + takeBelow(input, 64);
        case 9:
            headless::queueTypedByte(takeByte(input), now);
            break;
        case 10: {
            // P or Pause, then a key that resumes a while later; or now and then Escape, then Q
            // to give up, S to save and leave (and Q when no game can be saved here), or a key
            // that goes on.
            if (takeBelow(input, 8) == 0) {
                headless::queueKeyStroke(KEY_ESCAPE, 27, now);
                int choice = takeBelow(input, 3);
                double typed = clockSeconds() + 0.06 + takeByte(input) * 0.01;
                if (choice == 1) {
                    headless::queueKeyStroke(SAVE_KEY, 's', typed);
                }
                headless::queueKeyStroke(choice == 2 ? RESUME_KEY : GIVE_UP_KEY,
                                         choice == 2 ? 'a' : 'q', typed + 0.06);
                escapePressed = escapePressed || choice != 2;
                break;
            }
            headless::queueKeyStroke(PAUSE_KEYS[takeBelow(input, 2)], -1, now);
            double resume = clockSeconds() + 0.06 + takeByte(input) * 0.01;
            headless::queueKeyStroke(RESUME_KEY, 'a', resume);
            break;
        }
    }
    return 1;
}

// Scrolls and presents are what a pass costs most under the sanitizers; a limit on them keeps
// every fuzz input quick, as sight on the border can scroll the page many times per redraw.
long drawingWork() {
    return static_cast<long>(textScreen.rowsScrolled) + headless::showCount();
}

}  // namespace

const char* playScript(FuzzInput& input, const std::vector<uint8_t>& file, long passBudget,
                       long workBudget, long& passes) {
    const long workLimit = drawingWork() + workBudget;
    static uint8_t loadedTiles[CUBE_BYTES];
    std::memcpy(loadedTiles, levelStore.tiles, CUBE_BYTES);
    passes = 0;
    while (passes < passBudget && drawingWork() < workLimit) {
        headless::setDeadline(clockSeconds() + 60);
        setUpGame();
        // Keys queued for the last game and not yet delivered reach this one, Escape among them.
        escapePressed = escapePressed && headless::pendingEvents() > 0;
        if (const char* broken = brokenInPlay()) {
            return broken;
        }
        if (const char* broken =
                brokenPlacement(1, levelStore.playerRow[1], levelStore.playerCol[1])) {
            return broken;
        }
        bool goesOn = true;
        while (goesOn && passes < passBudget && drawingWork() < workLimit && inputLeft(input)) {
            for (int run = queueScriptStep(input); run > 0 && goesOn; --run) {
                PassRecord before = recordPass();
                // Every key pressed is released within a second: a pass that takes longer hangs.
                headless::setDeadline(clockSeconds() + 60);
                try {
                    goesOn = playPass();
                } catch (const headless::DeadlineReached&) {
                    return "every pass ends once its keys are released";
                }
                ++passes;
                if (const char* broken = brokenAfterPass(before)) {
                    return broken;
                }
            }
        }
        if (!goesOn && !gameFinished() && touchesEnemy() != 1 && !escapePressed) {
            return "a game ends only on contact, after the last exit, or on Escape";
        }
        if (const char* broken = brokenAfterGame(loadedTiles)) {
            return broken;
        }
        if (goesOn || !inputLeft(input)) {
            break;
        }
        // The next game, as map selection starts it: the map loaded afresh.
        loadMapBytes(file.data(), file.size());
    }
    return nullptr;
}

}  // namespace glyphcave::fuzz
