// The score panel.
#include "game/hud/ScoreDisplay.h"

#include "frontend/state/GameSession.h"

ScoreDisplay* worldScore = nullptr;

ScoreDisplay::~ScoreDisplay() {
    if (worldScore == this)
        worldScore = nullptr;
}

int ScoreDisplay::addPoints(int points) {
    const int amount = points * gameSession.scoreMultiplier;
    levelScore += amount;
    totalScore += amount;
    return amount;
}

// Will draw the level number, the total score and the bricks left; until the HUD's fonts are
// laid out the panel draws nothing.
void ScoreDisplay::draw(int) {}
