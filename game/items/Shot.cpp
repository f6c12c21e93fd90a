// Shot: a weapon's shot and what it hits.
#include "game/items/Shot.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/ball/BallHitResponses.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/FlyingSaucer.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "sound/GameSound.h"

namespace {

// The top of the playfield, in design units from the bottom.
constexpr float FIELD_TOP = 398.0f;

// The hits a shot of the weapon gives the brick.
int hitsFor(int weapon, const Brick& brick) {
    switch (weapon) {
    case ITEM_LASER:
        // The bricks a level need not clear (metal and the like) take a single hit; the
        // rest are destroyed outright.
        return mustBeDestroyed(brick.subtype) ? brick.hitPoints : 1;
    case ITEM_GLUON:
        return 2;
    default:
        return 1;
    }
}

} // namespace

Shot::Shot() {
    kind = OBJ_SHOT;
    layer = 200;
}

bool Shot::hitsBox(float boxX, float boxY, float boxWidth, float boxHeight) const {
    const int left = static_cast<int>(boxX - boxWidth / 2);
    const int right = static_cast<int>(boxX + boxWidth / 2);
    const int bottom = static_cast<int>(boxY - boxHeight / 2);
    const int top = static_cast<int>(boxY + boxHeight / 2);
    return boxRight >= left && right >= boxLeft && boxTop >= bottom && top >= boxTop;
}

void Shot::update(float dt) {
    GameObject::update(dt);
    anim.update(dt);
    // The box is rebuilt after the base update and before the walk, because hitsBox compares
    // against these fields; otherwise it would test the place of the frame before.
    boxLeft = static_cast<int>(x - width / 2);
    boxBottom = static_cast<int>(y - height / 2);
    boxRight = static_cast<int>(x + width / 2);
    boxTop = static_cast<int>(y + height / 2);

    // The walk ends as soon as the shot is dead, so a shot that stops at its first brick hits no
    // second one in the same frame. A laser shot stays alive in hitBrick and can hit several.
    for (GameObject* o = worldHead; o != nullptr && dead != 1; o = o->next) {
        if (o == this || o->dead == 1)
            continue;
        if (o->kind == OBJ_SAUCER) {
            auto* saucer = static_cast<FlyingSaucer*>(o);
            if (saucer->flying && hitsBox(saucer->x, saucer->y, saucer->width, saucer->height)) {
                destroySaucer(saucer, false, 0.0f, 0.0f);
                dead = 1;
            }
        } else if (o->kind == OBJ_BRICK) {
            auto& brick = static_cast<Brick&>(*o);
            if (brick.dead == 0 && brick.canTakeHit() && hitsBox(brick.x, brick.y, brick.width, brick.height))
                hitBrick(brick);
        }
    }

    // The limit is for the shot's centre: a shot 20 high stops at 398 - 10 = 388, its upper edge
    // on the field's top. This also ends a laser shot that met no saucer.
    const float top = FIELD_TOP - height / 2;
    if (y > top) {
        y = prevY = top;
        dead = 1;
        vy = 0;
    }
}

// The order matters: the direct hits and the cannon's blasts come first, since scoreHit judges by
// the hit points left whether the brick was destroyed.
void Shot::hitBrick(Brick& brick) {
    // A laser shot flies on through the bricks behind.
    if (subtype != ITEM_LASER)
        dead = 1;
    // The number of hits is fixed before the first one, so the falling hit points do not shorten a
    // laser's count; the second condition stops a gluon's two hits on a brick that had one point
    // left.
    for (int hits = hitsFor(subtype, brick); hits > 0 && brick.hitPoints >= 1; --hits)
        damageBrick(&brick, true, 0.1f * vx, 0.1f * vy);
    if (subtype == ITEM_CANNON) {
        // Three blasts share one centre, so their circles overlap: 70 units away lies in the first
        // alone, 40 in two, 20 in all three.
        for (float radius : {100.0f, 50.0f, 30.0f})
            blastBricks(x, y, scaleLength(radius), 0.0f);
    }
    scoreHit(brick);
}

void Shot::scoreHit(Brick& brick) {
    switch (brick.subtype) {
    case BRICK_METAL:
        showBrickShine(brick, x, y);
        scoreBrick(brick, 150, 0, "ball_block.wav");
        break;
    case BRICK_DIRT:
        scoreBrick(brick, 10, 5, "ball_crack.wav");
        break;
    case BRICK_GLASS:
        // The shards fly on any hit, whether the glass breaks or holds.
        spawnGlassShards(brick);
        scoreBrick(brick, 10, 5, "ball_glass.wav");
        break;
    case BRICK_LIQUID_RED:
    case BRICK_LIQUID_BLUE:
        scoreBrick(brick, 50, 5, "ball_liquid.wav");
        break;
    case BRICK_GLOW:
        scoreBrick(brick, 50, 5, "ball_block.wav");
        break;
    case BRICK_LIGHT:
        scoreBrick(brick, 50, 5, "ball_light.wav");
        break;
    default:
        scoreBrick(brick, 5, 5, "ball_block.wav");
        break;
    }
}

// Pays for the state after the hit. The sound belongs to a brick that holds; a destroyed one gets
// its points without it and raises shotHits, which therefore counts destroyed bricks, not hits.
bool Shot::scoreBrick(Brick& brick, int pointsDestroyed, int pointsKept, const char* sound) {
    const bool kept = brick.hitPoints > 0;
    if (kept) {
        addScore(pointsKept);
        if (sound != nullptr)
            playSoundAt(sound, x, false);
    } else {
        addScore(pointsDestroyed);
        ++gameSession.liveLevelRecord.shotHits;
    }
    return kept;
}

void Shot::draw(int) {
    // The sprite keeps a position of its own, which follows the shot only here. Its old place must
    // be saved before x and y are overwritten, or the previous and current positions would be the
    // same.
    anim.prevX = anim.x;
    anim.prevY = anim.y;
    anim.x = x;
    anim.y = y;
    anim.drawAdditive(BLEND_ADD);
}
