// ScoreDisplay: the score panel at the top of the play screen, a world object showing the
// level number, the score and the bricks left.
#pragma once

#include "game/world/GameObject.h"

class ScoreDisplay : public GameObject {
public:
    ScoreDisplay() = default;
    // Clears worldScore when it is this panel.
    ~ScoreDisplay() override;

    void draw(int alpha) override;

    // Adds points x the score multiplier to the level and the total score; the amount added.
    int addPoints(int points);

    int levelScore = 0;
    int totalScore = 0;
    // 0-based level shown and the required bricks standing; set every frame by the play step.
    int levelIndex = 0;
    int bricksLeft = 0;
};

// The level's score panel, null when there is none.
extern ScoreDisplay* worldScore;
