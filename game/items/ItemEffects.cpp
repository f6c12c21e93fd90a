// Power item effects.
#include "game/items/ItemEffects.h"

#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/Sparks.h"
#include "game/world/SpriteExplosion.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "graphics/RandRange.h"
#include "sound/GameSound.h"

#include <cstdio>
#include <new>

namespace {

// Takes over just the ball's place and its velocity, turned round, so the two fly apart; the mode
// and its timer are not passed on. When memory runs out the ball simply stays single.
void copyBallReversed(const Ball& ball) {
    Ball* copy = new (std::nothrow) Ball();
    if (copy == nullptr)
        return;
    copy->loadSprites();
    // The previous position is set along with the current one, so the copy has no movement behind
    // it from wherever a new Ball starts.
    copy->x = copy->prevX = ball.x;
    copy->y = copy->prevY = ball.y;
    copy->vx = -ball.vx;
    copy->vy = -ball.vy;
    // A ball at rest has no direction to reverse, and its copy would rest on the same spot. It
    // gets a random velocity instead, with neither part negative. A negated zero still compares
    // equal to 0.0f, so the test holds.
    if (copy->vx == 0.0f && copy->vy == 0.0f) {
        copy->vx = static_cast<float>(crtRand()) / 32767.0f;
        copy->vy = static_cast<float>(crtRand()) / 32767.0f;
    }
    copy->setSpeedFactor(1.0f, 0.0f);
    // Balls share one layer and the newest goes first, so the walk never reaches the copy.
    insertObject(copy);
}

// The energy item of one tank: the liquid sound or the full-tank bonus, the refill, the
// streak and the item's pixels flying into the tank.
void catchEnergy(GameObject& item, bool red) {
    EnergyTank* tank = red ? redTank : blueTank;
    GameSession& s = gameSession;
    if (tank != nullptr) {
        // The level is tested before the refill: a tank at 98 gets the liquid sound, and the bonus
        // is paid only when the tank was already full at the catch.
        if (tank->level < 100) {
            playSoundAt("liquidflow.wav", red ? 63.0f : 577.0f, false);
        } else {
            awardPoints(languageTable.text(359).cStr(), 200, 0.7f, "SquarePickup8.wav", 1, 1);
            if (red)
                ++s.liveLevelRecord.redTankItems;
            else
                ++s.liveLevelRecord.blueTankItems;
        }
        // A refill past 100 is refused, so a nearly full tank keeps its level.
        tank->setLevel(tank->level + static_cast<float>(s.tankRefill));
    }
    // Stands outside the tank test, so the streak counts even when there is no tank.
    onPowerItemStreak(true);
    if (const auto* sprite = dynamic_cast<const AnimatedSprite*>(&item)) {
        // The pixels aim at a strip 15 units wide, from 9 to 24 for the red tank and from 614 to
        // 629 for the blue one.
        const int left = red ? 9 : 614;
        explodeSpriteToTargets(debrisParticles, *sprite, scaleX(left), scaleY(70), scaleX(left + 15),
                               scaleY(250), 1000.0f, 2000.0f, 0.0f);
    }
}

void changePadSize(Bat& bat, int size) {
    bat.padSize = size;
    spawnSparks(50, static_cast<int>(bat.x), static_cast<int>(bat.y), static_cast<int>(bat.width * 0.5f),
                static_cast<int>(bat.height * 0.5f), 0, 0.0f, 0.0f, 25.0f);
    bat.sizeTimer = 15;
}

void changeBatSpeed(Bat& bat, float factor) {
    // The factor applies to the normal speed, not the current one, so catches do not pile up: a
    // faster item followed by a slower one gives 0.7 of normal, not 1.4 x 0.7 = 0.98.
    bat.speed = bat.normalSpeed * factor;
    // Pad size and bat speed share this timer, so catching an item of either sort restarts the
    // time of both.
    bat.sizeTimer = 15;
    bat.resize();
}

void catchPoints(int points, const char* sound) {
    addScore(points);
    onPointsItemStreak(true);
    playSoundAt(sound, -1.0f, false);
}

void catchRandomPoints() {
    // The roll is scaled to a multiple of 50, so a 3 pays 150 points. The message is told the same
    // number before the score multiplier is applied.
    const int points = 50 * randRange(1, 7);
    addScore(points);
    char text[64];
    std::snprintf(text, sizeof text, languageTable.text(360).cStr(), points);
    setStatusMessage(text, 10.0f);
    playSoundAt("powerup1.wav", -1.0f, false);
    onPointsItemStreak(true);
}

} // namespace

// A case that ends in break goes on to the shared onPowerItemStreak call at the end; one that ends
// in return skips it. The energy and points cases return because their helpers count the streak
// themselves, and a second call would count the item twice or break the points streak just raised.
void applyItemEffect(Bat& bat, GameObject& item) {
    const int type = item.subtype;
    switch (type) {
    case ITEM_BAT_FASTER:
    case ITEM_BAT_SLOWER:
        changeBatSpeed(bat, type == ITEM_BAT_FASTER ? 1.4f : 0.7f);
        break;
    case ITEM_BALL_FASTER:
    case ITEM_BALL_SLOWER:
    case ITEM_MULTIBALL:
    case ITEM_MAD_BALL:
    case ITEM_ELECTRIC_BALL:
        applyBallItem(type);
        break;
    case ITEM_RED_ENERGY:
    case ITEM_BLUE_ENERGY:
        catchEnergy(item, type == ITEM_RED_ENERGY);
        return; // the streak comes before the pixels fly
    case ITEM_PAD_LARGE:
    case ITEM_PAD_SMALL:
        changePadSize(bat, type == ITEM_PAD_LARGE ? 3 : 1);
        break;
    case ITEM_FLOOR_SHIELD:
        bat.startFloorShield();
        break;
    case ITEM_POINTS_100:
        catchPoints(100, "powerup1.wav");
        return;
    case ITEM_POINTS_200:
        catchPoints(200, "powerup2.wav");
        return;
    case ITEM_POINTS_500:
        catchPoints(500, "powerup3.wav");
        return;
    case ITEM_ZAPPER:
    case ITEM_GLUON:
    case ITEM_LASER:
    case ITEM_CANNON:
        bat.equipWeapon(type);
        break;
    case ITEM_ZAPPER_GEM:
    case ITEM_GLUON_GEM:
    case ITEM_LASER_GEM:
        // The subtraction turns the gem types 18, 19 and 20 into the indices 0, 1 and 2, which
        // works as long as the three stay consecutive in PowerItemType.
        bat.collectAmmo(type - ITEM_ZAPPER_GEM, item);
        playSoundAt("BellPickup3.wav", bat.x, false);
        return;
    case ITEM_TNT:
        setBrickFuses(0.0f, 1.0f);
        break;
    case ITEM_PREDICTION:
        // The timer is set, not added to: a second item caught with 10 left gives 30, not 40. The
        // tractor timer below works the same way.
        bat.aimGuideTimer = 30;
        break;
    case ITEM_RANDOM_POINTS:
        catchRandomPoints();
        return;
    case ITEM_TRACTOR:
        bat.tractorTimer = 30;
        break;
    default:
        return;
    }
    onPowerItemStreak(true);
}

void applyBallItem(int type) {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BALL)
            continue;
        Ball& ball = static_cast<Ball&>(*o);
        switch (type) {
        case ITEM_BALL_FASTER:
            ball.setSpeedFactor(1.4f, 10.0f);
            break;
        case ITEM_BALL_SLOWER:
            ball.setSpeedFactor(0.6f, 10.0f);
            break;
        case ITEM_MAD_BALL:
            // A ball has one mode and one timer, so an electric item caught during the mad time
            // replaces it and its 15 with 5, and the other way round.
            ball.mode = BALL_MAD;
            ball.modeTimer = 15;
            break;
        case ITEM_ELECTRIC_BALL:
            ball.mode = BALL_ELECTRIC;
            ball.modeTimer = 5;
            break;
        case ITEM_MULTIBALL:
            // The limit is tested before each copy, so with several balls in play the walk can end
            // halfway and leave the balls further down the list without a copy.
            if (ballCount >= MAX_BALLS)
                return;
            copyBallReversed(ball);
            break;
        default:
            return;
        }
    }
}
