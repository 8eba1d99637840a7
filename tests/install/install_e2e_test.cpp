// The installed game as a player meets it: every file where it belongs after an install into a
// temporary prefix, and the launcher that makes the player's own folder in his home, from any
// working directory, runs the game in it and keeps his board and his files there.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/game_fixture.h"
#include "records/score_board.h"
#include "shell/colours.h"
#include "shell/glyph_tables.h"
#include "shell/pictures.h"
#include "shell/title_menu.h"
#include "support/level_builder.h"
#include "support/screen_reader.h"
#include "support/work_folder.h"

namespace glyphcave {
namespace {

namespace fs = std::filesystem;
using e2e::highlighted;
using e2e::shows;

constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr uid_t NOBODY = 65534;

using Environment = std::vector<std::pair<std::string, std::string>>;  // empty value: unset

struct Finished {
    int status = -1;     // the exit status, or 128 + the signal that ended it
    std::string output;  // standard output and error together
};

// Runs a program in `folder` with those environment changes and waits for it; as nobody when
// asked and the test runs as root.
Finished run(const std::vector<std::string>& arguments, const std::string& folder,
             const Environment& environment, bool asNobody = false) {
    Finished finished;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return finished;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            _exit(126);
        }
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            finished.output.append(buffer, static_cast<size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return finished;
}

std::string linkTarget(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(path, error) ? fs::read_symlink(path, error).string() : "";
}

// The build installed into a prefix of its own, with a space in its path as the player's home
// gets one, and a folder elsewhere to start the launcher from. Everything lies in one temporary
// folder that anybody may enter, so that the read-only home can be met as a player.
struct InstalledCopy {
    test::WorkFolder work;
    fs::path root, prefix, home, elsewhere;
    fs::path launcher, shared, programs, gameFolder;

    void install() {
        work.make();
        ASSERT_FALSE(work.folder.empty());
        root = work.folder;
        fs::permissions(root, static_cast<fs::perms>(0755));
        home = root / "the player";
        elsewhere = root / "elsewhere";
        gameFolder = home / ".local" / "share" / "glyphcave";
        fs::create_directories(home);
        fs::create_directories(elsewhere);
        // The read-only home is tried as another user, who must be able to enter the folders
        // whatever the umask.
        for (const fs::path& folder : {home, elsewhere}) {
            fs::permissions(folder, static_cast<fs::perms>(0755));
        }
        placeAt(root / "pre fix");
        Finished installed =
            run({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix.string()}, "/", {});
        ASSERT_EQ(installed.status, 0) << installed.output;
    }
    void placeAt(const fs::path& where) {
        prefix = where;
        launcher = prefix / "bin" / "glyphcave";
        shared = prefix / "share" / "glyphcave";
        programs = prefix / "libexec" / "glyphcave";
    }
    void remove() {
        std::error_code ignored;
        fs::permissions(home, fs::perms::owner_all, fs::perm_options::add, ignored);
        work.leave();
    }

    // The launcher without any display: it makes and mends the folder, then the game it starts
    // says that it has no screen and ends. For what needs no picture.
    Finished startBlind(const Environment& extra = {}, const std::string& path = "",
                        bool asNobody = false) {
        Environment environment = {{"HOME", home.string()},
                                   {"XDG_DATA_HOME", ""},
                                   {"DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"SDL_VIDEODRIVER", "x11"},
                                   {"ASAN_OPTIONS", "detect_leaks=0"}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return run({path.empty() ? launcher.string() : path}, elsewhere.string(), environment,
                   asNobody);
    }

    // The folder holds the installed pictures, default cave, sample maps and editor as links.
    void expectLinkedIn(const fs::path& folder) const {
        for (const char* name : {"KM.asc", "WON.asc", "DIED.asc", "default.map"}) {
            EXPECT_EQ(linkTarget(folder / "data" / name), (shared / "data" / name).string());
        }
        for (const char* name : {"tutorial.map", "arena.map"}) {
            EXPECT_EQ(linkTarget(folder / "maps" / name), (shared / "maps" / name).string());
        }
        EXPECT_EQ(linkTarget(folder / "map_edit.exe"),
                  MAP_EDITOR_BUILT ? (programs / "map_edit.exe").string() : "");
        EXPECT_TRUE(fs::is_directory(folder / "saves"));  // for the games left to go on with
    }
};

bool gameRan(const Finished& started) {
    return started.output.find("cannot open a window") != std::string::npos;
}

struct InstallTest : ::testing::Test, InstalledCopy {
    void SetUp() override { install(); }
    void TearDown() override { remove(); }
};

// The installed launcher under Xvfb, started from elsewhere with HOME set and XDG_DATA_HOME not.
struct InstalledGameTest : e2e::XvfbTest, InstalledCopy {
    std::vector<uint32_t> screen;

    void SetUp() override {
        install();
        XvfbTest::SetUp();
    }
    void TearDown() override {
        XvfbTest::TearDown();
        remove();
    }
    void startInstalledGame() {
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        session.windowId.clear();  // the window of the last start, if any, is gone
        ASSERT_TRUE(e2e::startProgram(session, launcher.string(), {}, elsewhere.string()))
            << session.failure;
        ASSERT_TRUE(e2e::focusProgramWindow(session)) << session.failure;
    }
    void waitFor(const char* what, const std::function<bool(const uint32_t*)>& test) {
        ASSERT_TRUE(e2e::waitForScreen(session, test, screen))
            << "never showed " << what << "; the screen shows:\n"
            << test::pageText(screen.data()) << session.failure << e2e::programOutput(session);
    }
    void press(const std::string& key) {
        ASSERT_TRUE(e2e::pressKey(session, key)) << session.failure;
    }
    void quitFromTheMenu(int highlightedItem) {
        for (int item = highlightedItem + 1; item <= MENU_QUIT; ++item) {
            press("space");
            waitFor("the next item", [item](const uint32_t* p) { return highlighted(p, item); });
        }
        press("Return");
        EXPECT_EQ(e2e::waitForExit(session), 0) << e2e::programOutput(session);
    }
};

bool isPngOfSize(const std::string& bytes, int size) {
    auto big32 = [&bytes](size_t at) {
        return static_cast<int>(
            static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
            static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]));
    };
    return bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           bytes.compare(12, 4, "IHDR") == 0 && big32(16) == size && big32(20) == size;
}

TEST_F(InstallTest, EveryFileLandsWhereItBelongs) {
    auto executable = [](const fs::path& path) { return access(path.c_str(), X_OK) == 0; };
    EXPECT_TRUE(executable(launcher));
    EXPECT_TRUE(executable(programs / "glyphcave"));
    EXPECT_EQ(executable(programs / "map_edit.exe"), MAP_EDITOR_BUILT);

    // The shipped files byte for byte, and nothing else: no board played in the project folder.
    std::vector<std::string> expected;
    for (const char* name : {"data/KM.asc", "data/WON.asc", "data/DIED.asc", "data/default.map",
                             "maps/arena.map", "maps/tutorial.map"}) {
        expected.emplace_back(name);
        EXPECT_EQ(test::readFile((shared / name).string()),
                  test::readFile(std::string(PROJECT_SOURCE_DIR) + "/" + name))
            << name;
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
        if (entry.is_regular_file()) {
            found.push_back(fs::relative(entry.path(), shared).string());
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);

    const std::string id = APP_ID;
    EXPECT_TRUE(test::fileExists((prefix / "share/applications" / (id + ".desktop")).string()));
    EXPECT_TRUE(test::fileExists((prefix / "share/metainfo" / (id + ".metainfo.xml")).string()));
    EXPECT_TRUE(test::fileExists((prefix / "share/man/man6/glyphcave.6.gz").string()));
    EXPECT_TRUE(test::fileExists((prefix / "share/doc/glyphcave/copyright").string()));
    for (int size : ICON_SIZES) {
        const std::string side = std::to_string(size);
        const fs::path icon =
            prefix / "share/icons/hicolor" / (side + "x" + side) / "apps" / (id + ".png");
        EXPECT_TRUE(isPngOfSize(test::readFile(icon.string()), size)) << icon;
    }
}

// Start, play a game to its end and enter a name, start again: the board is the player's, in
// his folder, and the title screen of the next start shows it.
TEST_F(InstalledGameTest, ThePlayersFolderIsMadeOnTheFirstStartAndKeepsHisBoard) {
    startInstalledGame();
    waitFor("the title screen", [](const uint32_t* p) { return highlighted(p, MENU_PLAY); });
    loadArt((shared / "data/KM.asc").string());
    for (int row = 1; row <= 21; ++row) {
        for (int col = 1; col <= 69; ++col) {
            EXPECT_TRUE(test::cellShows(screen.data(), row, col, titleArt.glyphs[row][col - 1],
                                        WHITE, BLACK))
                << "row " << row << " col " << col;
        }
    }
    expectLinkedIn(gameFolder);
    EXPECT_FALSE(test::fileExists((gameFolder / SCORE_BOARD_PATH).string()));

    // A map of the player's own, beside the sample maps, played through LOAD MAP.
    test::writeFile((gameFolder / "maps/exit above.map").string(),
                    test::mapText(test::exitAboveMap()));
    press("space");
    waitFor("LOAD MAP highlighted", [](const uint32_t* p) { return highlighted(p, MENU_LOAD); });
    press("Return");
    waitFor("the name prompt",
            [](const uint32_t* p) { return shows(p, 1, 1, "LOAD FILE NAME?", WHITE, BLACK); });
    ASSERT_TRUE(e2e::typeText(session, "exit above\r")) << session.failure;
    waitFor("the playfield", [](const uint32_t* p) {
        return shows(p, 32, 1, "LEVEL =1", REMEMBERED_COLOUR, BLACK) &&
               test::cellShows(p, 15, 15, PLAYER_GLYPH, LIT_COLOUR, BLACK);
    });
    press("Up");
    waitFor("the name entry", [](const uint32_t* p) {
        return shows(p, 1, 40, "PLEASE ENTER YOUR NAME?", RED, BLACK);
    });
    ASSERT_TRUE(e2e::typeText(session, "installed\r")) << session.failure;
    waitFor("the board with the game", [](const uint32_t* p) {
        return shows(p, 30, 70, "installed died on level 2", BLUE, BLACK);
    });
    const std::string board = "100,\"installed\",0,2\r\n0,\"\",0,0\r\n0,\"\",0,0\r\n";
    EXPECT_EQ(test::readFile((gameFolder / SCORE_BOARD_PATH).string()), board);
    quitFromTheMenu(MENU_LOAD);
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";

    startInstalledGame();
    waitFor("the board of the last start", [](const uint32_t* p) {
        return highlighted(p, MENU_PLAY) &&
               shows(p, 30, 70, "installed died on level 2", BLUE, BLACK) &&
               shows(p, 31, 80, "Score: 100", BLUE, BLACK);
    });
    quitFromTheMenu(MENU_PLAY);
    EXPECT_EQ(test::readFile((gameFolder / SCORE_BOARD_PATH).string()), board);
    EXPECT_TRUE(test::fileExists((gameFolder / "maps/exit above.map").string()));
    expectLinkedIn(gameFolder);
}

// Where the folder goes and how the launcher finds the installed files: XDG_DATA_HOME when it
// is an absolute path, a launcher reached through a link of its own, an install moved after
// the folder was made.
TEST_F(InstallTest, TheFolderFollowsXdgDataHomeAndTheInstallIsFoundFromAnyPlace) {
    const fs::path data = root / "my data";
    Finished started = startBlind({{"XDG_DATA_HOME", data.string()}});
    EXPECT_TRUE(gameRan(started)) << started.output;
    expectLinkedIn(data / "glyphcave");
    EXPECT_FALSE(fs::exists(home / ".local"));

    // A relative XDG_DATA_HOME counts as unset; the launcher is started through a relative link.
    fs::create_symlink(launcher, elsewhere / "play");
    started = startBlind({{"XDG_DATA_HOME", "relative"}}, "./play");
    EXPECT_TRUE(gameRan(started)) << started.output;
    expectLinkedIn(gameFolder);
    EXPECT_FALSE(fs::exists(elsewhere / "relative"));
    fs::remove(elsewhere / "play");

    // The links of a prefix that moved lead nowhere and are made again.
    const fs::path moved = root / "moved prefix";
    fs::rename(prefix, moved);
    placeAt(moved);
    started = startBlind();
    EXPECT_TRUE(gameRan(started)) << started.output;
    expectLinkedIn(gameFolder);
}

// A double click starts the launcher twice at once: both make the folder and start the game,
// the second finding the links the first is making already right.
TEST_F(InstallTest, TwoFirstStartsAtOnceBothStartTheGame) {
    for (int round = 0; round < 12; ++round) {
        std::error_code ignored;
        fs::remove_all(home / ".local", ignored);
        Finished first;
        Finished second;
        std::thread other([&] { second = startBlind(); });
        first = startBlind();
        other.join();
        for (const Finished* started : {&first, &second}) {
            EXPECT_TRUE(gameRan(*started)) << round << ": " << started->output;
        }
        expectLinkedIn(gameFolder);
        for (const fs::path& folder : {gameFolder, gameFolder / "data", gameFolder / "maps"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_EQ(entry.path().filename().string().find(".link-"), std::string::npos)
                    << entry.path();
            }
        }
    }
}

// The player's own files in place of links stay as they are; links he removed come back, and
// a link to a sample map that the install no longer has goes.
TEST_F(InstallTest, ThePlayersOwnFilesStayAndBrokenLinksAreMended) {
    ASSERT_NE(startBlind().status, 0);
    const fs::path tutorial = gameFolder / "maps/tutorial.map";
    const fs::path title = gameFolder / "data/KM.asc";
    fs::remove(tutorial);
    test::writeFile(tutorial.string(), "my own tutorial");
    fs::remove(title);
    fs::create_symlink(root / "my title.asc", title);
    test::writeFile((root / "my title.asc").string(), "my own title");
    fs::remove(gameFolder / "data/DIED.asc");
    fs::create_symlink(shared / "maps/dropped.map", gameFolder / "maps/dropped.map");
    fs::create_symlink(root / "somewhere/mine.map", gameFolder / "maps/mine.map");

    Finished started = startBlind();
    EXPECT_TRUE(gameRan(started)) << started.output;
    EXPECT_FALSE(fs::is_symlink(tutorial));
    EXPECT_EQ(test::readFile(tutorial.string()), "my own tutorial");
    EXPECT_EQ(linkTarget(title), (root / "my title.asc").string());
    EXPECT_EQ(linkTarget(gameFolder / "data/DIED.asc"), (shared / "data/DIED.asc").string());
    EXPECT_FALSE(fs::is_symlink(gameFolder / "maps/dropped.map"));
    EXPECT_EQ(linkTarget(gameFolder / "maps/mine.map"), (root / "somewhere/mine.map").string());
}

// A home the player may not write to: the launcher says which folder it could not create and
// ends with a failure, without starting the game.
TEST_F(InstallTest, AReadOnlyHomeIsReportedOnTheErrorStream) {
    fs::permissions(home, static_cast<fs::perms>(0555));
    Finished started = startBlind({}, "", true);
    EXPECT_NE(started.status, 0);
    EXPECT_NE(started.status, 126) << "could not become nobody";
    EXPECT_NE(started.output.find("glyphcave: cannot create the game folder " +
                                  (gameFolder / "data").string()),
              std::string::npos)
        << started.output;
    EXPECT_FALSE(gameRan(started)) << started.output;
    EXPECT_FALSE(fs::exists(home / ".local"));
}

}  // namespace
}  // namespace glyphcave
