// Ball: the world object the player keeps in play. Each frame it moves, sweeps its path in
// passes against the other balls, the bat, the bricks and the saucer, keeps inside the walls,
// is lost at the bottom edge, keeps its speed near the level's base speed, is pushed by
// magnet bricks and trails sparks after a wall bounce.
#pragma once

#include "game/world/AnimatedSprite.h"
#include "game/world/GameObject.h"
#include "game/world/ImageSprite.h"

#include <cstdint>

enum BallMode : int {
    BALL_NORMAL = 0,
    BALL_MAD = 1,
    BALL_ELECTRIC = 2,
};

class Brick;
class FlyingSaucer;

// The playfield walls in design units (x from the left, y up from the bottom): the side walls
// at these columns, the top wall 82 and the bottom edge 448 rows below the top of the screen.
inline constexpr float WALL_LEFT = 63.0f;
inline constexpr float WALL_RIGHT = 577.0f;
inline constexpr float WALL_TOP_MARGIN = 82.0f;
inline constexpr float WALL_BOTTOM_MARGIN = 448.0f;
// Sweep passes per ball and frame, the first included.
inline constexpr int MAX_SWEEP_PASSES = 50;
// The spark system holds at most this many particles; owed sparks are capped alike.
inline constexpr int MAX_BALL_SPARKS = 500;

class Ball : public GameObject {
public:
    Ball();
    // Leaves ballCount and the ball draw queue.
    ~Ball() override;

    void update(float dt) override;
    void draw(int alpha) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // The creators' set-up: loads the five sprites, takes the animation frame's size and sets
    // the radius to half the width.
    void loadSprites();

    float speed() const;
    // Scales the velocity to ballSpeed x factor and runs the factor for the given seconds
    // (factor 1.0: no timer); nothing at a speed of 0.00001 or less.
    void setSpeedFactor(float factor, float seconds);
    // Adds the vector and keeps the former speed (a push turns the ball).
    void addVelocity(float dvx, float dvy);
    // The velocity becomes the unit vector of (dx, dy) times the current speed; (0, 0) counts
    // as (0, 1).
    void setDirection(float dx, float dy);
    // Mirrors the direction about the diagonal of its quadrant and turns it by up to 22.5
    // degrees either way, keeping the speed (one draw of crtRand).
    void randomDeflect();
    // Sparks, sound, the mad deflection and the wall counters of a wall bounce.
    void onWallBounce();
    // Emits the owed sparks from random opaque pixels of the current frame.
    void emitSparks();
    // Bursts the current frame's pixels into debris where the ball stands (a level's end).
    void shatterBall();

    // True when the segments (ex0, ey0)-(ex1, ey1) and (px0, py0)-(px1, py1) meet (ends
    // included); the crossing point goes to outX, outY. Parallel segments never meet.
    static bool segmentIntersect(float ex0, float ey0, float ex1, float ey1, float px0, float py0, float px1,
                                 float py1, float& outX, float& outY);

    // The hit responses of a sweep pass (game/BallHitResponses.cpp), each with dt, the distance from
    // the previous position to the crossing point, the edge (0 bottom, 1 right, 2 top, 3 left
    // of the object's box grown by the radius) and the crossing point.
    void respondToBall(Ball& other, float dt, float nearest, int edge, float crossX, float crossY);
    void respondToBrick(Brick& brick, float dt, float nearest, int edge, float crossX, float crossY);
    void respondToSaucer(FlyingSaucer& saucer, float dt, float nearest, int edge, float crossX, float crossY);
    // The parts of the responses (game/BallHitResponses.cpp): the ball-ball exchange of normal
    // velocities, the bounce off the saucer (an electric ball passes) and the points of a
    // brick that pays pointsDestroyed when its hit points are gone, else pointsKept.
    void collideBall(float dt, float nearest, Ball& other);
    void bounceOffSaucer(float saucerX, float saucerY, float saucerWidth, float saucerHeight, float dt,
                         float nearest, int edge, float crossX, int steer, float steerWidth);
    void scoreSpecialBrick(Brick& brick, int pointsDestroyed, int pointsKept);

    float sparkTimer = 100;
    float radius = 1;
    float speedFactorTimer = 0;
    float modeTimer = 0;
    float speedFactor = 1.0f;
    float sparkRate = 0;
    float sparksOwed = 0;
    float renormTimer = 0;
    int mode = BALL_NORMAL;
    ImageSprite madSprite;
    ImageSprite slowSprite;
    ImageSprite fastSprite;
    AnimatedSprite ballAnim;
    AnimatedSprite electricAnim;
    // The object the previous sweep pass responded to; null after a pass without a hit.
    GameObject* lastHit = nullptr;
    // 1 for a bought ball, 0 for multiball copies.
    uint8_t paid = 0;

private:
    // One sweep pass; true when the passes go on.
    bool sweepPass(float dt);
    void keepInsideWalls();
    void loseBall();
    void applyMagnets(float dt);
    void scaleSpeedTo(float s);
};

// Balls in the world.
extern int ballCount;
// Multiball makes no copies beyond this many balls.
inline constexpr int MAX_BALLS = 32;
