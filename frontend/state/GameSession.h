// GameSession: the one global record of the running game. It holds the options block (the
// player's settings and the play-state values the gameplay code shares), the carried play
// state, the lists of level, player and package names, the current player's name and the
// current PlayerProfile.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "frontend/state/LevelRecord.h"
#include "frontend/state/PlayerProfile.h"

#include <cstdint>

// Values of levelEndState.
enum LevelEndState : int32_t {
    LEVEL_RUNNING = 0,
    LEVEL_LOST = 1,
    LEVEL_CLEARED = 2,
};

struct GameSession {
    // ---- Options block: play state (never saved) ----
    int32_t floorShieldOn = 0;
    int32_t autoBounce = 0;
    int32_t consoleOpen = 0;
    int32_t debugStatsShown = 0;
    int32_t levelCleared = 0;
    int32_t joystickCaptured = 0;
    // The joystick position read at capture; not reset.
    int32_t joystickCentreX = 0;
    int32_t joystickCentreY = 0;
    // The play step's time step is multiplied by gameSpeedPercent * 0.01.
    int32_t gameSpeedPercent = 100;
    int32_t backgroundMode = 0;
    int32_t scoreMultiplier = 1;
    // Not reset: set when a ball is lost, cleared by the level end.
    int32_t ballLost = 0;
    // Not reset: seconds since the level was cleared or lost, 0 while it runs.
    float levelOverTimer = 0.0f;
    // Not reset: seconds since the level started.
    float levelClock = 0.0f;
    int32_t consoleLevelLoaded = 0;
    uint8_t gamePaused = 0;
    uint8_t showBallPath = 0;
    // Level chosen for replay, -1 when the package's next level is played.
    int32_t replayLevelIndex = -1;
    // Not reset: base name of the last level file loaded.
    String levelFileName;
    // A LevelEndState.
    int32_t levelEndState = LEVEL_RUNNING;
    float resumeCountdown = 0.0f;
    // Per-skill values, set by the level start.
    int32_t newBallCost = 20;
    float ballSpeed = 260.0f;
    int32_t tankRefill = 5;
    int32_t itemFallSpeed = -110;
    int32_t saucerSpeed = -100;

    // ---- Options block: settings ----
    uint8_t fullScreen = 1;
    int32_t backgroundDrifters = 1;
    int32_t showBonusMessages = 1;
    float maxFps = 0.0f;
    uint8_t brickSounds = 1;
    uint8_t musicInfoAlways = 0;
    int32_t effectsVolume = 100;
    int32_t musicVolume = 70;
    uint8_t autoPause = 1;
    uint8_t debugOverlay = 0;
    float keyboardBatSpeed = 1.0f;
    float keyboardRampTime = 0.15f;
    int32_t joystickOn = 1;
    int32_t joystickDeadZone = 10;
    int32_t joystickSensitivity = 130;
    uint8_t itemHighlight = 1;
    uint8_t starField = 1;
    uint8_t spaceGas = 1;
    uint8_t itemMorph = 1;
    uint8_t newBallAtBat = 0;
    uint8_t ballsCollide = 0;
    uint8_t swapMouseButtons = 0;
    uint8_t autoSubmitStats = 0;
    // Spark effects and the effect particles of the play step are on (play state, not saved).
    int32_t sparkEffects = 1;
    uint8_t flyingParticles = 1;
    uint8_t partialPresent = 0;
    int32_t partialPresentRate = 10;
    uint8_t cacheSurface = 0;
    // Set by the game application's constructor, not by resetOptions.
    int32_t presentMode = 0;
    uint8_t outlineBallAndBat = 0;
    uint8_t soundStereo = 0;
    // Mixing rate: 0 8000, 1 11025, 2 16000, 3 22050, 4 32000, 5 44100 Hz.
    int32_t soundRateIndex = 3;
    uint8_t hintsOn = 1;
    // Not clamped; used modulo 8 (see languageChoice).
    int32_t languageIndex = 0;
    // Read by nothing; kept in "settings.dat".
    int32_t reservedSetting = 0;

    // ---- Carried play state ----
    // The six streak counters, in the order the package record carries them.
    uint16_t hitsSinceWall = 0;
    uint16_t hitsSinceBat = 0;
    uint16_t sameCodeStreak = 0;
    uint16_t lastBrickCode = 0;
    uint16_t pointItemStreak = 0;
    uint16_t powerItemStreak = 0;
    // PowerMeter values.
    uint8_t powerMeters[5] = {};
    // Levels of ZorpMode left (0 off).
    uint8_t ZorpMode = 0;
    // The result record of the attempt in play.
    LevelRecord liveLevelRecord = {};
    // Ammo of the three weapons, 0..100.
    uint8_t ammoPools[3] = {};

    // Level names of the current package in play order.
    DynArray<String> levelNames;
    // Names of the saved players.
    DynArray<String> playerNames;
    // Names of the added (loose) level packages.
    DynArray<String> packageNames;
    String currentPlayerName;
    PlayerProfile profile;

    GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
};

extern GameSession gameSession;

// Gives every field of the options block that has a reset value its default, zeroes the ammo
// pools and empties currentPlayerName.
void resetOptions();

// The language choice 0..7 of a languageIndex: the value modulo 8, never negative.
int languageChoice(int32_t languageIndex);
