#include "play/cave_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "play/cave_bot_ways.h"

#include "levels/level_store.h"
#include "levels/seeded_random.h"
#include "play/enemies.h"
#include "play/game_loop.h"
#include "play/game_state.h"
#include "play/level_start.h"
#include "play/playfield_view.h"
#include "play/replay_playback.h"
#include "records/saved_game.h"
#include "shell/clock_random.h"
#include "shell/driven_play.h"
#include "shell/keyboard.h"
#include "shell/play_input.h"
#include "shell/text_screen.h"

namespace glyphcave {

namespace {

// A key is let go after one idle step of the clock, so the game's wait for the release sees
// it held once and released at the next poll.
constexpr double KEY_HOLD_SECONDS = 0.001;
// Due times are passed by this much: the game acts once the clock is strictly past them.
constexpr double PAST_DUE = 1e-6;
// How long after something changes on the screen the bot acts on it: never sooner than the
// quickest reaction, mostly a little later, now and then much later, as attention wanders.
// About one reaction in seventy is too slow to whip an enemy that has just come beside him
// before its next step.
constexpr double QUICKEST_REACTION_SECONDS = 0.15;
constexpr double MEAN_DELAY_SECONDS = 0.08;
// How long the bot waits beside enemies in its way that it has never seen step before it
// steps next to one anyway.
constexpr double PATIENCE_SECONDS = 3;
// Enemies step together every ENEMY_STEP_SECONDS, a beat a player soon feels: up to this long
// before the next beat there is still time to step beside one and whip before it.
constexpr double BEAT_MARGIN_SECONDS = 0.2;
constexpr double NEVER = std::numeric_limits<double>::infinity();
// A scan code no key has: its release wakes the game's loop and means nothing to it.
constexpr uint8_t UNUSED_KEY = 0;

// The bot's own reactions, seeded with every game it starts.
Random reactions{0};

double reactionSeconds(const BotStyle& style) {
    if (style.tireless) {
        return QUICKEST_REACTION_SECONDS;
    }
    const double uniform = (static_cast<double>(nextRandom(reactions) >> 11) + 0.5) * 0x1.0p-53;
    return QUICKEST_REACTION_SECONDS - MEAN_DELAY_SECONDS * std::log(uniform);
}

// The action beside the four arrows: a spin of the whip.
constexpr int SPACE = 4;

// What the bot keeps in mind over one level: where it is going, and for a wasteful player
// which enemies he has already spun at while they were still two cells away.
struct Memory {
    Aim aim;
    bool spunEarly[ENEMY_SLOTS];
};

// A nervous player spins once at every enemy that comes within two cells, too early to reach
// it; marks those enemies.
bool spinsEarly(const View& view, Memory& memory) {
    bool spins = false;
    for (int i = 0; i < view.enemies; ++i) {
        const int far =
            std::max(std::abs(view.enemyRow[i] - view.row), std::abs(view.enemyCol[i] - view.col));
        bool& spun = memory.spunEarly[view.enemySlot[i]];
        if (far == 2 && !spun) {
            spun = spins = true;
        }
    }
    return spins;
}

// What the bot does now: an arrow, SPACE, or NO_ARROW to wait for the next change. `waited`
// is how long it has waited for its way to clear, `sinceEnemiesMoved` how long ago it last saw
// enemies step.
int choose(const BotStyle& style, double waited, double sinceEnemiesMoved, Memory& memory) {
    View view;
    look(view);
    const int nearest = nearestEnemy(view, view.row, view.col);
    if (gameState.whipFrame > 0) {
        return NO_ARROW;
    }
    if (gameState.whips > 0 && (nearest <= 1 || (style.wastesWhips && spinsEarly(view, memory)))) {
        return SPACE;
    }
    const bool unarmed = gameState.whips == 0;
    const bool threatened = dangerous(view, view.row, view.col, unarmed);
    const int arrow = wayOn(view, unarmed, memory.aim);
    if (arrow == NO_ARROW) {
        return threatened ? wayAway(view, unarmed) : NO_ARROW;
    }
    const int row = view.row + ARROWS[arrow].rowStep, col = view.col + ARROWS[arrow].colStep;
    if (view.enemy[row][col]) {
        return threatened ? wayAway(view, unarmed) : NO_ARROW;
    }
    if (view.known[row][col] == Known::EXIT || !dangerous(view, row, col, unarmed)) {
        return arrow;
    }
    if (unarmed) {
        return threatened ? wayAway(view, unarmed) : NO_ARROW;
    }
    // Armed, he steps beside an enemy early in the beat of their steps, so that his whip comes
    // before their next step; never having seen them step, only after waiting long.
    const bool earlyInBeat =
        std::isfinite(sinceEnemiesMoved) &&
        std::fmod(sinceEnemiesMoved, ENEMY_STEP_SECONDS) < ENEMY_STEP_SECONDS - BEAT_MARGIN_SECONDS;
    const bool neverSeen = !std::isfinite(sinceEnemiesMoved) && waited >= PATIENCE_SECONDS;
    return earlyInBeat || neverSeen ? arrow : NO_ARROW;
}

// Whether an enemy the player can see stepped between `before` and now; kills do not count.
bool seenEnemyStepped(const EnemyTable& before, int level) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        const int row = enemyTable.enemyRow[slot], col = enemyTable.enemyCol[slot];
        const bool moved = row != before.enemyRow[slot] || col != before.enemyCol[slot];
        if (moved && (row != 0 || col != 0) && seenAt(row, col, level)) {
            return true;
        }
    }
    return false;
}

BotEnd causeOfDeath() {
    if (gameState.whips == 0) {
        return BotEnd::OUT_OF_WHIPS;
    }
    const int level = gameState.level;
    const int row = playerRowOn(level), col = playerColOn(level);
    int sides = 0;
    for (const Arrow& arrow : ARROWS) {
        sides += isFloor(row + arrow.rowStep, col + arrow.colStep, level);
    }
    return sides <= 1 ? BotEnd::CAUGHT_AT_DEAD_END : BotEnd::CAUGHT_EXPLORING;
}

void press(uint8_t key) {
    const double now = secondsNow();
    queueDrivenEvent({KeyEventKind::KEY_DOWN, key}, now);
    queueDrivenEvent({KeyEventKind::KEY_UP, key}, now + KEY_HOLD_SECONDS);
}

// The next moment something can change without the bot: an enemy step or a whip frame.
double nextDue() {
    double due = static_cast<double>(gameState.enemyDue) + PAST_DUE;
    if (gameState.whipFrame > 0) {
        due = std::min(due, static_cast<double>(gameState.whipDue) + PAST_DUE);
    }
    return due;
}

void advanceTo(double seconds) {
    if (seconds > secondsNow()) {
        setDrivenClock(seconds);
    }
}

// A fresh clock and no keys held for the next game.
void restartClock() {
    // The bot moves the driven clock itself, to its next look or the game's next due time; a
    // wait in the game only steps it on, never past a look.
    startDrivenPlay();
    restartDrivenClock();
    // Released one by one: a release of all keys at once would read as a lost focus, which
    // pauses the game.
    for (const Arrow& arrow : ARROWS) {
        queueDrivenEvent({KeyEventKind::KEY_UP, arrow.key});
    }
    queueDrivenEvent({KeyEventKind::KEY_UP, KEY_SPACE});
    isKeyDown(KEY_SPACE);
    gameState.whipFrame = 0;
}

// One pass of the game's loop, which then does not wait for the next key or due time: the bot
// keeps the clock, and its own looks fall between the game's due times.
bool passNow() {
    queueDrivenEvent({KeyEventKind::KEY_UP, UNUSED_KEY});
    return playPass();
}

}  // namespace

const char* botEndName(BotEnd end) {
    switch (end) {
        case BotEnd::CLEARED:
            return "cleared";
        case BotEnd::CAUGHT_EXPLORING:
            return "caught while exploring";
        case BotEnd::CAUGHT_AT_DEAD_END:
            return "caught at a dead end";
        case BotEnd::OUT_OF_WHIPS:
            return "out of whips";
        case BotEnd::TIMED_OUT:
            return "timed out";
        case BotEnd::FINISHED_GAME:
            return "finished the game";
    }
    return "";
}

void prepareBotPlay() {
    setPages(1, 0);
    openTextScreen();
}

void endBotPlay() {
    stopDrivenPlay();
}

bool botCleared(BotEnd end) {
    return end == BotEnd::CLEARED || end == BotEnd::FINISHED_GAME;
}

uint32_t botSeed(BotPurpose purpose, int level, int index) {
    Random random = seededRandom(static_cast<uint64_t>(purpose), static_cast<uint64_t>(level),
                                 static_cast<uint64_t>(index));
    return static_cast<uint32_t>(nextRandom(random) >> 32);
}

double botMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void startBotGame(uint32_t placementSeed) {
    restartClock();
    reactions = seededRandom(placementSeed, 0xB07, 0);
    seedRandom(placementSeed);
    setUpGame();
}

void startBotLevel(int level, int whips, uint32_t placementSeed) {
    startBotGame(placementSeed);
    gameState.level = static_cast<uint8_t>(std::clamp(level, 1, LEVEL_COUNT - 1));
    gameState.whips = static_cast<uint8_t>(std::clamp(whips, 0, static_cast<int>(MAX_WHIPS)));
    placeEnemies();
    drawPlayfield();
}

BotLevelResult playBotLevel(const BotStyle& style, std::vector<BotMove>* moves, double seconds) {
    const int level = gameState.level;
    const double start = secondsNow();
    const int whipsAtStart = gameState.whips;
    BotLevelResult result{BotEnd::TIMED_OUT, 0, 0, 0, 0, 0};
    double looksAt = start;     // when the bot next looks at the picture
    double keyAllowed = start;  // and when it may press its next key
    double waitingSince = start;
    double enemiesMoved = -NEVER;
    Memory memory{};
    memory.aim = Aim{-1, -1};
    for (;;) {
        const double now = secondsNow();
        if (now - start > seconds) {
            break;
        }
        if (now >= looksAt && now >= keyAllowed) {
            const int action = choose(style, now - waitingSince, now - enemiesMoved, memory);
            looksAt = NEVER;  // nothing new to see until the picture changes
            if (action == SPACE) {
                press(KEY_SPACE);
                ++result.whipsSpent;
                keyAllowed = looksAt = now + BOT_KEY_GAP_SECONDS;
            } else if (action != NO_ARROW) {
                const Arrow& arrow = ARROWS[action];
                const int row = playerRowOn(level), col = playerColOn(level);
                press(arrow.key);
                ++result.steps;
                if (moves != nullptr) {
                    moves->push_back(BotMove{arrow.key, level, row, col, row + arrow.rowStep,
                                             col + arrow.colStep});
                }
                keyAllowed = looksAt = now + BOT_KEY_GAP_SECONDS;
                waitingSince = keyAllowed;
            }
        }
        EnemyTable before = enemyTable;
        const bool goesOn = passNow();
        // What the bot sees change is an enemy stepping; it acts on that a reaction later.
        if (seenEnemyStepped(before, level)) {
            enemiesMoved = secondsNow();
            looksAt = std::min(looksAt, enemiesMoved + reactionSeconds(style));
        }
        if (gameState.level != level) {
            result.end = gameState.level == FINAL_LEVEL ? BotEnd::FINISHED_GAME : BotEnd::CLEARED;
            break;
        }
        if (!goesOn) {
            result.end = causeOfDeath();
            break;
        }
        // On to whatever comes first: the bot's next look, or the next thing the game does.
        advanceTo(std::min(std::max(looksAt, keyAllowed), nextDue()));
    }
    result.seconds = secondsNow() - start;
    result.whipsLeft = gameState.whips;
    result.whipsGained = result.whipsLeft - whipsAtStart + result.whipsSpent;
    return result;
}

WaitingResult waitAtStart(double seconds) {
    const double start = secondsNow();
    const int level = gameState.level;
    WaitingResult result{0, seconds + 1};
    bool came[ENEMY_SLOTS] = {};
    double keyAllowed = start;
    // Whether an enemy stands next to him now; counts those that come for the first time.
    auto lookAround = [&]() {
        const int row = playerRowOn(level), col = playerColOn(level);
        bool next = false;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            const int dr = std::abs(enemyTable.enemyRow[slot] - row);
            const int dc = std::abs(enemyTable.enemyCol[slot] - col);
            if (std::max(dr, dc) <= 1 && !came[slot]) {
                came[slot] = true;
                ++result.arrivals;
                result.firstArrival = std::min(result.firstArrival, secondsNow() - start);
            }
            next |= std::max(dr, dc) <= 1;
        }
        return next && gameState.whips > 0 && gameState.whipFrame == 0;
    };
    bool whips = lookAround();
    while (secondsNow() - start <= seconds) {
        if (whips && secondsNow() >= keyAllowed) {
            press(KEY_SPACE);
            keyAllowed = secondsNow() + BOT_KEY_GAP_SECONDS;
        }
        if (!passNow() || gameState.level != level) {
            break;
        }
        whips = lookAround();
        advanceTo(whips ? std::min(keyAllowed, nextDue()) : nextDue());
    }
    return result;
}

namespace {

// How long the bot's recorded strokes hold a key down, as a quick tap of a player's.
constexpr uint64_t STROKE_MS = 40;

uint64_t wholeMs(double seconds) {
    return static_cast<uint64_t>(std::ceil(seconds * 1000 - 1e-9));
}

// Appends a key stroke as a keyboard sends it: the key down with what it types, then its release.
void appendStroke(InputLog& log, uint64_t at, uint8_t key, int typed) {
    // Never before a stroke appended earlier: a replay's inputs come in the order of time.
    if (!log.events.empty() && at < log.events.back().atMs) {
        at = log.events.back().atMs;
    }
    log.events.push_back({at, static_cast<uint8_t>(KeyEventKind::KEY_DOWN), key});
    if (typed >= 0) {
        log.events.push_back(
            {at, static_cast<uint8_t>(KeyEventKind::TYPED_BYTE), static_cast<uint8_t>(typed)});
    } else {
        log.events.push_back({at, static_cast<uint8_t>(KeyEventKind::TYPED_KEY), key});
    }
    log.lookSizes.push_back(2);
    log.events.push_back({at + STROKE_MS, static_cast<uint8_t>(KeyEventKind::KEY_UP), key});
    log.lookSizes.push_back(1);
}

// Takes back the stroke appended last, while play has not been given it yet.
void takeBackStroke(InputLog& log) {
    log.events.resize(log.events.size() - 3);
    log.lookSizes.resize(log.lookSizes.size() - 2);
}

// What the bot keeps in mind while it records: when it next looks and may strike a key, since
// when it waits, when it saw enemies step, and over one level where it is going.
struct RecordingBot {
    double looksAt, keyAllowed, waitingSince, enemiesMoved, levelStart;
    Memory memory;
};

void startOnLevel(RecordingBot& bot, double now) {
    bot.looksAt = bot.keyAllowed = bot.waitingSince = bot.levelStart = now;
    bot.enemiesMoved = -NEVER;
    bot.memory = Memory{};
    bot.memory.aim = Aim{-1, -1};
}

}  // namespace

bool recordBotPart(Replay& replay, const std::vector<uint8_t>& mapBytes, const BotPart& start,
                   const BotStyle& style, double levelSeconds) {
    replay.segments.emplace_back();
    ReplaySegment& part = replay.segments.back();
    part.startLevel = start.level;
    part.startScore = start.score;
    part.startWhips = start.whips;
    part.seedWord = start.seed;
    part.endMs = SEGMENT_MS;
    InputLog& log = part.log;
    startReplayedPart(replay, static_cast<int>(replay.segments.size() - 1), mapBytes, false);
    reactions = seededRandom(start.seed, 0xB07, 0);
    RecordingBot bot{};
    startOnLevel(bot, secondsNow());
    int level = gameState.level;
    bool leaving = false;  // given up, or saving and leaving on the next level
    // The stroke appended last that play has not been given yet; a change first takes it back.
    bool strokeWaiting = false;
    RecordingBot beforeStroke{};
    while (true) {
        const double now = secondsNow();
        if (strokeWaiting && playInput.nextLook < log.lookSizes.size() - 1) {
            takeBackStroke(log);
            bot = beforeStroke;
        }
        strokeWaiting = false;
        const uint64_t nowMs = playInput.clockMs;
        const bool saveNow = start.saveOnNextLevel && gameState.level != start.level;
        if (!leaving && (saveNow || now - bot.levelStart > levelSeconds)) {
            appendStroke(log, nowMs + 1, KEY_ESCAPE, ESCAPE_BYTE);
            appendStroke(log, nowMs + 1 + 3 * STROKE_MS, saveNow ? KEY_S : KEY_Q,
                         saveNow ? 's' : 'q');
            leaving = true;
        } else if (!leaving && bot.looksAt != NEVER) {
            // What it sees now is what it will see when it acts: nothing changes between passes.
            const double actAt = std::max({bot.looksAt, bot.keyAllowed, now});
            beforeStroke = bot;
            const int action =
                choose(style, actAt - bot.waitingSince, actAt - bot.enemiesMoved, bot.memory);
            bot.looksAt = NEVER;
            if (action == SPACE || action != NO_ARROW) {
                const uint64_t at = std::max(wholeMs(actAt), nowMs + 1);
                if (action == SPACE) {
                    appendStroke(log, at, KEY_SPACE, ' ');
                } else {
                    appendStroke(log, at, ARROWS[action].key, -1);
                }
                bot.keyAllowed = bot.looksAt = static_cast<double>(at) / 1000 + BOT_KEY_GAP_SECONDS;
                if (action != SPACE) {
                    bot.waitingSince = bot.keyAllowed;
                }
                strokeWaiting = true;
            }
        }
        EnemyTable before = enemyTable;
        if (!playPass()) {
            break;
        }
        if (gameState.level != level) {
            level = gameState.level;
            startOnLevel(bot, secondsNow());
            strokeWaiting = false;  // what was struck on the level before stays struck
        } else if (seenEnemyStepped(before, level)) {
            bot.enemiesMoved = secondsNow();
            bot.looksAt = std::min(bot.looksAt, bot.enemiesMoved + reactionSeconds(style));
        }
    }
    // What play took of the strokes is the replay; a stroke still waiting came after its end.
    part.endMs = playInput.clockMs;
    log.lookSizes.resize(playInput.nextLook);
    log.events.resize(playInput.nextEvent);
    stopRecordingOrReplaying();
    const bool saved = playEnd == PlayEnd::LEFT;
    replay.ending = saved ? ReplayEnding::SAVED : ReplayEnding::OVER;
    replay.endLevel = saved ? arrival.level : gameState.level;
    replay.endScore = saved ? arrival.score : gameState.score;
    replay.finished = !saved && gameFinished();
    replay.name = saved ? "" : "BOT";
    return start.saveOnNextLevel ? saved : gameFinished();
}

Replay recordBotGame(const std::vector<uint8_t>& mapBytes, const std::string& mapPath,
                     uint32_t seed, const BotStyle& style, double levelSeconds) {
    Replay replay{};
    replay.rulesVersion = RULES_VERSION;
    replay.mapPath = mapPath;
    replay.mapSha256 = mapDigest(mapBytes);
    recordBotPart(replay, mapBytes, BotPart{1, 0, START_WHIPS, seed, false}, style, levelSeconds);
    return replay;
}

}  // namespace glyphcave
