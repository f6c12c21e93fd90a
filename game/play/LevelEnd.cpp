// The level end: the cleared level's once-only work (bonuses, refunds, the stored result, the
// save), game over, the level title, and leaving play.
#include "game/play/LevelEnd.h"

#include "framework/InputHelpers.h"
#include "framework/LogFile.h"
#include "framework/MessageBoxStyles.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Ball.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/Steering.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/hud/Trophy.h"
#include "game/items/PowerItemType.h"
#include "game/play/GameMode.h"
#include "game/play/LevelStart.h"
#include "game/play/PlayKeys.h"
#include "game/play/PlayStep.h"
#include "game/world/WorldList.h"
#include "graphics/TextStyle.h"
#include "platform/MessageBox.h"
#include "sound/GameSound.h"
#include "sound/SoundManager.h"
#include "web/StatsSubmission.h"

#include <cstdio>
#include <cstring>

// Decides each frame whether the level is cleared or lost, and later where the player goes next.
// updateLevelEnd runs clearLevelWork once, guarded by levelCleared: bonuses go into
// liveLevelRecord, that record goes into the package, and the player is saved. levelOverTimer is
// shared by both endings, and zero means the ending has not begun. continueAfterClearedLevel waits
// for it to leave zero, then leaves play, requests the next level or finishes the package.
uint8_t launchHeldAtLevelEnd = 0;

namespace {

const char* text(int n) {
    return languageTable.text(n).cStr();
}

void drawCentred(int kind, const char* line, int y) {
    drawScreenText(kind, line, scaleX(320), y, TEXT_CENTRE);
}

bool anyBallInWorld() {
    return findObjectOfKind(OBJ_BALL) != nullptr;
}

void noteLaunchHeld() {
    // Only ever sets the flag; a control that is not held leaves an earlier value standing.
    if (launchHeld || rightMouseHeld) {
        launchHeldAtLevelEnd = 1;
    }
}

void stopLevelLoops() {
    removeArcs(-1, nullptr);
    stopSound("FlyingSaucerSample.wav");
    stopSound("ARC_WELD.wav");
}

// A tank refilled by the ball cost, under the tank's own rule (a result outside 0..100 leaves
// the level as it was).
void refundTanks() {
    const float cost = static_cast<float>(gameSession.newBallCost);
    if (redTank != nullptr) {
        redTank->setLevel(redTank->level + cost);
    }
    if (blueTank != nullptr) {
        blueTank->setLevel(blueTank->level + cost);
    }
    playSoundAt("liquidflow.wav", -1, false);
}

void refundBallsInPlay() {
    LevelRecord& live = gameSession.liveLevelRecord;
    bool anyBall = false;
    bool anyBought = false;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BALL) {
            continue;
        }
        anyBall = true;
        if (!static_cast<Ball*>(o)->paid) {
            continue;
        }
        anyBought = true;
        // Tested again for each paid ball, because a refund can fill the tanks. With both at 90
        // and a cost of 10, the first ball refills them to 100 and the second earns the 500 points
        // instead.
        const bool tanksFull = redTank != nullptr && blueTank != nullptr && redTank->level == 100.0f &&
                               blueTank->level == 100.0f;
        if (tanksFull) {
            awardPoints(text(429), 500, 0.7f, nullptr, 1, 1);
            live.fullTankBonuses += 1;
        } else {
            refundTanks();
        }
    }
    // Balls of multiball alone still give back one ball's energy.
    if (anyBall && !anyBought) {
        // Given once however many unpaid balls there are, and not at all when no ball is left.
        refundTanks();
    }
}

void payLevelBonuses() {
    GameSession& session = gameSession;
    LevelRecord& live = session.liveLevelRecord;
    if (session.ZorpMode > 0) {
        // ZorpMode counts cleared levels down; the power meters are wiped only on the step that
        // reaches zero.
        session.ZorpMode -= 1;
        if (session.ZorpMode == 0) {
            std::memset(session.powerMeters, 0, sizeof session.powerMeters);
        }
    }
    // Whole seconds, with tenths dropped: 1799 tenths give 179.
    const unsigned s = live.levelTimeTenths / 10;
    // The test also keeps the unsigned subtraction from wrapping. A level cleared in 95 seconds
    // earns (180 - 95) * 5 = 425 points, and one of exactly 180 seconds earns none.
    if (s < 180) {
        awardPoints(text(425), static_cast<int>((180 - s) * 5), 1.5f, nullptr, 1, 1);
    }
    // This bonus grows with the time taken.
    if (session.ballLost == 0 && ballCount > 0) {
        // Two balls in play after 95 seconds give 190 points.
        awardPoints(text(426), ballCount * static_cast<int>(s), 1.5f, nullptr, 1, 1);
    }
    const int grade = trophyGrade(s<180, live.itemCounts[ITEM_POINTS_500]> 0);
    if (grade == TROPHY_GOLD) {
        awardPoints(text(427), 300, 1.5f, nullptr, 1, 1);
    } else if (grade == TROPHY_SILVER) {
        awardPoints(text(428), 200, 1.5f, nullptr, 1, 1);
    }
    // Cleared only after the bonus test above has read it, so the next level starts without a lost
    // ball.
    session.ballLost = 0;
    if (worldScore != nullptr) {
        live.totalScore = static_cast<uint32_t>(worldScore->totalScore);
        live.levelScore = static_cast<uint32_t>(worldScore->levelScore);
    }
    refundBallsInPlay();
}

// A replayed level's result replaces the stored one only when the player says so.
void storeReplayResult(PackageRecord& pkg) {
    GameSession& session = gameSession;
    const int index = session.replayLevelIndex;
    // An index without a stored record drops the result without asking.
    if (index < 0 || index >= pkg.levelRecords.count) {
        return;
    }
    LevelRecord& stored = *pkg.levelRecords.at(index);
    const LevelRecord& live = session.liveLevelRecord;
    // Only the wording depends on this: a higher score is named first, then a shorter time, else
    // the neutral text. Whichever is shown, YES replaces the whole stored record.
    const int question = live.levelScore > stored.levelScore             ? 430
                         : live.levelTimeTenths < stored.levelTimeTenths ? 431
                                                                         : 432;
    // MessageBoxA keeps dispatching window messages while it is open, so the session is marked
    // paused until the player has answered.
    session.gamePaused = 1;
    showMouseCursor(true);
    if (MessageBoxA(gameWindow, text(question), text(433), MB_STYLE_YESNO) == IDYES) {
        stored = live;
    }
    session.gamePaused = 0;
}

void storeLevelResult(PackageRecord& pkg) {
    GameSession& session = gameSession;
    const int index = pkg.nextLevel;
    DynArray<LevelRecord>& records = pkg.levelRecords;
    if (index >= records.count) {
        // The level start made the record; grow here only when it could not.
        const int oldCount = records.count;
        // On failure nothing below runs, so nextLevel stays on this level and the package keeps
        // its old totals.
        if (!records.setSize(index + 1, true)) {
            writeLog("Failed to store the result of level %d\n", index);
            return;
        }
        // Clears every record the growth added: with 3 records and index 5, these are 3, 4 and 5.
        for (int k = oldCount; k <= index; ++k) {
            records.at(k)->reset();
        }
    }
    *records.at(index) = session.liveLevelRecord;
    // leaveOrLoadNextLevel depends on this step: it reads nextLevel as the level to load.
    pkg.nextLevel = static_cast<uint16_t>(index + 1);
    if (worldScore != nullptr) {
        pkg.totalScore = static_cast<uint32_t>(worldScore->totalScore);
    }
    if (redTank != nullptr) {
        // The fraction is dropped: a level of 72.9 is stored as 72.
        pkg.redTank = static_cast<uint8_t>(static_cast<int>(redTank->level));
    }
    if (blueTank != nullptr) {
        pkg.blueTank = static_cast<uint8_t>(static_cast<int>(blueTank->level));
    }
    copyStreakCounters(pkg.streakCounters);
    std::memcpy(pkg.ammo, session.ammoPools, 3);
    copyMeterState(pkg.meterState);
}

void clearLevelWork() {
    GameSession& session = gameSession;
    // Set first, so that later frames do not pay the bonuses or store the result again.
    session.levelCleared = 1;
    session.levelEndState = LEVEL_CLEARED;
    showMouseCursor(true);
    playSoundAt("leveldone.wav", -1, false);
    noteLaunchHeld();

    if (!session.consoleLevelLoaded) {
        // Must come before the balls are deleted below, since the refunds walk the world list to
        // find them. It also comes before the result is stored, so that the record holds the
        // bonuses' counts.
        payLevelBonuses();
        if (PackageRecord* pkg = currentPackageRecord()) {
            if (session.replayLevelIndex != -1) {
                storeReplayResult(*pkg);
            } else {
                storeLevelResult(*pkg);
            }
        }
        savePlayerLogged();
        submitStatsWhenOn();
    }

    deleteAllItems();
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BALL) {
            // The balls shatter while they are still in the list; the deletion follows as a
            // separate pass.
            static_cast<Ball*>(o)->shatterBall();
        }
    }
    deleteObjectsOfKind(OBJ_BALL, true);
    deleteObjectsOfKind(OBJ_BRICK, true);
    stopLevelLoops();
}

void drawClearedTexts() {
    if (gameSession.consoleLevelLoaded) {
        drawCentred(1, text(423), scaleY(300));
    } else {
        drawCentred(1, text(422), scaleY(320));
        drawCentred(1, text(421), scaleY(300));
        drawTrophySummary();
    }
    drawCentred(0, text(424), scaleY(350));
}

bool isGameOver() {
    if (anyBallInWorld() || redTank == nullptr || blueTank == nullptr) {
        return false;
    }
    const float cost = static_cast<float>(gameSession.newBallCost);
    // A new ball needs the cost from both tanks, so one short tank is enough. With a cost of 30,
    // red at 80 and blue at 29 is game over, but not while a ball is still in the world.
    return redTank->level < cost || blueTank->level < cost;
}

void runGameOver(float dt) {
    GameSession& session = gameSession;
    drawCentred(0, text(434), scaleY(150));
    char line[256];
    std::snprintf(line, sizeof line, text(440), session.newBallCost);
    drawCentred(1, line, scaleY(120));
    // Zero marks the first frame of game over; adding dt below keeps this block from running on
    // later ones.
    if (session.levelOverTimer == 0) {
        session.levelEndState = LEVEL_LOST;
        noteLaunchHeld();
        deleteAllItems();
        stopLevelLoops();
        playSoundAt("GAMEOVER.WAV", -1, false);
        showMouseCursor(true);
    }
    session.levelOverTimer += dt;
}

void drawLevelTitle() {
    const PackageRecord* pkg = currentPackageRecord();
    // The title shows for the first ten seconds at most and disappears as soon as there is a ball.
    if (gameSession.levelClock >= 10.0f || anyBallInWorld() || pkg == nullptr) {
        return;
    }
    const int next = pkg->nextLevel;
    // Index 0 is left out, so the package's first level shows no title here.
    if (next >= 1 && next <= gameSession.levelNames.count - 1) {
        drawCentred(1, text(443), scaleY(170));
        drawCentred(0, gameSession.levelFileName.cStr(), scaleY(140));
    }
}

// The package's last level is behind the player: counted as completed and saved.
void finishPackage() {
    if (PackageRecord* pkg = currentPackageRecord()) {
        if (pkg->nextLevel >= pkg->levelCount) {
            // Steps back to the last level so that nextLevel is a valid index again: 20 of 20
            // becomes 19. An empty package gets 0, because count minus one would be negative.
            pkg->nextLevel = pkg->levelCount > 0 ? static_cast<uint16_t>(pkg->levelCount - 1) : 0;
        }
        pkg->timesCompleted += 1;
    }
    savePlayerLogged();
    submitStatsWhenOn();
}

} // namespace

void updateLevelEnd(float dt, int requiredBricks) {
    GameSession& session = gameSession;
    if (requiredBricks == 0) {
        drawClearedTexts();
        if (session.levelCleared == 0) {
            clearLevelWork();
        }
        // Also runs on the frame that did the once-only work, which is what lets
        // continueAfterClearedLevel accept the level as over.
        session.levelOverTimer += dt;
    }
    if (isGameOver()) {
        runGameOver(dt);
    } else {
        drawLevelTitle();
    }
    session.levelClock += dt;
}

bool continueAfterClearedLevel() {
    GameSession& session = gameSession;
    // No required bricks is not enough by itself: a timer still at zero means updateLevelEnd has
    // not yet paid and stored this level.
    if (countRequiredBricks() != 0 || session.levelOverTimer == 0) {
        return false;
    }
    // Back to zero, so a second request before the next level arrives returns false.
    session.levelOverTimer = 0;
    if (leaveOrLoadNextLevel()) {
        return true;
    }
    finishPackage();
    deleteAllObjects();
    return true;
}

bool leaveOrLoadNextLevel() {
    const GameSession& session = gameSession;
    // A replay or console level did not advance nextLevel, so it goes back to the title instead of
    // loading from it.
    if (session.consoleLevelLoaded || session.replayLevelIndex != -1) {
        leaveGame();
        return true;
    }
    const PackageRecord* pkg = currentPackageRecord();
    // After index 4 of 10 levels nextLevel is 5 and a load is requested; at 10 the result is false
    // and the caller finishes the package.
    if (pkg != nullptr && pkg->nextLevel < session.levelNames.count) {
        requestLevelLoad();
        return true;
    }
    return false;
}

void endGame() {
    finishPackage();
    enterEnding();
}

void enterEnding() {
    gameMode = MODE_ENDING;
    deleteAllObjects();
}

void leaveGame() {
    GameSession& session = gameSession;
    // Both marks are cleared here so that the next game is not taken for a replay or a console
    // level. Callers must therefore test them before calling.
    session.replayLevelIndex = -1;
    session.consoleLevelLoaded = 0;
    gameMode = MODE_MENU;
    soundManager.stopAllEffects();
    showMouseCursor(true);
    deleteAllObjects();
    showTitleScreen();
}

void clearSubmissionsAndArcs() {
    // The worker reads the queue: it is stopped before the queue is freed.
    stopStatsWorker();
    deleteStatsQueue();
    removeArcs(-1, nullptr);
}

void savePlayerLogged() {
    if (!savePlayer()) {
        writeLog("Failed to save player %s\n", gameSession.currentPlayerName.cStr());
    }
}

void submitStatsWhenOn() {
    // submitStats is called only when the option is on, so the log line means a failed start and
    // not a disabled option.
    if (gameSession.autoSubmitStats && !submitStats()) {
        writeLog("Statistics submission not started\n");
    }
}
