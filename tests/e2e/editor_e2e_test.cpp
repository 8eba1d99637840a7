// The map editor under Xvfb with real key presses: the game's EDIT MAP starts it, a map made
// with keys is saved and then played through LOAD MAP, a window closed with unsaved changes
// leaves a recovery file that the next start offers, a marked rectangle becomes a room, and the
// bot plays a level until Escape stops it.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_fixture.h"
#include "editor/view/screen_layout.h"
#include "levels/level_store.h"
#include "platform/platform.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/title_menu.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

using e2e::highlighted;
using e2e::shows;

// The process whose parent is `parent`, or -1 while there is none.
pid_t childOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        long ppid = -1;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent) {
            return static_cast<pid_t>(std::stol(name));
        }
    }
    return -1;
}

bool panelShows(const uint32_t* pixels, int row, const std::string& text) {
    return test::rowText(pixels, row, PANEL_COLUMN).find(text) != std::string::npos;
}

struct EditorE2eTest : e2e::GameE2eTest {
    e2e::XSession editor;  // the editor's process and window on the same X server

    void SetUp() override {
        GameE2eTest::SetUp();
        std::filesystem::create_symlink(MAP_EDIT_BINARY, "map_edit.exe");
    }
    void TearDown() override {
        if (editor.program > 0 && editor.program != session.program) {
            kill(editor.program, SIGKILL);
        }
        GameE2eTest::TearDown();
    }
    void pressInEditor(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(e2e::pressKey(editor, key)) << editor.failure;
        }
    }
    void waitForEditor(const char* what, const std::function<bool(const uint32_t*)>& test) {
        ASSERT_TRUE(e2e::waitForScreen(editor, test, screen))
            << "never showed " << what << "; the screen shows:\n"
            << test::pageText(screen.data()) << editor.failure << e2e::programOutput(editor);
    }
    // The editor on a copy of the default cave, opened from the command line.
    void openDefaultCave() {
        copyDataFile("default.map");
        editor = session;
        ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"-"}, work.folder.string()))
            << editor.failure;
        ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
        waitForEditor("the default cave", [](const uint32_t* p) {
            return panelShows(p, PANEL_MAP_ROW, "Map: default");
        });
    }
    // The editor has ended by itself, and the cave is byte for byte the one shipped.
    void expectEndedWithTheCaveUntouched() {
        EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
        EXPECT_EQ(test::readFile("data/default.map"),
                  test::readFile(std::string(PROJECT_SOURCE_DIR) + "/data/default.map"));
    }
    void closeEditorWindow() {
        const std::string command = "DISPLAY=:" + std::to_string(session.display) + " '" +
                                    CLOSE_WINDOW + "' " + editor.windowId;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(EditorE2eTest, EditMapMakesAMapThatLoadMapPlays) {
    startGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    press("space");
    press("space");
    waitFor("EDIT MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_EDIT); });
    press("Return");

    // The editor, started by the game, on a screen of its own.
    editor = session;
    editor.windowId.clear();
    for (int tries = 0; tries < 300 && (editor.program = childOf(session.program)) < 0; ++tries) {
        usleep(100000);
    }
    ASSERT_GT(editor.program, 0) << "the game started no editor";
    // Its window is there for good once it shows the chooser; only then does it take the keys.
    waitFor("the chooser", [](const uint32_t* p) {
        return test::rowText(p, 1).find("choose a map") != std::string::npos &&
               shows(p, 3, 3, " new map ... ", BLACK, LIT_COLOUR);
    });
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    pressInEditor("Return");
    waitFor("the name entry", [](const uint32_t* p) {
        return test::pageText(p).find("Name of the new map") != std::string::npos;
    });
    ASSERT_TRUE(e2e::typeText(editor, "corridor\r")) << editor.failure;
    waitFor("the new map",
            [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: corridor"); });

    // A floor corridor on row 10 from column 5 to 11, the exit at its east end, the start at 8.
    pressInEditor("Down", 10);
    pressInEditor("Right", 5);
    pressInEditor("Tab");
    pressInEditor("space");
    pressInEditor("Right", 6);
    pressInEditor("Tab");
    pressInEditor("4");
    pressInEditor("Right");
    pressInEditor("space");
    pressInEditor("Left", 4);
    pressInEditor("p");
    waitFor("the start on the corridor", [](const uint32_t* p) {
        return panelShows(p, PANEL_START_ROW, "Start: row 10, column 8") &&
               panelShows(p, PANEL_VERDICT_ROW, "Check: odd");
    });
    pressInEditor("ctrl+s");
    waitFor("the save", [](const uint32_t* p) {
        return panelShows(p, PANEL_MESSAGE_ROW, "Saved maps/corridor.map");
    });
    pressInEditor("Escape");
    waitFor("the chooser again", [](const uint32_t* p) {
        return shows(p, 3, 3, " maps/corridor.map ", BLACK, LIT_COLOUR);
    });
    pressInEditor("Escape");
    for (int tries = 0; tries < 100 && kill(editor.program, 0) == 0 && childOf(session.program) > 0;
         ++tries) {
        usleep(100000);
    }
    EXPECT_LT(childOf(session.program), 0) << "the editor did not end";

    const std::string saved = test::readFile("maps/corridor.map");
    ASSERT_EQ(saved.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_EQ(static_cast<uint8_t>(saved[PLAYER_COLS_OFFSET + 1]), 8);
    EXPECT_EQ(static_cast<uint8_t>(saved[PLAYER_ROWS_OFFSET + 1]), 10);
    EXPECT_EQ(static_cast<uint8_t>(saved[mapTileOffset(10, 5, 1)]), FLOOR_GLYPH);
    EXPECT_EQ(static_cast<uint8_t>(saved[mapTileOffset(10, 12, 1)]), EXIT_GLYPH);

    // Back in the game: LOAD MAP plays the new map from its start.
    ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    waitFor("the title screen again", [](const uint32_t* p) { return highlighted(p, MENU_EDIT); });
    for (int item : {MENU_QUIT, MENU_PLAY, MENU_LOAD}) {
        press("space");
        waitFor("the next item", [item](const uint32_t* p) { return highlighted(p, item); });
    }
    press("Return");
    waitFor("the name prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "corridor\r")) << session.failure;
    waitFor("the player on the new start", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK) &&
               test::cellShows(p, 10, 8, PLAYER_GLYPH, LIT_COLOUR, BLACK) &&
               test::cellShows(p, 10, 9, FLOOR_GLYPH, LIT_COLOUR, BLACK);
    });
    e2e::signalProgram(session, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
}

TEST_F(EditorE2eTest, ClosingTheWindowWithUnsavedChangesKeepsThemForTheNextStart) {
    editor = session;
    ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"cave"}, work.folder.string()))
        << editor.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    waitForEditor("the new map",
                  [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: cave"); });
    pressInEditor("Right", 3);
    pressInEditor("4");
    pressInEditor("space");
    waitForEditor("the change", [](const uint32_t* p) {
        return panelShows(p, PANEL_MAP_ROW, "unsaved changes") &&
               test::cellShows(p, 2, 5, EXIT_GLYPH, BLACK, LIT_COLOUR);
    });
    closeEditorWindow();
    EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
    EXPECT_FALSE(test::fileExists("maps/cave.map"));
    const std::string kept = test::readFile("maps/cave.map.recovered");
    ASSERT_EQ(kept.size(), static_cast<size_t>(MAP_FILE_BYTES));
    EXPECT_EQ(static_cast<uint8_t>(kept[mapTileOffset(0, 3, 1)]), EXIT_GLYPH);

    // The next start offers the changes; Y brings them back.
    editor.windowId.clear();
    ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"cave"}, work.folder.string()))
        << editor.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    waitForEditor("the offer", [](const uint32_t* p) {
        return panelShows(p, PANEL_MESSAGE_ROW, "Restore them? (Y/N)");
    });
    pressInEditor("y");
    waitForEditor("the restored exit", [](const uint32_t* p) {
        // Marked: no floor leads to it.
        return test::cellShows(p, 2, 5, EXIT_GLYPH, LIT_COLOUR, FINDING_BACKGROUND) &&
               panelShows(p, PANEL_MAP_ROW, "unsaved changes");
    });
    // Closing again without a change since leaves the same file; nothing is lost.
    closeEditorWindow();
    EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
    EXPECT_EQ(test::readFile("maps/cave.map.recovered"), kept);
}

TEST_F(EditorE2eTest, RWithTheWallBrushDrawsAJoinedRoomOnTheMarkedRectangle) {
    editor = session;
    ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"room"}, work.folder.string()))
        << editor.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    waitForEditor("the new map",
                  [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: room"); });
    pressInEditor("Down", 3);
    pressInEditor("Right", 3);
    pressInEditor("shift+Right", 4);
    pressInEditor("shift+Down", 3);
    waitForEditor("the marked rectangle", [](const uint32_t* p) {
        return panelShows(p, PANEL_SELECTION_ROW, "Selection: rows 3..6, columns 3..7");
    });
    pressInEditor("2");
    pressInEditor("r");
    // Level row r, column c is screen row r + 2, column c + 2.
    static const char* const room[] = {"╔═══╗", "║   ║", "║   ║", "╚═══╝"};
    waitForEditor("the joined room", [](const uint32_t* p) {
        for (int row = 0; row < 4; ++row) {
            if (test::rowText(p, row + 5, 5, 9) != room[row]) {
                return false;
            }
        }
        return panelShows(p, PANEL_MAP_ROW, "unsaved changes");
    });
    pressInEditor("ctrl+z");  // one step takes the whole room back
    waitForEditor("the room undone", [](const uint32_t* p) {
        return panelShows(p, PANEL_MESSAGE_ROW, "Undone: rectangle outline on level 1") &&
               test::rowText(p, 5, 5, 9) == "     " &&
               !panelShows(p, PANEL_MAP_ROW, "unsaved changes");
    });
    e2e::signalProgram(editor, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
}

// G takes a cell, Ctrl+A marks the level for Shift+R, and undoing the fill marks it again.
TEST_F(EditorE2eTest, GGoesToACellAndCtrlAMarksTheLevelAgainAfterAnUndo) {
    editor = session;
    ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"cells"}, work.folder.string()))
        << editor.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    waitForEditor("the new map",
                  [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: cells"); });
    for (const char* key : {"g", "1", "2", "comma", "7", "Return", "space"}) {
        pressInEditor(key);
    }
    waitForEditor("floor painted on row 12, column 7", [](const uint32_t* p) {
        return panelShows(p, PANEL_CURSOR_ROW, "Cursor: row 12, column 7, glyph 249") &&
               test::cellShows(p, 12 + LEVEL_SCREEN_OFFSET, 7 + LEVEL_SCREEN_OFFSET, FLOOR_GLYPH,
                               BLACK, LIT_COLOUR);
    });
    pressInEditor("ctrl+a");
    pressInEditor("shift+r");
    auto floorAt = [](const uint32_t* p, int row, int col) {
        return test::readCell(p, row + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET).glyph ==
               FLOOR_GLYPH;
    };
    waitForEditor("the whole level filled", [&floorAt](const uint32_t* p) {
        return floorAt(p, 0, 1) && floorAt(p, 20, 30) && floorAt(p, 31, 31) &&
               panelShows(p, PANEL_SELECTION_ROW, "Selection: rows 0..31, columns 0..31");
    });
    pressInEditor("ctrl+z");
    waitForEditor("the fill undone, the level still marked", [&floorAt](const uint32_t* p) {
        return panelShows(p, PANEL_MESSAGE_ROW, "Undone: filled rectangle on level 1") &&
               !floorAt(p, 0, 1) && floorAt(p, 12, 7) &&
               panelShows(p, PANEL_SELECTION_ROW, "Selection: rows 0..31, columns 0..31");
    });
    e2e::signalProgram(editor, SIGTERM);
    EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
}

// The middle of a level cell in screen pixels, as xdotool moves the pointer.
std::vector<std::string> pointerTo(int row, int col) {
    const int screenRow = row + LEVEL_SCREEN_OFFSET;
    const int screenCol = col + LEVEL_SCREEN_OFFSET;
    return {"mousemove", std::to_string((screenCol - 1) * CELL_WIDTH + CELL_WIDTH / 2),
            std::to_string((screenRow - 1) * CELL_HEIGHT + CELL_HEIGHT / 2)};
}

TEST_F(EditorE2eTest, TheMouseDrawsTakesAGlyphAndTurnsTheLevel) {
    editor = session;
    ASSERT_TRUE(e2e::startProgram(editor, MAP_EDIT_BINARY, {"drawn"}, work.folder.string()))
        << editor.failure;
    ASSERT_TRUE(e2e::focusProgramWindow(editor)) << editor.failure;
    waitForEditor("the new map",
                  [](const uint32_t* p) { return panelShows(p, PANEL_MAP_ROW, "Map: drawn"); });
    for (const std::vector<std::string>& action : {pointerTo(5, 3),
                                                   {"mousedown", "1"},
                                                   pointerTo(5, 6),
                                                   pointerTo(5, 9),
                                                   {"mouseup", "1"}}) {
        ASSERT_TRUE(e2e::mouseAction(editor, action)) << editor.failure;
    }
    waitForEditor("the drawn line", [](const uint32_t* p) {
        for (int col = 3; col <= 8; ++col) {
            if (!test::cellShows(p, 5 + LEVEL_SCREEN_OFFSET, col + LEVEL_SCREEN_OFFSET, FLOOR_GLYPH,
                                 LIT_COLOUR, BLACK)) {
                return false;
            }
        }
        return test::cellShows(p, 5 + LEVEL_SCREEN_OFFSET, 9 + LEVEL_SCREEN_OFFSET, FLOOR_GLYPH,
                               BLACK, LIT_COLOUR);
    });
    pressInEditor("5");
    ASSERT_TRUE(e2e::mouseAction(editor, pointerTo(5, 4))) << editor.failure;
    ASSERT_TRUE(e2e::mouseAction(editor, {"click", "3"})) << editor.failure;
    waitForEditor("the brush taken", [](const uint32_t* p) {
        return panelShows(p, PANEL_BRUSH_ROW, "Brush: glyph 249");
    });
    ASSERT_TRUE(e2e::mouseAction(editor, {"click", "5"})) << editor.failure;  // wheel down
    waitForEditor("the next level", [](const uint32_t* p) {
        return panelShows(p, PANEL_LEVEL_ROW, "Level 2 of 90");
    });
    e2e::signalProgram(editor, SIGTERM);  // the desktop's quit request, as a close
    EXPECT_EQ(e2e::waitForExit(editor), 0) << e2e::programOutput(editor);
    EXPECT_TRUE(test::fileExists("maps/drawn.map.recovered"));
}

// A test play with real keys: the default cave opened from the command line, level 5, T, a few
// steps, Escape, and the editor is back on level 5 with the cursor where it was.
TEST_F(EditorE2eTest, ATestPlayReturnsToTheSameLevelAndCursor) {
    ASSERT_NO_FATAL_FAILURE(openDefaultCave());
    pressInEditor("Next", 4);
    pressInEditor("Right", 3);
    pressInEditor("Down", 2);
    waitForEditor("level 5", [](const uint32_t* p) {
        return panelShows(p, PANEL_LEVEL_ROW, "Level 5 of 90");
    });
    const std::string cursor = test::rowText(screen.data(), PANEL_CURSOR_ROW, PANEL_COLUMN);
    ASSERT_NE(cursor.find("Cursor: row "), std::string::npos) << cursor;
    pressInEditor("t");
    waitForEditor("the test play", [](const uint32_t* p) {
        return test::rowText(p, 32, 1, 8) == "LEVEL =5" &&
               test::rowText(p, 33, 1, 9) == "WHIPS =20";
    });
    for (const char* key : {"Left", "Up", "Right", "Down"}) {
        pressInEditor(key);
    }
    pressInEditor("Escape");
    waitForEditor("the editor again", [&cursor](const uint32_t* p) {
        return panelShows(p, PANEL_LEVEL_ROW, "Level 5 of 90") &&
               test::rowText(p, PANEL_CURSOR_ROW, PANEL_COLUMN) == cursor &&
               panelShows(p, PANEL_MESSAGE_ROW, "Test play of level 5: ");
    });
    const std::string told = test::rowText(screen.data(), PANEL_MESSAGE_ROW, PANEL_COLUMN);
    EXPECT_TRUE(told.find("left with Escape") != std::string::npos ||
                told.find("caught") != std::string::npos)
        << told;
    EXPECT_TRUE(panelShows(screen.data(), PANEL_MAP_ROW, "Map: default"));
    EXPECT_EQ(panelShows(screen.data(), PANEL_MAP_ROW, "unsaved"), false);
    pressInEditor("Escape");  // nothing unsaved: the editor ends at once
    expectEndedWithTheCaveUntouched();
    EXPECT_FALSE(std::filesystem::exists("data/score.brd"));
}

// The bot on the last level of the default cave with real keys: K shows its progress bar,
// Escape stops it between two plays, and the panel shows the figures of the plays made.
TEST_F(EditorE2eTest, KShowsTheBotsProgressAndEscapeStopsIt) {
    ASSERT_NO_FATAL_FAILURE(openDefaultCave());
    pressInEditor("g");
    ASSERT_TRUE(e2e::typeText(editor, "90\r")) << editor.failure;
    waitForEditor("level 90", [](const uint32_t* p) {
        return panelShows(p, PANEL_LEVEL_ROW, "Level 90 of 90");
    });
    pressInEditor("k");
    waitForEditor("the bot's progress bar", [](const uint32_t* p) {
        return panelShows(p, PANEL_BOT_ROW, "Bot: ") && panelShows(p, PANEL_BOT_ROW, "░ ") &&
               panelShows(p, PANEL_BOT_ROW, " of 200 plays, Esc stops");
    });
    pressInEditor("Escape");
    waitForEditor("the bot stopped", [](const uint32_t* p) {
        return panelShows(p, PANEL_MESSAGE_ROW, "Bot stopped after ") &&
               panelShows(p, PANEL_BOT_ROW, " of 200 plays: ") &&
               panelShows(p, PANEL_BOT_ROW, "% cleared");
    });
    EXPECT_TRUE(panelShows(screen.data(), PANEL_LEVEL_ROW, "Level 90 of 90"));
    EXPECT_FALSE(panelShows(screen.data(), PANEL_MAP_ROW, "unsaved"));
    pressInEditor("Escape");  // the Escape that stopped the bot did not leave the map
    expectEndedWithTheCaveUntouched();
}

}  // namespace
}  // namespace glyphcave
