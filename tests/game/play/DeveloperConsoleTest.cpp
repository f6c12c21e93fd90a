// The developer console in a real level: typing into its line, every word of its table with
// its effect, "goto" and its clamp, a level file loaded from anywhere through the file
// chooser, and a whole run that switches the console on, drops an item, shows the overlay and
// goes to a later level.
#include "LevelFlowTestWorld.h"

#include "frontend/state/KeyBindings.h"
#include "frontend/state/MouseState.h"
#include "game/ball/NewBall.h"
#include "game/bricks/CurrentLevelIndex.h"
#include "game/bricks/LevelFile.h"
#include "game/editor/LevelEditor.h"
#include "game/items/PowerItemType.h"
#include "game/play/DeveloperConsole.h"
#include "game/play/KeyDownTable.h"
#include "game/play/PlayKeys.h"
#include "graphics/TextStyle.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/VirtualKeys.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using flowtest::LevelFlowTest;

constexpr float BAT_X = 200.7f;
constexpr float BAT_Y = 40.6f;

void tap(int key) {
    onPlayKeyDown(key);
    onPlayKeyUp(key);
}

// Types the word key by key (letters as their upper-case key codes) and, when asked, Enter.
void type(const std::string& word, bool enter = true) {
    for (char c : word)
        tap(std::toupper(static_cast<unsigned char>(c)));
    if (enter)
        tap(VK_RETURN);
}

const GameObject* findItem(int type) {
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_ITEM && o->subtype == type)
            return o;
    }
    return nullptr;
}

int countKindInWorld(int kind) {
    int n = 0;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next)
        n += o->kind == kind ? 1 : 0;
    return n;
}

class ConsoleTest : public LevelFlowTest {
protected:
    ConsoleTest() {
        keyBindings.clearActions();
        for (int key : std::vector<int>{VK_RETURN, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_NEXT,
                                        VK_SHIFT, VK_ESCAPE, 'R'})
            keyBindings.addAction(String("action"), key, 0);
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        gameSession.starField = 0;
        gameSession.profile.hintsSeen[8] = gameSession.profile.hintsSeen[10] = 1;
        launchHeld = 0;
        launchHeldAtLevelEnd = 0;
        fileDialogShown = 0;
        gameMode = MODE_PLAY;
    }
    ~ConsoleTest() override {
        setFileDialogResponder({});
        keyBindings.clearActions();
        std::memset(keyDownTable, 0, sizeof keyDownTable);
        consoleLine[0] = '\0';
        gameSession.consoleOpen = 0;
        gameSession.debugStatsShown = 0;
        gameSession.showBallPath = 0;
        gameSession.autoBounce = 0;
    }

    // A fresh level with the console open and the bat at a known place.
    void startLevelWithConsole() {
        pkg().nextLevel = 0;
        ASSERT_TRUE(loadLevelNow()) << logText();
        gameMode = MODE_PLAY;
        gameSession.consoleOpen = 1;
        ASSERT_NE(worldBat, nullptr);
        worldBat->x = worldBat->prevX = BAT_X;
        worldBat->y = worldBat->prevY = BAT_Y;
    }

    void frame() {
        clock.advance(0.01);
        runGameFrame();
    }

    platform::SteppedClock clock;
};

TEST_F(ConsoleTest, ItemWordsDropTheirItemAtTheBatOrFromTheTop) {
    struct Word {
        const char* word;
        int type;
        bool atTop;
    };
    const Word words[] = {
        {"pup", ITEM_BAT_FASTER, false},        {"pbigger", ITEM_PAD_LARGE, false},
        {"psmaller", ITEM_PAD_SMALL, false},    {"pdown", ITEM_BAT_SLOWER, false},
        {"pauto", ITEM_FLOOR_SHIELD, false},    {"pzapper", ITEM_ZAPPER, true},
        {"pgluon", ITEM_GLUON, true},           {"plaser", ITEM_LASER, true},
        {"pzappergem", ITEM_ZAPPER_GEM, true},  {"pgluongem", ITEM_GLUON_GEM, true},
        {"plasergem", ITEM_LASER_GEM, true},    {"ptnt", ITEM_TNT, true},
        {"pprediction", ITEM_PREDICTION, true}, {"prandom", ITEM_RANDOM_POINTS, true},
        {"pcannon", ITEM_CANNON, true},         {"ptractor", ITEM_TRACTOR, true},
        {"red", ITEM_RED_ENERGY, false},        {"blue", ITEM_BLUE_ENERGY, false},
        {"points1", ITEM_POINTS_100, true},     {"points2", ITEM_POINTS_200, true},
        {"points3", ITEM_POINTS_500, true},     {"bup", ITEM_BALL_FASTER, false},
        {"bdown", ITEM_BALL_SLOWER, false},     {"electro", ITEM_ELECTRIC_BALL, false},
        {"multi", ITEM_MULTIBALL, false},       {"mad", ITEM_MAD_BALL, false},
    };
    static_assert(std::size(words) == POWER_ITEM_TYPE_COUNT);
    startLevelWithConsole();
    for (const Word& w : words) {
        SCOPED_TRACE(w.word);
        deleteObjectsOfKind(OBJ_ITEM, false);
        runConsoleLine(w.word);
        ASSERT_EQ(countKindInWorld(OBJ_ITEM), 1);
        const GameObject* item = findItem(w.type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->x, 200);
        EXPECT_EQ(item->y, w.atTop ? 480 - 82 : 90); // truncated bat y + 50
        EXPECT_LT(item->vy, 0);
    }
    // A word is the whole line: a longer or shorter one drops nothing.
    deleteObjectsOfKind(OBJ_ITEM, false);
    for (const char* line : {"pupx", "pu", "xred", "points", "points4", ""})
        runConsoleLine(line);
    EXPECT_EQ(countKindInWorld(OBJ_ITEM), 0);
    // Without a bat there is nowhere to drop from.
    deleteObject(worldBat);
    worldBat = nullptr;
    runConsoleLine("red");
    EXPECT_EQ(countKindInWorld(OBJ_ITEM), 0);
}

TEST_F(ConsoleTest, WordsActOnTheSaucerTheBricksTheModesAndTheTanks) {
    struct Case {
        const char* line;
        std::function<void()> before;
        std::function<void()> check;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"saucer", nothing,
         [this] {
             EXPECT_EQ(worldSaucer->flying, 1);
             const auto* sound = frontEnd.findSound("FlyingSaucerSample.wav");
             ASSERT_NE(sound, nullptr);
             EXPECT_TRUE(sound->loop);
         }},
        // A flying saucer is not launched again.
        {"saucer", [] { worldSaucer->flying = 1; },
         [this] { EXPECT_FALSE(frontEnd.played("FlyingSaucerSample.wav")); }},
        {"saucerhit",
         [] {
             worldSaucer->flying = 1;
             worldSaucer->x = 300;
             worldSaucer->y = 380;
         },
         [this] {
             EXPECT_EQ(worldSaucer->flying, 0);
             EXPECT_TRUE(frontEnd.played("BLOWUP.WAV"));
             const GameObject* item = findItem(ITEM_POINTS_500);
             ASSERT_NE(item, nullptr);
             EXPECT_EQ(item->x, 300);
             EXPECT_EQ(gameSession.liveLevelRecord.saucersDestroyed, 1); // the saucer bonus was paid
         }},
        // A saucer at rest cannot be hit.
        {"saucerhit", nothing,
         [this] {
             EXPECT_FALSE(frontEnd.played("BLOWUP.WAV"));
             EXPECT_EQ(countKindInWorld(OBJ_ITEM), 0);
         }},
        {"quib", [] { worldBat->mascotTimer = 30; }, [] { EXPECT_EQ(worldBat->mascotTimer, 0); }},
        {"zorpon", nothing, [] { EXPECT_EQ(gameSession.ZorpMode, 1); }},
        {"zorpoff", [] { gameSession.ZorpMode = 2; }, [] { EXPECT_EQ(gameSession.ZorpMode, 0); }},
        {"ha1",
         [] {
             Brick* b = createBrick(200, 200, 0, -1);
             b->hitPoints = 10;
         },
         [] {
             for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
                 if (o->kind == OBJ_BRICK && o->x == 200) {
                     EXPECT_EQ(static_cast<const Brick*>(o)->hitPoints, 9);
                 }
             }
         }},
        {"ha",
         [] {
             Brick* b = createBrick(200, 200, 0, -1);
             b->hitPoints = 10;
         },
         [] {
             for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
                 if (o->kind == OBJ_BRICK && o->x == 200) {
                     EXPECT_EQ(static_cast<const Brick*>(o)->hitPoints, 4);
                 }
             }
         }},
        {"skip", nothing,
         [] {
             int bricks = 0;
             for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
                 if (o->kind == OBJ_BRICK) {
                     ++bricks;
                     EXPECT_EQ(o->dead, 1);
                 }
             }
             EXPECT_EQ(bricks, 2);
             EXPECT_NE(worldBat->dead, 1);
         }},
        {"ending", [] { pkg().levelRecords.clear(); },
         [] {
             EXPECT_EQ(gameMode, MODE_ENDING);
             EXPECT_EQ(worldHead, nullptr);
             EXPECT_EQ(worldBat, nullptr);
             EXPECT_EQ(worldSaucer, nullptr);
             EXPECT_EQ(redTank, nullptr);
             EXPECT_EQ(pkg().nextLevel, 0);
             EXPECT_EQ(pkg().levelRecords.count, 0);
         }},
        {"stats", nothing, [] { EXPECT_EQ(gameSession.debugStatsShown, 1); }},
        {"stats", [] { gameSession.debugStatsShown = 1; }, [] { EXPECT_EQ(gameSession.debugStatsShown, 0); }},
        {"auto", nothing, [] { EXPECT_EQ(gameSession.autoBounce, 1); }},
        {"auto", [] { gameSession.autoBounce = 1; }, [] { EXPECT_EQ(gameSession.autoBounce, 0); }},
        {"ballpath", nothing, [] { EXPECT_EQ(gameSession.showBallPath, 1); }},
        {"ballpath", [] { gameSession.showBallPath = 1; }, [] { EXPECT_EQ(gameSession.showBallPath, 0); }},
        {"fullliquid",
         [] {
             redTank->level = 30;
             blueTank->level = 100;
         },
         [] {
             EXPECT_EQ(redTank->level, 100);
             EXPECT_EQ(blueTank->level, 100);
         }},
        {"fullgems", [] { gameSession.ammoPools[0] = 3; },
         [] {
             for (uint8_t pool : gameSession.ammoPools)
                 EXPECT_EQ(pool, 100);
         }},
        // Not a word: nothing happens.
        {"hello", [] { gameSession.ZorpMode = 0; },
         [] {
             EXPECT_EQ(gameMode, MODE_PLAY);
             EXPECT_EQ(gameSession.ZorpMode, 0);
             EXPECT_EQ(countRequiredBricks(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        startLevelWithConsole();
        c.before();
        frontEnd.clear();
        runConsoleLine(c.line);
        c.check();
    }
}

TEST_F(ConsoleTest, GotoChoosesALevelCountedFromOneWithinThePackage) {
    struct Case {
        const char* line;
        int pending;
        int expected;
    };
    for (const Case c :
         {Case{"goto0", -1, 0}, Case{"goto1", -1, 0}, Case{"goto2", -1, 1}, Case{"goto40", -1, 39},
          Case{"goto999", -1, 39}, Case{"goto99999999999999999999", -1, 39}, Case{"xgoto5y", -1, 4},
          Case{"goto", -1, 0}, Case{"goto", 7, 6}, Case{"gotox", 0, 0}}) {
        SCOPED_TRACE(c.line);
        startLevelWithConsole();
        gameSession.levelNames.clear();
        for (int i = 0; i < 40; ++i)
            gameSession.levelNames.append(String("l") + String(static_cast<int32_t>(i)));
        gotoLevelIndex = c.pending;
        runConsoleLine(c.line);
        gameSession.levelNames.clear();
        ASSERT_TRUE(readPackageLevelList(String("Flow"), gameSession.levelNames));
        EXPECT_EQ(gotoLevelIndex, c.expected);
        gotoLevelIndex = -1;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BRICK) {
                EXPECT_EQ(o->dead, 1);
            }
        }
    }
}

TEST_F(ConsoleTest, TypedKeysFormTheLineAndEnterRunsIt) {
    startLevelWithConsole();
    // Seventy letters and digits keep the first 63, in lower case.
    std::string typed;
    for (int i = 0; i < 70; ++i)
        typed += static_cast<char>(i % 2 == 0 ? 'A' + i % 26 : '0' + i % 10);
    type(typed, false);
    std::string lower = typed.substr(0, 63);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(consoleLine), lower);

    // Backspace takes the last character; other keys add nothing.
    tap(VK_BACK);
    EXPECT_EQ(std::string(consoleLine), lower.substr(0, 62));
    for (int key : {VK_OEM_PERIOD, VK_OEM_1, VK_F1, VK_SHIFT, 0x60 /* numeric pad 0 */, 300})
        tap(key);
    EXPECT_EQ(std::string(consoleLine), lower.substr(0, 62));
    // Enter is a launch key too: its release presses the action button (play starts), and
    // the line runs (an unknown one does nothing) and is emptied.
    ASSERT_EQ(playStarted, 0);
    tap(VK_RETURN);
    EXPECT_EQ(playStarted, 1);
    EXPECT_EQ(consoleLine[0], '\0');
    tap(VK_BACK); // on an empty line
    EXPECT_EQ(consoleLine[0], '\0');

    // The keys reach the line only while the console is open and only in play.
    gameSession.consoleOpen = 0;
    type("red", false);
    EXPECT_EQ(consoleLine[0], '\0');
    gameSession.consoleOpen = 1;
    gameMode = MODE_EDITOR;
    type("red", false);
    EXPECT_EQ(consoleLine[0], '\0');
    gameMode = MODE_PLAY;

    type("skip");
    EXPECT_EQ(countRequiredBricks(), 2); // marked dead, removed by the next object pass
    EXPECT_EQ(consoleLine[0], '\0');
    frame();
    EXPECT_EQ(countRequiredBricks(), 0);

    // A new track empties a half-typed line.
    type("zorp", false);
    ASSERT_TRUE(loadLevelNow());
    EXPECT_EQ(consoleLine[0], '\0');
}

TEST_F(ConsoleTest, LoadlevelReadsAChosenFileOutsideThePackageAndTheNextClickActs) {
    // A level of three bricks in a folder of its own, far from levels\Flow.
    leveltest::RawLevel level;
    level.placements = {{200, 300, 0}, {260, 300, 0}, {320, 300, 0}};
    const std::filesystem::path elsewhere = std::filesystem::current_path() / "elsewhere" / "mine.lvl";
    writeFile("elsewhere/mine.lvl", leveltest::levelBytes(level));
    std::vector<FileDialogCall> calls;
    std::optional<std::string> choice = elsewhere.string();
    setFileDialogResponder([&](const FileDialogCall& call) {
        calls.push_back(call);
        return choice;
    });

    startLevelWithConsole();
    cursorVisible = false;
    type("loadlevel");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].save);
    EXPECT_EQ(calls[0].title, "text 371");
    ASSERT_FALSE(calls[0].filters.empty());
    EXPECT_EQ(calls[0].filters[0].second, "*.lvl");
    EXPECT_NE(calls[0].filters[0].first.find("text 370"), std::string::npos);
    EXPECT_EQ(gameSession.consoleLevelLoaded, 1);
    EXPECT_EQ(gameSession.levelFileName, "mine");
    EXPECT_EQ(countRequiredBricks(), 3);
    EXPECT_FALSE(cursorVisible); // shown for the chooser, hidden again
    EXPECT_EQ(fileDialogShown, 0);

    // The chooser's own click stays with it: the next click in the game acts (here it starts
    // play, as the first use of the action button).
    ASSERT_EQ(playStarted, 0);
    MouseState click;
    click.x = 320;
    click.y = 240;
    click.lastEvent = MOUSE_LEFT_DOWN;
    onPlayMouse(click);
    click.lastEvent = MOUSE_LEFT_UP;
    onPlayMouse(click);
    EXPECT_EQ(playStarted, 1);

    // A cancelled chooser leaves the bricks as they were.
    choice.reset();
    type("loadlevel");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(countRequiredBricks(), 3);
    EXPECT_EQ(gameSession.levelFileName, "mine");
}

TEST_F(ConsoleTest, ConsoleDuringPlayDropsAnItemShowsTheOverlayAndGoesToALaterLevel) {
    // A package of four levels.
    writeLevel("c.lvl", {{300, 350, 0}});
    writeLevel("d.lvl", {{340, 350, 0}});
    writeFile("levels/Flow.package", "Flow\r\nLevels:\r\n\r\na.lvl\r\nb.lvl\r\nc.lvl\r\nd.lvl\r\n");
    gameSession.levelNames.clear();
    ASSERT_TRUE(readPackageLevelList(String("Flow"), gameSession.levelNames));
    ASSERT_EQ(gameSession.levelNames.count, 4);
    ASSERT_TRUE(computePackageChecksum(pkg(), gameSession.levelNames));
    ASSERT_TRUE(loadLevelNow());
    for (int i = 0; i < 600 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);

    // Ctrl+Shift+F12 switches the console on.
    onPlayKeyDown(VK_CONTROL);
    onPlayKeyDown(VK_SHIFT);
    tap(VK_F12);
    onPlayKeyUp(VK_SHIFT);
    onPlayKeyUp(VK_CONTROL);
    ASSERT_EQ(gameSession.consoleOpen, 1);

    // "points3" drops a 500-point item from the top, and it falls.
    type("points3");
    const GameObject* item = findItem(ITEM_POINTS_500);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->y, 480 - 82);
    frame();
    frame();
    EXPECT_LT(item->y, 480 - 82);

    // "stats" shows the overlay: its lines right-aligned at the right wall, the particle
    // counts among them.
    type("stats");
    frontEnd.clear();
    frame();
    const testsupport::RecordingFrontEnd::Text* bonus = nullptr;
    for (const auto& t : frontEnd.texts) {
        if (t.text.rfind("bonus ", 0) == 0)
            bonus = &t;
    }
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->x, 577);
    EXPECT_EQ(bonus->flags, TEXT_RIGHT);
    EXPECT_EQ(bonus->font, 1);

    // "goto3" ends the level; the go-ahead starts level index 2.
    type("goto3");
    for (int i = 0; i < 10 && gameSession.levelEndState == LEVEL_RUNNING; ++i)
        frame();
    ASSERT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    frame();
    tap(VK_DOWN);
    for (int i = 0; i < 5 && levelLoadState != LOAD_IDLE; ++i)
        frame();
    frame();
    EXPECT_EQ(gameSession.levelEndState, LEVEL_RUNNING);
    EXPECT_EQ(gameSession.levelFileName, "c");
    EXPECT_EQ(currentLevelIndex(), 2);
    EXPECT_EQ(pkg().nextLevel, 2);
    EXPECT_EQ(gotoLevelIndex, -1);
}

} // namespace
