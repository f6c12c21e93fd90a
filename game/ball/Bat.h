// Bat: the player's paddle, a capsule (a rectangle with half-disc ends) moving along the
// bottom of the playfield. It bounces the balls it touches, catches falling power items, shows
// its weapon mounts, tractor beam and aim guide, and runs the mascot walk-ins.
#pragma once

#include "game/world/GameObject.h"
#include "game/world/ImageSprite.h"

#include <cstdint>

class Ball;

// One mascot walk-in side: the walker peeks in over inTime, stays stayTime and leaves over
// outTime seconds. The level start sets the three phase times.
struct MascotWalker {
    float time = 0;
    float inTime = 0;
    float stayTime = 0;
    float outTime = 0;
    int revealMode = 0; // 1: the image's right part shows (left side), 0: its left part
    uint8_t done = 1;
};

// 0 the left walker, 1 the right one.
extern MascotWalker mascotWalkers[2];
// 1 while no walk-in waits for its outcome.
extern uint8_t mascotResolved;

class Bat : public GameObject {
public:
    Bat();
    // Clears worldBat when it is this bat.
    ~Bat() override;

    void update(float dt) override;
    void draw(int alpha) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // Loads the pad image of padSize and the mount and tractor images; the bat takes the pad's
    // size.
    void loadSprites();

    // The bat-ball response: pushes a touching ball out and sends it off by where it touches.
    void bounceBall(Ball& ball, bool moveAlongBat, bool effects);
    // The ball's circle overlaps the capsule (strict comparisons).
    bool overlapsBall(const Ball& ball) const;
    // The push-out of bounceBall alone.
    void pushBallOut(Ball& ball, bool moveAlongBat);
    void clearWeapon(bool resetActionTimer);
    // Fires the active weapon; false when nothing was fired (game/Weapons.cpp).
    bool fireWeapon();
    // A new shot of the weapon type at the bat's top, x offset from its centre, flying up at
    // the design speed (game/Weapons.cpp).
    void spawnShot(const char* image, float speed, float xOffset, int weaponType, int frames, float fps);
    // A weapon item caught: the cannon is equipped for 100 s; the pool weapons are equipped
    // for 60 s when their pool holds a shot and a ball is in play, else the pool is refilled.
    void equipWeapon(int type);
    // A gem of the pool caught: the streak, the hint, the pixels flying into the pool's bar
    // and 5 more ammunition.
    void collectAmmo(int pool, GameObject& item);
    void startFloorShield();
    // Reloads the pad image of padSize, tinted red when faster than normal, blue when slower.
    void resize();
    // The translucent band showing where a falling ball will leave the bat.
    void drawAimGuide(const Ball& ball);
    // A falling item touched the bat: it is marked dead, counted (types 1..25) and applied.
    void catchItem(GameObject& item);

    float mascotTimer = 0;
    float normalSpeed = 400;
    float speed = 400;
    float floorShieldTimer = 0;
    float weaponTimer = 0;
    float sizeTimer = 0;
    float zorpMultiballTimer = 10;
    float tractorTimer = 0;
    float aimGuideTimer = 0;
    int mascotSide = 0;
    int weapon = 0;
    int shownPadSize = 2;
    int padSize = 2;
    ImageSprite padSprite;
    ImageSprite zapperMount;
    ImageSprite gluonMount;
    ImageSprite laserMount;
    ImageSprite cannonMount;
    ImageSprite tractorLeft;
    ImageSprite tractorRight;

private:
    void pushOut(Ball& ball, float dx, float dy);
    // Steps 4 to 6 of the bounce: the new direction by where the ball touches, the wall rule
    // and the velocity at the ball's own speed.
    void sendBallOff(Ball& ball);
    void clampToField();
    void touchObjects();
    void runTractorBeam(float dt);
    void runMascot(float dt);
    void drawMascots();
    void drawSpriteAt(ImageSprite& sprite, float atX);
};

// The level's bat, null when there is none.
extern Bat* worldBat;
