// The global game session and the defaults of its options block.
#include "frontend/state/GameSession.h"

// Holds the single global session and its default values. The constructor only prepares the name
// lists and the live level record, because the plain fields already start from the initialisers in
// the class. resetOptions assigns those same defaults again to the existing object, so a default
// changed in one place has to be changed in the other as well. languageChoice turns the unclamped
// language setting into an index that fits the table of eight names.
GameSession gameSession;

GameSession::GameSession() {
    levelNames.growBy = 1;
    playerNames.growBy = 1;
    packageNames.growBy = 1;
    liveLevelRecord.reset();
}

void resetOptions() {
    GameSession& s = gameSession;
    s.floorShieldOn = 0;
    s.autoBounce = 0;
    s.consoleOpen = 0;
    s.debugStatsShown = 0;
    s.levelCleared = 0;
    s.joystickCaptured = 0;
    s.gameSpeedPercent = 100;
    s.backgroundMode = 0;
    s.scoreMultiplier = 1;
    s.consoleLevelLoaded = 0;
    s.gamePaused = 0;
    s.showBallPath = 0;
    s.replayLevelIndex = -1;
    s.levelEndState = LEVEL_RUNNING;
    s.resumeCountdown = 0.0f;
    s.newBallCost = 20;
    s.ballSpeed = 260.0f;
    s.tankRefill = 5;
    s.itemFallSpeed = -110;
    s.saucerSpeed = -100;
    s.sparkEffects = 1;

    s.fullScreen = 1;
    s.backgroundDrifters = 1;
    s.showBonusMessages = 1;
    s.maxFps = 0.0f;
    s.brickSounds = 1;
    s.musicInfoAlways = 0;
    s.effectsVolume = 100;
    s.musicVolume = 70;
    s.autoPause = 1;
    s.debugOverlay = 0;
    s.keyboardBatSpeed = 1.0f;
    s.keyboardRampTime = 0.15f;
    s.joystickOn = 1;
    s.joystickDeadZone = 10;
    s.joystickSensitivity = 130;
    s.itemHighlight = 1;
    s.starField = 1;
    s.spaceGas = 1;
    s.itemMorph = 1;
    s.newBallAtBat = 0;
    s.ballsCollide = 0;
    s.swapMouseButtons = 0;
    s.autoSubmitStats = 0;
    s.flyingParticles = 1;
    s.partialPresent = 0;
    s.partialPresentRate = 10;
    s.cacheSurface = 0;
    s.outlineBallAndBat = 0;
    s.soundStereo = 0;
    s.soundRateIndex = 3;
    s.hintsOn = 1;
    s.languageIndex = 0;
    s.reservedSetting = 0;

    // Taken by reference, so the zero reaches the session's array and not a loop copy.
    for (uint8_t& pool : s.ammoPools) {
        pool = 0;
    }
    s.currentPlayerName.clear();
}

int languageChoice(int32_t languageIndex) {
    // In C++ the remainder of a negative number is negative, so 8 is added before the second
    // modulo: -1 gives -1, then 7, then 7, while 10 gives 2, then 10, then 2.
    return ((languageIndex % 8) + 8) % 8;
}
