// cave_bot.h -- a careful player at human speed, playing the map in the level store with the game's
// code
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/replay_file.h"

namespace glyphcave {

// A human's pace: one key stroke (press and release) at most every this many seconds.
inline constexpr double BOT_KEY_GAP_SECONDS = 0.15;
// A level the bot has not left after this long counts as lost: it walks in circles or waits
// for enemies that never move.
inline constexpr double BOT_LEVEL_SECONDS = 300;

// How a level played by the bot ended.
enum class BotEnd : uint8_t {
    CLEARED,
    CAUGHT_EXPLORING,    // caught out in the cave, with whips in hand
    CAUGHT_AT_DEAD_END,  // caught on a cell with one way out or none
    OUT_OF_WHIPS,        // caught with no whip left
    TIMED_OUT,
    FINISHED_GAME,  // the exit of level 90: the whole game is won
};
inline constexpr int BOT_END_KINDS = 6;
const char* botEndName(BotEnd end);

// How the bot plays. A careful player spins only with an enemy next to him; a wasteful one
// also once at every enemy that comes within two cells, too early to reach it, as a nervous
// player does. A tireless one always reacts as fast as he can; the others now and then late.
struct BotStyle {
    bool wastesWhips;
    bool tireless;
};
inline constexpr BotStyle CAREFUL_PLAYER{false, false};
inline constexpr BotStyle WASTEFUL_PLAYER{true, false};
inline constexpr BotStyle TIRELESS_PLAYER{false, true};

// One level as the bot played it: how it ended, the game seconds and the arrow strokes it took,
// whips spun and whips won back (after the cap), and the whips left.
struct BotLevelResult {
    BotEnd end;
    double seconds;
    int steps;
    int whipsSpent;
    int whipsGained;
    int whipsLeft;
};

// Whether a level played ends as cleared: its exit taken, the last one's too.
bool botCleared(BotEnd end);

// What the seeds of the bot's games are for: each purpose, level and index has a seed of its own,
// so that one level's plays never shift another's.
enum class BotPurpose : uint64_t { LEVEL_PLAY = 1, WAITING = 2, RUN = 3, WASTEFUL_RUN = 4 };
uint32_t botSeed(BotPurpose purpose, int level, int index);

// The middle value, or the mean of the two middle ones; 0 for none.
double botMedian(std::vector<double> values);

// Where the player stood after each arrow stroke, and the key's scan code; for tests.
struct BotMove {
    uint8_t key;
    int level, fromRow, fromCol, toRow, toCol;
};

// Readies the shell for a program that only plays the bot (the bot command, the tests): pages,
// text grid. Call once per process before any game; the editor has them already.
void prepareBotPlay();
// Ends the bot's drive (driven_play.h): the player's keys, the machine's clock and presented
// pages again. A game the bot starts drives again; the game's records stay as the bot left them.
void endBotPlay();

// Starts a game as the game does, on the driven clock and keys, seeded with `placementSeed` (which
// also seeds the bot's reaction times), and then moves it to `level` (1..90) with `whips` in hand:
// nothing seen, the level's enemies placed afresh by the game.
void startBotLevel(int level, int whips, uint32_t placementSeed);
// Starts a whole game from level 1, as the game does, seeded with `placementSeed`.
void startBotGame(uint32_t placementSeed);

// Plays the current level until it is left, the player is caught, or `seconds` pass.
// The bot knows only what the player has seen: the seen cells of the level and the enemies on
// them. When `moves` is given, every arrow stroke is appended to it.
BotLevelResult playBotLevel(const BotStyle& style, std::vector<BotMove>* moves = nullptr,
                            double seconds = BOT_LEVEL_SECONDS);

// What a player who stands at the start and whips whatever comes next to him meets in the
// first `seconds`: how many enemies come next to him, and when the first one came (seconds
// + 1 for none). The game must have been started with startBotLevel.
struct WaitingResult {
    int arrivals;
    double firstArrival;
};
WaitingResult waitAtStart(double seconds);

// A whole game from level 1 played by the bot as a player's game is played, and recorded: the map
// loaded from `mapBytes`, the random source seeded with `seed`, the bot's key strokes going to
// play through the input point as a replay's inputs do, each a reaction after what it saw. A
// level it has not left after `levelSeconds` it gives up (Escape, Q). The game's replay, with the
// end it reached and the name "BOT". Needs prepareBotPlay (or prepareReplayPlayback) first.
Replay recordBotGame(const std::vector<uint8_t>& mapBytes, const std::string& mapPath,
                     uint32_t seed, const BotStyle& style, double levelSeconds = BOT_LEVEL_SECONDS);

// One part of such a game: from the start of `level` with `score` and `whips`, seeded with `seed`;
// with `saveOnNextLevel`, the bot saves and leaves (Escape, S) as soon as it reaches the next
// level, so a part after it can go on from there.
struct BotPart {
    uint8_t level;
    int32_t score;
    uint8_t whips;
    uint32_t seed;
    bool saveOnNextLevel;
};
// Appends the part to `replay` (whose map fields are set) and plays it as recordBotGame plays a
// game; the replay's end is then where this part ended. True when it reached what it was for:
// saved on the next level, or without `saveOnNextLevel` the game finished.
bool recordBotPart(Replay& replay, const std::vector<uint8_t>& mapBytes, const BotPart& start,
                   const BotStyle& style, double levelSeconds = BOT_LEVEL_SECONDS);

}  // namespace glyphcave
