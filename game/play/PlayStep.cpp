// The per-frame play step. The order of the play frame matters: later steps draw over earlier
// ones, and several read what earlier ones left (the required-brick count, the steering flag,
// the ball draw queue).
#include "game/play/PlayStep.h"
#include "frontend/state/LevelPackages.h"

#include "framework/CrtRandom.h"
#include "framework/FrameProfiler.h"
#include "framework/InputHelpers.h"
#include "framework/Vec2.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/FrontEndServices.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/hud/BackgroundLayers.h"
#include "game/hud/BonusMessage.h"
#include "game/ball/Ball.h"
#include "game/ball/BallQueue.h"
#include "game/ball/Bat.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/NewBall.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/bricks/BrickSparkle.h"
#include "game/bricks/CurrentLevelIndex.h"
#include "game/editor/LevelEditor.h"
#include "game/hud/EndingScreen.h"
#include "game/hud/FlyingSaucer.h"
#include "game/hud/Hud.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/Scoring.h"
#include "game/play/FirstPlayHints.h"
#include "game/play/GameMode.h"
#include "game/play/KeyDownTable.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelStart.h"
#include "game/play/ObjectHints.h"
#include "game/play/PauseHelp.h"
#include "game/play/PlayKeys.h"
#include "game/hud/PowerMeters.h"
#include "game/world/Playfield.h"
#include "game/world/WorldList.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/TextStyle.h"
#include "platform/Window.h"
#include "sound/GameSound.h"
#include "web/StatsSubmission.h"

#include <cstdio>
#include <cstring>

// Advances the game by one frame: runGameFrame measures the elapsed time, turns it into a
// FrameScale and runs the branch for the current gameMode. In play, runPlayFrame first lets a
// pending level load finish, then counts the required bricks once and hands that number to the
// auto-fire and the level end. Two clocks run side by side: dt is real time and drives timers and
// countdowns, while t is dt times the game speed, zero in a pause, and drives movement. The
// globals here carry state between frames, and several are requests that a later step consumes and
// clears.
int levelLoadState = LOAD_IDLE;
Stopwatch frameStopwatch;
Stopwatch fpsStopwatch;
int fpsFrameCount = 0;
float measuredFps = 0;
uint8_t timingResetRequested = 1;
float playClock = 0;
uint8_t slowNextFrame = 0;
float statsCollectTimer = 0;
uint8_t startPlayAfterLoad = 0;
uint8_t retryRequested = 0;
float levelTimeAccumulator = 0;
float saucerTimer = 0;
float multiballBonusTimer = 0;
int multiballBonusLast = 0;
Stopwatch steerStopwatch;
int lastMoveKey = 0;

namespace {

constexpr float FAST_SCALE = 1.4f;
constexpr float AUTO_FIRE_INTERVAL = 0.2f;
constexpr float NO_HIT_HINT_SECONDS = 20.0f;

bool stepStarted = false;

// The time scales of one frame: s for play before pausing, the background's, and the play
// time step t.
struct FrameScale {
    // Speed factor without dt. It is 0 in a pause, which is how runPlayFrame knows to skip
    // runTimers.
    float s = 0;
    // Follows the game speed setting and the pause, but neither the fast control nor the one-frame
    // slowdown.
    float background = 0;
    float t = 0;
};

const char* languageText(int n) {
    return languageTable.text(n).cStr();
}

// The mouse counterpart of the fast keys is the right button, or the left one when
// swapMouseButtons is 1; with other values no button counts.
bool fastControlHeld() {
    if (isKeyDown(keyBindings.actionKey(ACTION_FAST)) || isKeyDown(keyBindings.actionKey(ACTION_UP)))
        return true;
    if (gameSession.swapMouseButtons == 0)
        return rightMouseHeld != 0;
    return gameSession.swapMouseButtons == 1 && leftMouseHeld != 0;
}

// Returns real seconds since the previous call. The first call only starts the stopwatches and
// draws the first saucer delay, 10 s plus a random share of 110 s; timingResetRequested starts as
// 1, so that call also takes the fixed step.
float measureFrameTime() {
    if (!stepStarted) {
        stepStarted = true;
        frameStopwatch.start();
        fpsStopwatch.start();
        saucerTimer = 10.0f + crtRandUnit() * 110.0f;
    }
    // A reset drops the time that passed before it, such as a long load, which would otherwise
    // arrive as one huge step. The 100 fps set here match the 0.01 s returned.
    if (timingResetRequested) {
        timingResetRequested = 0;
        measuredFps = 100;
        frameStopwatch.start();
        fpsStopwatch.start();
        return 0.01f;
    }
    const float dt = static_cast<float>(frameStopwatch.elapsed());
    frameStopwatch.start();
    const double window = fpsStopwatch.elapsed();
    // Divides by the real length of the window, which is always a little over a second: 90 frames
    // in 1.5 s give 60.
    if (window > 1.0) {
        measuredFps = static_cast<float>(fpsFrameCount / window);
        fpsStopwatch.start();
        fpsFrameCount = 0;
    }
    return dt;
}

// With a speed of 120 percent, the fast control held and dt = 0.01, s is 1.2 * 1.4 = 1.68 and t is
// 0.0168, while the background stays at 1.2.
FrameScale frameScale(float dt) {
    FrameScale scale;
    scale.s = static_cast<float>(gameSession.gameSpeedPercent) * 0.01f;
    scale.background = scale.s;
    if (fastControlHeld())
        scale.s *= FAST_SCALE;
    // Good for one frame only: the flag is cleared as it is used, even when the pause below then
    // zeroes the scale.
    if (slowNextFrame) {
        scale.s *= 0.5f;
        slowNextFrame = 0;
    }
    scale.t = scale.s * dt;
    if (gameSession.gamePaused) {
        scale.s = 0;
        scale.t = 0;
        scale.background = 0;
    }
    return scale;
}

// Collects results about once a second of real time, in every game mode and during a pause. The
// timer starts at 0, so the first frame collects at once.
void tickStatistics(float dt) {
    if (statsCollectTimer <= 0) {
        collectStatsResults();
        statsCollectTimer = 1.0f;
    }
    statsCollectTimer -= dt;
}

// The built-in packages launch no saucer in their first two levels.
bool saucerAllowed() {
    // Without a package record there is nothing to restrict, so the saucer may fly. For built-in
    // packages nextLevel values 0 and 1 are held back.
    const PackageRecord* record = currentPackageRecord();
    if (record == nullptr)
        return true;
    const bool builtIn = isBuiltInPackage(record->name);
    return !(builtIn && record->nextLevel < 2);
}

} // namespace

// Puts the saucer and its animation on the same starting point; both carry a position of their own
// and have to be set together. Does nothing when the level has no saucer.
void launchSaucer() {
    if (worldSaucer == nullptr)
        return;
    FlyingSaucer& saucer = *worldSaucer;
    saucer.flying = 1;
    saucer.animation.prevX = saucer.animation.x;
    saucer.animation.prevY = saucer.animation.y;
    saucer.x = saucer.animation.x = static_cast<float>(scaleX(563));
    saucer.y = saucer.animation.y = static_cast<float>(scaleY(380));
    saucer.vx = static_cast<float>(gameSession.saucerSpeed);
    saucer.trailRemainder = 0;
    playSoundAt("FlyingSaucerSample.wav", -1.0f, true);
    showHintAtObject(0, 4, saucer, true);
}

namespace {

// The timer stands still while saucers are not allowed, so an early level does not use up the
// wait.
void runSaucerTimer(float dt) {
    if (!saucerAllowed())
        return;
    saucerTimer -= dt;
    if (saucerTimer < 0) {
        if (worldSaucer != nullptr && !worldSaucer->flying)
            launchSaucer();
        // Rearmed even when no launch took place, because the level has no saucer or it is already
        // flying: a missed attempt waits another 60 s plus a random share of 120 s.
        saucerTimer = 60.0f + crtRandUnit() * 120.0f;
    }
}

// Pays at every tenth whole second of multiball, and the amount grows with time and balls: 3 balls
// at 20 s give 3 * 20 * 10 = 600 points.
void runMultiballBonus(float dt) {
    LevelRecord& record = gameSession.liveLevelRecord;
    multiballBonusTimer += dt;
    const int n = static_cast<int>(multiballBonusTimer);
    // n keeps the same value for a whole second of frames; without the comparison with
    // multiballBonusLast, each of them would pay again.
    if (n > 0 && n % 10 == 0 && n != multiballBonusLast) {
        multiballBonusLast = n;
        ++record.multiballBonuses;
        awardPoints(languageText(414), ballCount * n * 10, 0.7f, "SquarePickup7.wav", 1, 1);
        showHint(2, 6, -1, -1, true);
    }
}

// Runs only while the scale is above zero, so a pause freezes everything here. It gets real dt, so
// neither the game speed nor the fast control changes the level time.
void runTimers(float dt) {
    LevelRecord& record = gameSession.liveLevelRecord;
    statusMessageTime -= dt;
    if (gameSession.levelOverTimer == 0 && ballCount > 0) {
        levelTimeAccumulator += dt * 10.0f;
        noHitTimer += dt;
        if (noHitTimer > NO_HIT_HINT_SECONDS)
            showHint(0, 19, -1, -1, true);
        // A loop, since one long frame can hold several tenths: 0.35 s adds 3.5, counts three
        // tenths and carries 0.5 over.
        while (levelTimeAccumulator >= 1.0f) {
            levelTimeAccumulator -= 1.0f;
            // The level time starts with the first bounce off the bat.
            record.levelTimeTenths = record.batBounces != 0 ? record.levelTimeTenths + 1 : 0;
        }
        runSaucerTimer(dt);
        if (ballCount > 1)
            runMultiballBonus(dt);
    }
    // Falling below two balls ends the run: the next multiball counts from zero and waits the full
    // ten seconds for its first bonus.
    if (ballCount < 2) {
        multiballBonusLast = 0;
        multiballBonusTimer = 0;
    }
    // Sticky: having the console open for one running frame marks the record, and closing it does
    // not take the mark back.
    if (gameSession.consoleOpen != 0)
        record.consoleUsed = 1;
    if (ballCount > record.maxBallsInPlay)
        record.maxBallsInPlay = static_cast<uint8_t>(ballCount);
    if (worldScore != nullptr) {
        record.totalScore = static_cast<uint32_t>(worldScore->totalScore);
        record.levelScore = static_cast<uint32_t>(worldScore->levelScore);
    }
}

// Fires the bat's weapon every 0.2 s while the launch control is held, a ball is in play and
// required bricks remain. Releasing a launch key during play zeroes the timer, so a new hold waits
// a full interval.
void runAutoFire(float dt, int requiredBricks) {
    if (gameSession.gamePaused || !launchHeld || worldBat == nullptr || ballCount <= 0 ||
        requiredBricks <= 0 || !playStarted)
        return;
    autoFireTimer += dt;
    if (autoFireTimer > AUTO_FIRE_INTERVAL) {
        worldBat->fireWeapon();
        // Subtracting keeps the overshoot, so the average rate holds: a timer at 0.22 fires and
        // goes on from 0.02. At most one shot leaves per frame.
        autoFireTimer -= AUTO_FIRE_INTERVAL;
    }
}

// Rewrites the score multiplier on each play frame, so a value set elsewhere lasts only until the
// next call.
void runZorpMode() {
    if (gameSession.ZorpMode > 0) {
        gameSession.scoreMultiplier = 2;
        gameSession.liveLevelRecord.zorpModeUsed = 1;
        // Waits until the current status message has run out, so the mode's text does not push
        // another message away.
        if (statusMessageTime <= 0) {
            setStatusMessage(languageText(415), 100.0f);
        }
    } else {
        gameSession.scoreMultiplier = 1;
    }
}

// The keyboard steering of the bat; true when a move key is held (the steering flag).
bool steerByKeys() {
    float ramp = 1.0f;
    const float rampTime = gameSession.keyboardRampTime;
    const float held = static_cast<float>(steerStopwatch.elapsed());
    // The speed grows linearly from the key press: with a ramp of 0.5 s, a key held for 0.125 s
    // gives a quarter. A ramp time of 0 means full speed at once.
    if (rampTime > 0 && held <= rampTime)
        ramp = held / rampTime;
    const int left = keyBindings.actionKey(ACTION_LEFT);
    const int right = keyBindings.actionKey(ACTION_RIGHT);
    const bool leftDown = isKeyDown(left);
    const bool rightDown = isKeyDown(right);
    int direction = 0;
    // With both keys down the one pressed last wins. If lastMoveKey is neither of them, for
    // instance after the keys were rebound, the direction is 0.
    if (leftDown && rightDown)
        direction = left == lastMoveKey ? -1 : right == lastMoveKey ? 1 : 0;
    else if (leftDown)
        direction = -1;
    else if (rightDown)
        direction = 1;
    if (direction != 0 && playStarted && worldBat != nullptr)
        worldBat->vx = static_cast<float>(direction) * gameSession.keyboardBatSpeed * ramp * worldBat->speed;
    return leftDown || rightDown;
}

// Counts in real dt, because the game is still paused here and t would be 0.
void runResumeCountdown(float dt) {
    if (gameSession.resumeCountdown <= 0)
        return;
    gameSession.resumeCountdown -= dt;
    char text[64];
    // The cast drops the fraction, so 1 is added: 2.4 s left shows 3, and the last frame still
    // shows 1.
    std::snprintf(text, sizeof text, "Resuming in %d...", static_cast<int>(gameSession.resumeCountdown) + 1);
    drawScreenText(1, text, renderWidth / 2, scaleY(80), TEXT_CENTRE);
    // The scale of this frame was computed while paused, so movement starts again with the next
    // frame.
    if (gameSession.resumeCountdown <= 0) {
        gameSession.resumeCountdown = 0;
        gameSession.gamePaused = 0;
    }
}

// The play frame; false on the two frames that return early (loading text, retry).
bool runPlayFrame(float dt, const FrameScale& scale) {
    if (!runLevelLoad())
        return false;
    const float t = scale.t;
    drawBackgroundLayers(dt, scale.background);
    showFirstPlayHints();
    // Counted after the load, so it belongs to the level now in the world, and before the objects
    // move: a brick broken later in this frame is missing from the number only in the next one.
    const int requiredBricks = countRequiredBricks();
    if (worldScore != nullptr) {
        worldScore->bricksLeft = requiredBricks;
        worldScore->levelIndex = currentLevelIndex();
    }
    sparkleBricks(dt);
    if (scale.s > 0)
        runTimers(dt);
    runAutoFire(dt, requiredBricks);
    runZorpMode();
    // Evaluated before updateAndDrawObjects, so the bat's new vx is in place when the objects
    // move. In a pause steerByKeys is not called and vx stays as it was.
    const bool steering = !gameSession.gamePaused && steerByKeys();

    Stopwatch section;
    moveFloatParticles(morphParticles, t);
    profileSection("morpher upd", section);
    section.start();
    drawPowerMeters();
    profileSection("draw zorp", section);
    section.start();
    drawHud(t);
    profileSection("border gui", section);
    section.start();
    updateAndDrawObjects(t);
    profileSection("obj ud", section);

    // While the keys steer, the cursor is kept in the centre, as after an edge jump, so that mouse
    // steering later starts from rest.
    if (steering)
        centerCursor();
    updateNewBall(t);
    updateBrickBlaster(t);
    updateLevelIntro(dt);
    updateLevelEnd(dt, requiredBricks);

    if (gameSession.sparkEffects != 0) {
        section.start();
        effectParticles.update(t, Vec2());
        profileSection("effects upd", section);
        section.start();
        drawParticlesPlus(effectParticles, screenBitmap);
        profileSection("effects drw", section);
    }
    if (gameSession.flyingParticles != 0) {
        section.start();
        // The liquid particles run at half the speed of play.
        liquidParticles.update(t * 0.5f, Vec2());
        profileSection("liquid upd", section);
        section.start();
        drawParticlesWave(liquidParticles, screenBitmap);
        profileSection("liquid drw", section);
    }
    if (gameSession.showBonusMessages != 0)
        updateBonusText(t);
    section.start();
    // Moved at the start of the frame but drawn only here, to lie over the objects.
    morphParticles.draw(screenBitmap, 0, 0);
    profileSection("morpher drw", section);
    updateArcs(t);

    section.start();
    // Balls are drawn from their queue rather than with the other objects, which puts them above
    // the particles and bonus texts.
    for (int i = 0; i < ballDrawList.count; ++i)
        ballDrawList.at(i)->ball->draw(255);
    profileSection("ball drw", section);

    drawPauseHelp();
    runResumeCountdown(dt);

    // Handled last, so that no step of this frame runs on a level already marked for reloading.
    // startPlayAfterLoad makes the reloaded level start without waiting for the player.
    if (retryRequested) {
        retryRequested = 0;
        requestLevelLoad();
        startPlayAfterLoad = 1;
        return false;
    }
    return true;
}

} // namespace

// Asking again while a load is due for the next frame starts the two-frame sequence over.
void requestLevelLoad() {
    levelLoadState = LOAD_REQUESTED;
}

bool runLevelLoad() {
    // The load itself happens inside one frame, so the text needs a frame of its own to become
    // visible. Returning false keeps the rest of the frame from drawing over it.
    if (levelLoadState == LOAD_REQUESTED) {
        screenBitmap.fillRect(playfield::LEFT, playfield::TOP, playfield::RIGHT, playfield::BOTTOM, 0, 255);
        drawScreenText(2, languageText(240), renderWidth / 2, renderHeight / 2, TEXT_CENTRE);
        levelLoadState = LOAD_NOW;
        return false;
    }
    if (levelLoadState == LOAD_IDLE) {
        return true;
    }
    // Cleared before the work starts: a level that fails to load is not tried again on each
    // following frame.
    levelLoadState = LOAD_IDLE;
    startTrack();
    // A level that cannot be loaded has already left play for the title screen: nothing of
    // the frame may run on over the empty world, whose zero required bricks would count as
    // the level cleared and store a result for it.
    if (!startLevel()) {
        // Dropped on failure too, or the next level loaded from the menu would start play by
        // itself.
        startPlayAfterLoad = 0;
        return false;
    }
    if (startPlayAfterLoad) {
        startPlayAfterLoad = 0;
        startPlay();
    }
    return true;
}

bool runGameFrame() {
    const float dt = measureFrameTime();
    playClock += dt;
    fpsFrameCount += 1;
    const FrameScale scale = frameScale(dt);
    tickStatistics(dt);

    // Becomes false when the play frame ended early, which keeps the statistics off the loading
    // text.
    bool overlay = true;
    switch (gameMode) {
    case MODE_MENU:
        // Gives up the processor for a moment, since the menu has no work to do in this step.
        sleepMs(1);
        break;
    case MODE_PLAY:
        overlay = runPlayFrame(dt, scale);
        break;
    case MODE_EDITOR:
        sleepMs(5);
        drawEditor(scale.t);
        break;
    case MODE_ENDING:
        sleepMs(0);
        updateEndingScreen(dt);
        break;
    default:
        break;
    }
    if (overlay)
        drawDebugStatistics();
    return true;
}

// One falling ball is enough for the countdown, and vy < 0 means falling because y points up.
// gamePaused stays set in that case; runResumeCountdown clears it when the time is up.
void resumeFromPause() {
    const float half = static_cast<float>(renderHeight) * 0.5f;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BALL && o->vy < 0 && o->y < half) {
            gameSession.resumeCountdown = 3.0f;
            return;
        }
    }
    gameSession.gamePaused = 0;
}
