#include "levels/pursuit_model.h"

#include <string>
#include <vector>

#include "levels/level_store.h"
#include "map_check/map_report.h"
#include "play/enemies.h"
#include "play/game_state.h"
#include "support/play_fixture.h"

namespace glyphcave::tools {
namespace {

struct PursuitModelTest : glyphcave::test::PlayTest {};

// The generator and the checker judge starts by the model; it must chase exactly as the game.
TEST_F(PursuitModelTest, TheModelChasesAsTheGamesEnemiesDo) {
    const std::string path = std::string(PROJECT_SOURCE_DIR) + "/data/default.map";
    MapImage image;
    std::string error;
    ASSERT_TRUE(readMapImage(path, image, error)) << error;
    loadMap(path);
    for (int level : {1, 2, 3, 4, 30, 61, 90}) {
        gameState.level = static_cast<uint8_t>(level);
        placeEnemies();
        const FloorGrid grid = glyphcave::floorGridOf(levelGridIn(image, level));
        std::vector<EnemyCell> enemies;
        for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
            enemies.push_back(EnemyCell{enemyTable.enemyRow[slot], enemyTable.enemyCol[slot]});
            ASSERT_NE(enemies.back().row, 0) << "level " << level << ": slot " << slot << " parked";
        }
        const std::vector<EnemyCell> placed = enemies;
        // The player waits at the start, then stands elsewhere: every enemy keeps in step.
        for (int step = 0; step < 60; ++step) {
            if (step == 30) {
                levelStore.playerRow[level] = static_cast<uint8_t>(enemies[0].row);
                levelStore.playerCol[level] = static_cast<uint8_t>(enemies[0].col);
            }
            moveEnemies();
            chaseStep(grid, enemies, levelStore.playerRow[level], levelStore.playerCol[level]);
            for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
                ASSERT_EQ(enemies[static_cast<size_t>(slot)].row, enemyTable.enemyRow[slot])
                    << "level " << level << ", step " << step << ", slot " << slot;
                ASSERT_EQ(enemies[static_cast<size_t>(slot)].col, enemyTable.enemyCol[slot])
                    << "level " << level << ", step " << step << ", slot " << slot;
            }
        }
        int moved = 0;
        for (size_t slot = 0; slot < enemies.size(); ++slot) {
            moved += enemies[slot].row != placed[slot].row || enemies[slot].col != placed[slot].col;
        }
        EXPECT_GT(moved, 5) << "level " << level;
    }
}

TEST_F(PursuitModelTest, EveryShippedLevelPlacesAllItsEnemies) {
    for (const char* file : {"data/default.map", "maps/tutorial.map", "maps/arena.map"}) {
        loadMap(std::string(PROJECT_SOURCE_DIR) + "/" + file);
        for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
            gameState.level = static_cast<uint8_t>(level);
            placeEnemies();
            for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
                ASSERT_TRUE(isFloor(enemyTable.enemyRow[slot], enemyTable.enemyCol[slot], level))
                    << file << ", level " << level << ", slot " << slot;
            }
        }
    }
}

}  // namespace
}  // namespace glyphcave::tools
