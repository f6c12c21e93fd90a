// The developer console: typed letters and digits form a word that Enter executes.
#include "game/play/DeveloperConsole.h"

#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/ball/BallHitResponses.h"
#include "game/ball/Bat.h"
#include "game/bricks/BrickHit.h"
#include "game/bricks/LevelFile.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/FlyingSaucer.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayStep.h"
#include "platform/Win32Types.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

char consoleLine[64] = {};

namespace {

constexpr int CONSOLE_LINE_MAX = static_cast<int>(sizeof consoleLine) - 1;
// The rows the item words drop their item from: above the bat, or under the top wall.
constexpr int ABOVE_BAT = 50;
constexpr int TOP_WALL_MARGIN = 82;
constexpr int HIT_ALL_PASSES = 6;

struct ItemWord {
    const char* word;
    int type;
    bool atTop;
};

constexpr ItemWord ITEM_WORDS[] = {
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

void toggle(int32_t& flag) {
    flag = flag != 0 ? 0 : 1;
}

void launchTestSaucer() {
    if (worldSaucer != nullptr && !worldSaucer->flying)
        launchSaucer();
}

void hitTestSaucer() {
    destroySaucer(worldSaucer, false, 0.0f, 0.0f);
}

void callMascot() {
    if (worldBat != nullptr)
        worldBat->mascotTimer = 0;
}

void hitAllBricksSixTimes() {
    for (int pass = 0; pass < HIT_ALL_PASSES; ++pass)
        hitAllBricks();
}

void toggleShowBallPath() {
    gameSession.showBallPath = gameSession.showBallPath != 0 ? 0 : 1;
}

// A level file from anywhere on disk replaces the bricks; the level then counts as loaded by
// the console (no result is stored for it). The chosen path is read as it is: it is a full
// path, not a name inside the current package.
void loadChosenLevel() {
    showMouseCursor(true);
    gameSession.consoleLevelLoaded = 1;
    if (const char* chosen = chooseLevelFile(gameWindow, false)) {
        const std::string path(chosen);
        if (!loadLevelFile(path.c_str()))
            writeLog("Failed to load level %s\n", path.c_str());
    }
    showMouseCursor(false);
    centerCursor();
}

void fillTanks() {
    for (EnergyTank* tank : {redTank, blueTank}) {
        if (tank != nullptr)
            tank->setLevel(100);
    }
}

void fillAmmoPools() {
    for (uint8_t& pool : gameSession.ammoPools)
        pool = 100;
}

struct ActionWord {
    const char* word;
    void (*run)();
};

const ActionWord ACTION_WORDS[] = {
    {"saucer", launchTestSaucer},
    {"saucerhit", hitTestSaucer},
    {"quib", callMascot},
    {"zorpon", [] { gameSession.ZorpMode = 1; }},
    {"zorpoff", [] { gameSession.ZorpMode = 0; }},
    {"ha", hitAllBricksSixTimes},
    {"ha1", hitAllBricks},
    {"ending", enterEnding},
    {"skip", markAllBricksDead},
    {"stats", [] { toggle(gameSession.debugStatsShown); }},
    {"auto", [] { toggle(gameSession.autoBounce); }},
    {"ballpath", toggleShowBallPath},
    {"loadlevel", loadChosenLevel},
    {"fullliquid", fillTanks},
    {"fullgems", fillAmmoPools},
};

bool runItemWord(const char* line) {
    for (const ItemWord& w : ITEM_WORDS) {
        if (std::strcmp(line, w.word) != 0)
            continue;
        if (worldBat != nullptr) {
            const int x = static_cast<int>(worldBat->x);
            const int y =
                w.atTop ? renderHeight - TOP_WALL_MARGIN : static_cast<int>(worldBat->y + ABOVE_BAT);
            spawnItem(w.type, x, y, nullptr);
        }
        return true;
    }
    return false;
}

bool runActionWord(const char* line) {
    for (const ActionWord& w : ACTION_WORDS) {
        if (std::strcmp(line, w.word) == 0) {
            w.run();
            return true;
        }
    }
    return false;
}

// The number after "goto" counts levels from 1. Without one, the pending choice (-1 when
// none) drops by one, which the clamp turns into the first level.
void runGoto(const char* found) {
    const char* number = found + 4;
    if (*number >= '0' && *number <= '9') {
        const long value = std::strtol(number, nullptr, 10);
        gotoLevelIndex = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    }
    gotoLevelIndex -= 1;
    if (gotoLevelIndex < 0)
        gotoLevelIndex = 0;
    const int last = gameSession.levelNames.count - 1;
    if (gotoLevelIndex > last)
        gotoLevelIndex = last;
    markAllBricksDead();
}

} // namespace

void runConsoleLine(const char* line) {
    if (line == nullptr)
        return;
    if (!runItemWord(line))
        runActionWord(line);
    if (const char* found = std::strstr(line, "goto"))
        runGoto(found);
}

void typeConsoleKey(int key) {
    const int length = static_cast<int>(std::strlen(consoleLine));
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    if (letter || digit) {
        if (length < CONSOLE_LINE_MAX) {
            consoleLine[length] = static_cast<char>(letter ? key - 'A' + 'a' : key);
            consoleLine[length + 1] = '\0';
        }
    } else if (key == VK_BACK) {
        if (length > 0)
            consoleLine[length - 1] = '\0';
    } else if (key == VK_RETURN) {
        // The words may start a level load or end play: they run on a copy, and the line is
        // empty again whatever they did.
        char line[sizeof consoleLine];
        std::memcpy(line, consoleLine, sizeof line);
        consoleLine[0] = '\0';
        runConsoleLine(line);
    }
}
