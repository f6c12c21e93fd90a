// Shot: a weapon's shot flying straight up from the bat; it hits the saucer and the bricks in
// its way and scores them.
#pragma once

#include "game/world/AnimatedSprite.h"
#include "game/world/GameObject.h"

class Brick;

class Shot : public GameObject {
public:
    Shot();

    void update(float dt) override;
    // The animation at the shot, drawn additively.
    void draw(int alpha) override;

    // The box of (x, y, width, height), truncated like the shot's, overlaps the shot's box
    // and holds the shot's top.
    bool hitsBox(float boxX, float boxY, float boxWidth, float boxHeight) const;
    // The points (times the score multiplier) and sound of a brick this shot hit; a destroyed
    // brick counts as a shot hit. True when the brick survived.
    bool scoreBrick(Brick& brick, int pointsDestroyed, int pointsKept, const char* sound);

    int boxLeft = 0;
    int boxBottom = 0;
    int boxRight = 0;
    int boxTop = 0;
    AnimatedSprite anim;

private:
    void hitBrick(Brick& brick);
    void scoreHit(Brick& brick);
};
