// Set-up shared by the ball, bat and steering tests: a GameTestWorld with the play state reset
// (base speed 260, play started, nothing paused or ended, fixed random seed), a recording front
// end for the sounds, and helpers that put balls, bricks, items and the bat into the world with
// known sizes.
#pragma once

#include "GameTestWorld.h"

#include "framework/CrtRandom.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/hud/FlyingSaucer.h"
#include "game/play/GameMode.h"
#include "game/ball/NewBall.h"
#include "game/play/PlayStep.h"
#include "game/world/WorldList.h"
#include "graphics/MathTables.h"
#include "graphics/ParticleSystem.h"
#include "support/RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>

// The add helpers set sizes and positions by hand instead of taking them from images, so expected
// contacts can be worked out from the numbers. Each new object goes into the world list, and
// clearWorld deletes it there; tests must not delete the returned pointers or use them after that.
class PlayTestWorld : public ::testing::Test {
protected:
    static constexpr float BALL_SIZE = 10;
    static constexpr float BAT_WIDTH = 60;
    static constexpr float BAT_HEIGHT = 12;
    static constexpr float BAT_Y = 50;

    // The members are built before this body runs, so the world list is already empty and the
    // image folder current. The session is global and keeps what the previous test left, hence the
    // field-by-field reset.
    PlayTestWorld() {
        initMathTables();
        crtSrand(1);
        GameSession& s = gameSession;
        s.ballSpeed = 260;
        s.floorShieldOn = 0;
        s.autoBounce = 0;
        s.ballsCollide = 0;
        s.levelOverTimer = 0;
        s.gamePaused = 0;
        s.levelEndState = LEVEL_RUNNING;
        s.ballLost = 0;
        s.ZorpMode = 0;
        s.outlineBallAndBat = 0;
        // Leftover streaks would bring a bonus forward and change the scores a test expects.
        s.hitsSinceWall = s.hitsSinceBat = s.pointItemStreak = s.powerItemStreak = 0;
        s.liveLevelRecord.reset();
        playStarted = 1;
        gameMode = MODE_PLAY;
        currentFps = 60;
        actionTimer = 0;
        slowNextFrame = 0;
        effectParticles.particles.clear();
        worldBat = nullptr;
    }
    // Runs before the world member deletes the objects, so these globals do not outlive the bat
    // and saucer they point to.
    ~PlayTestWorld() override {
        worldBat = nullptr;
        worldSaucer = nullptr;
    }

    static Ball* addBall(float x, float y, float vx, float vy) {
        Ball* ball = new Ball();
        ball->width = ball->height = BALL_SIZE;
        // No sprites are loaded here, so the radius has to be set along with the size: 5 for a
        // ball 10 across.
        ball->radius = BALL_SIZE / 2;
        // Equal current and previous positions mean the ball starts without a path behind it; a
        // test that needs one sets prevX or prevY afterwards.
        ball->x = ball->prevX = x;
        ball->y = ball->prevY = y;
        ball->vx = vx;
        ball->vy = vy;
        insertObject(ball);
        return ball;
    }

    static Bat* addBat(float x) {
        Bat* bat = new Bat();
        bat->width = BAT_WIDTH;
        bat->height = BAT_HEIGHT;
        bat->x = bat->prevX = x;
        bat->y = bat->prevY = BAT_Y;
        bat->mascotTimer = 1e9f; // no walk-in unless a test asks for one
        insertObject(bat);
        worldBat = bat;
        return bat;
    }

    // The brick has one hit point and the given size whatever its type. Tests that need the values
    // belonging to a code use createBrick instead.
    static Brick* addBrick(float x, float y, float w, float h, int type) {
        Brick* brick = new Brick();
        brick->subtype = type;
        brick->hitPoints = 1;
        brick->width = w;
        brick->height = h;
        brick->x = brick->prevX = x;
        brick->y = brick->prevY = y;
        insertObject(brick);
        return brick;
    }

    static GameObject* addItem(float x, float y, int type) {
        GameObject* item = new GameObject();
        // A plain GameObject is not an item by itself, so kind, subtype and layer are all filled
        // in here.
        item->kind = OBJ_ITEM;
        item->subtype = type;
        item->layer = 190;
        item->width = item->height = 10;
        item->x = item->prevX = x;
        item->y = item->prevY = y;
        insertObject(item);
        return item;
    }

    // A flying saucer of 40 x 16 at (x, y), the level's saucer.
    static FlyingSaucer* addFlyingSaucer(float x, float y) {
        FlyingSaucer* saucer = new FlyingSaucer();
        saucer->width = 40;
        saucer->height = 16;
        saucer->x = saucer->prevX = x;
        saucer->y = saucer->prevY = y;
        saucer->flying = 1;
        insertObject(saucer);
        worldSaucer = saucer;
        return saucer;
    }

    // The length of the velocity, whatever its direction: (3, 4) gives 5.
    static float speedOf(const GameObject& o) { return std::sqrt(o.vx * o.vx + o.vy * o.vy); }

    GameTestWorld world;
    testsupport::RecordingFrontEnd frontEnd;
};
