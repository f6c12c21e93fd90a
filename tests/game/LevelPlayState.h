// The play state a whole-level test starts from: base speed 260, nothing paused, ended,
// loaded by the console or replayed, no star field, ZorpMode off, the first-play questions
// already answered, no keys bound, no load pending, play mode.
#pragma once

#include "frontend/state/GameSession.h"
#include "frontend/state/KeyBindings.h"
#include "game/play/GameMode.h"
#include "game/play/PlayStep.h"

inline void resetLevelPlayState() {
    GameSession& s = gameSession;
    s.ballSpeed = 260;
    s.gameSpeedPercent = 100;
    s.floorShieldOn = 0;
    s.autoBounce = 0;
    s.ballsCollide = 0;
    s.gamePaused = 0;
    s.levelOverTimer = 0;
    s.levelCleared = 0;
    s.levelEndState = LEVEL_RUNNING;
    s.ballLost = 0;
    s.ZorpMode = 0;
    s.consoleLevelLoaded = 0;
    s.replayLevelIndex = -1;
    s.starField = 0;
    s.hitsSinceWall = s.hitsSinceBat = s.sameCodeStreak = s.lastBrickCode = 0;
    s.profile.hintsSeen[8] = s.profile.hintsSeen[10] = 1;
    s.liveLevelRecord.reset();
    keyBindings.clearActions();
    levelLoadState = LOAD_IDLE;
    gameMode = MODE_PLAY;
}
