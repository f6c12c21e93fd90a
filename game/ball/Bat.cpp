// The bat's movement, timers, ball bounces, item catching, tractor beam, aim guide, mascot
// walk-ins and drawing.
#include "game/ball/Bat.h"
#include "frontend/state/LevelPackages.h"

#include "framework/CrtRandom.h"
#include "framework/Rect.h"
#include "framework/Vec2.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/PlayerProfile.h"
#include "game/ball/Ball.h"
#include "game/bricks/Brick.h"
#include "game/hud/EnergyTank.h"
#include "game/hud/FlyingSaucer.h"
#include "game/items/ItemEffects.h"
#include "game/ball/LightningArcs.h"
#include "game/ball/NewBall.h"
#include "game/play/PlayStep.h"
#include "game/items/PowerItemType.h"
#include "game/hud/Scoring.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/ColourConversion.h"
#include "graphics/ImageLoader.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"
#include "sound/GameSound.h"

#include <cmath>
#include <cstdlib>
#include <utility>

// The walk-in state is shared by two passes: runMascot starts a walk and advances the times during
// play steps, while drawMascots ends it, by time or by a catch, when the frame is drawn.
MascotWalker mascotWalkers[2];
uint8_t mascotResolved = 1;
Bat* worldBat = nullptr;

namespace {

// Indexed by pad size less one. resize also walks the whole table to unload each size, so an image
// added here is dropped from the cache with the rest.
const char* const PAD_IMAGES[3] = {"gui\\pad1.bmp", "gui\\pad2.bmp", "gui\\pad3.bmp"};
const char* const MASCOT_IMAGES[2] = {"gui\\quibbo left.bmp", "gui\\quibbo right.bmp"};
// Distance in pixels between the screen's side edge and the mascot image, the same on both sides.
// MASCOT_ROW is the screen row of the image's top.
constexpr float MASCOT_MARGIN = 61.0f;
constexpr int MASCOT_ROW = 405;
// First step length of pushOut. Its first step limit divides by the same 0.02 as a literal, so the
// two must change together.
constexpr float PUSH_STEP = 0.02f;

// Sizes other than 1 and 3 fall back to the middle pad.
const char* padImageName(int padSize) {
    return padSize == 1 ? PAD_IMAGES[0] : padSize == 3 ? PAD_IMAGES[2] : PAD_IMAGES[1];
}

// The mascot walks in only with a ball in play, no saucer flying, and from level index 5 of the
// built-in packages on (any level of the others).
bool mascotMayCome() {
    if (ballCount <= 0 || (worldSaucer != nullptr && worldSaucer->flying))
        return false;
    const PackageRecord* record = currentPackageRecord();
    return record != nullptr && (record->nextLevel >= 5 || !isBuiltInPackage(record->name));
}

} // namespace

Bat::Bat() {
    kind = OBJ_BAT;
    layer = 50;
}

Bat::~Bat() {
    // A bat destroyed after another one has taken its place must leave the newer pointer alone.
    if (worldBat == this)
        worldBat = nullptr;
}

void Bat::loadSprites() {
    resize();
    zapperMount.loadImage("gui\\blasterZapper.bmp", true);
    gluonMount.loadImage("gui\\blasterGluon.bmp", true);
    laserMount.loadImage("gui\\blasterLaser.bmp", true);
    cannonMount.loadImage("gui\\blasterCannon.bmp", true);
    tractorLeft.loadImage("gui\\tractor left.bmp", true);
    tractorRight.loadImage("gui\\tractor right.bmp", true);
}

void Bat::resize() {
    // The sprite lets go of its picture before the cache unloads it. Unloading first would leave
    // the sprite pointing at a freed bitmap.
    padSprite.releaseGraphics();
    for (const char* name : PAD_IMAGES)
        unloadImage(name);
    padSprite.loadImage(padImageName(padSize), true);
    Bitmap* pad = padSprite.bitmap;
    if (pad != nullptr && pad->pixels != nullptr && speed != normalSpeed) {
        // The image is the cache's own: it is reloaded untinted whenever the speed returns.
        const float hue = speed > normalSpeed ? 0.0f : 200.0f;
        const int n = pad->width * pad->height;
        // Pixels of value 0 are left as they are, so the background around the pad takes no tint.
        for (int i = 0; i < n; ++i) {
            if (pad->pixels[i] != 0)
                pad->pixels[i] = withHueSaturation(pad->pixels[i], hue, 0.25f);
        }
    }
    // The collision capsule is built from width and height, so a new pad size changes the bounces
    // at once, not just the picture.
    width = padSprite.width;
    height = padSprite.height;
}

// A second call restarts the 20 seconds instead of adding to them. The session flag stays up until
// update finds the timer used up.
void Bat::startFloorShield() {
    floorShieldTimer = 20;
    gameSession.floorShieldOn = 1;
}

void Bat::clearWeapon(bool resetActionTimer) {
    weapon = 0;
    weaponTimer = 0;
    if (resetActionTimer)
        actionTimer = 0;
}

// The capsule is a flat middle with half discs of radius hh centred hh inside each end. For a 100
// by 20 bat and a ball 16 wide, the disc centres lie 40 from the middle and reach is 18 squared,
// 324. A ball 50 to the right and 14 up gives 100 + 196 = 296 and touches; at 15 up it gives 325
// and does not.
bool Bat::overlapsBall(const Ball& ball) const {
    const float hh = height * 0.5f;
    const float r = ball.width * 0.5f;
    const float leftCentre = x - width * 0.5f + hh;
    const float rightCentre = x + width * 0.5f - hh;
    const float reach = (hh + r) * (hh + r);
    if (ball.x < leftCentre)
        return (ball.x - leftCentre) * (ball.x - leftCentre) + (ball.y - y) * (ball.y - y) < reach;
    if (ball.x > rightCentre)
        return (ball.x - rightCentre) * (ball.x - rightCentre) + (ball.y - y) * (ball.y - y) < reach;
    return std::fabs(ball.y - y) < hh + r;
}

// Moves the ball against (dx, dy) in small steps until it leaves the capsule, so it ends close to
// the surface and sendBallOff can read the contact point from its position. A zero direction is
// refused, as it has no length to scale and would not move the ball.
void Bat::pushOut(Ball& ball, float dx, float dy) {
    Vec2 d(dx, dy);
    if (d.x == 0.0f && d.y == 0.0f)
        return;
    d.setLength(PUSH_STEP);
    // Longer steps after 50 and 100 steps, each phase bounded by the bat's width (the bound in
    // double precision, so that a width of 0.5 allows exactly 25 steps).
    double limit = static_cast<double>(width) / 0.02;
    // The count runs on through the phases and is not reset. For a bat 100 wide the limits are
    // 5000, then 2000, then 1000, so the ball moves at most 50 x 0.02 + 50 x 0.05 + 900 x 0.1 =
    // 93.5.
    int steps = 0;
    while (overlapsBall(ball) && static_cast<double>(steps) < limit) {
        ball.setPosition(ball.x - d.x, ball.y - d.y);
        ++steps;
        if (steps == 50) {
            d.setLength(0.05f);
            limit = static_cast<double>(width) / 0.05;
        } else if (steps == 100) {
            d.setLength(0.1f);
            limit = static_cast<double>(width) / 0.1;
        }
    }
}

// Chooses the direction to back out of. A ball hit by a moving bat is shoved ahead of the bat;
// otherwise it goes back along its own path.
void Bat::pushBallOut(Ball& ball, bool moveAlongBat) {
    if (moveAlongBat) {
        float dx = prevX - x;
        float dy = prevY - y;
        // The bat can have a speed and yet not have moved, when clampToField put it back at the
        // wall. The ball then leaves towards its nearer side and slightly upwards: left of the
        // centre, (1, -0.1) is subtracted, which moves it left and up.
        if (dx == 0.0f && dy == 0.0f) {
            dx = ball.x < x ? 1.0f : -1.0f;
            dy = -0.1f;
        }
        pushOut(ball, dx, dy);
    } else {
        pushOut(ball, ball.vx, ball.vy);
    }
}

// Expects the ball already pushed out, since the direction depends on where its centre lies over
// the bat. Only the direction is chosen here; the ball's speed is kept by the scaling at the end.
void Bat::sendBallOff(Ball& ball) {
    const float hh = height * 0.5f;
    const float hw = width * 0.5f;
    const float r = ball.width * 0.5f;
    const float leftCentre = x - hw + hh;
    const float rightCentre = x + hw - hh;
    float dx;
    float dy;
    // A ball below the bat's centre line counts as missed: it is turned sideways and keeps its
    // vertical movement.
    if (ball.y < y) {
        dx = -ball.vx;
        dy = ball.vy;
    } else if (ball.x < leftCentre) {
        // Over the half disc, s grows from 0 at the disc's centre to 1 at the farthest touching
        // point, turning the direction from 45 degrees up to level. At s = 0.5 it is (-1.206,
        // 0.706), about 30 degrees above level.
        const float s = (leftCentre - ball.x) / (hh + r);
        dx = -1.412f + (-1.0f + 1.412f) * s;
        dy = 1.412f + (0.0f - 1.412f) * s;
    } else if (ball.x > rightCentre) {
        const float s = (ball.x - rightCentre) / (hh + r);
        dx = 1.412f + (1.0f - 1.412f) * s;
        dy = 1.412f + (0.0f - 1.412f) * s;
    } else {
        // A bat without its picture has no width: send the ball straight up.
        dx = hw > 0.0f ? (ball.x - x) / hw : 0.0f;
        dy = 1.0f;
    }
    float px = ball.x;
    float py = ball.y;
    // A bat pressed against a wall sends a ball on its outer end up beside the wall.
    if (x <= WALL_LEFT + hw && ball.x <= x - hw + 1.1f * r) {
        // The ball is placed touching the wall and one unit above the bat, because there is no
        // room for it between the two. Equal dx and dy make it rise at 45 degrees, even when it
        // was below the centre line.
        px = WALL_LEFT + r;
        py = y + hh + r + 1.0f;
        dy = std::fabs(dx);
    } else if (x >= WALL_RIGHT - hw && ball.x >= x + hw - 1.1f * r) {
        px = WALL_RIGHT - r;
        py = y + hh + r + 1.0f;
        dy = std::fabs(dx);
    }
    // The previous position moves along with the current one, so the push-out and the placing by
    // the wall do not count as movement of the ball.
    ball.x = ball.prevX = px;
    ball.y = ball.prevY = py;
    // Reached, for example, by a ball falling straight down beside the wall and below the centre
    // line: dx is 0 and the wall rule copies that into dy. Without an upward direction the scaling
    // would have nothing to work on.
    if (dx == 0.0f && dy == 0.0f)
        dy = 1.0f;
    Vec2 d(dx, dy);
    d.setLength(ball.speed());
    ball.vx = d.x;
    ball.vy = d.y;
}

void Bat::bounceBall(Ball& ball, bool moveAlongBat, bool effects) {
    if (!overlapsBall(ball))
        return;
    // The push comes first because sendBallOff takes its angle from the ball's place outside the
    // bat.
    pushBallOut(ball, moveAlongBat);
    sendBallOff(ball);
    if (!effects)
        return;
    // The random turn must follow sendBallOff, which would otherwise overwrite it.
    if (ball.mode == BALL_MAD)
        ball.randomDeflect();
    ++gameSession.liveLevelRecord.batBounces;
    gameSession.hitsSinceBat = 0;
    playSoundAt("BALL_PAD.WAV", ball.x, false);
}

void Bat::catchItem(GameObject& item) {
    // Marked before the effect is applied, so that touchObjects, which skips dead objects, cannot
    // catch the same item twice.
    item.dead = 1;
    // ITEM_BAT_FASTER (0) is not counted: the stored records and the statistics rely on it.
    if (item.subtype >= 1 && item.subtype < POWER_ITEM_TYPE_COUNT)
        ++gameSession.liveLevelRecord.itemCounts[item.subtype];
    applyItemEffect(*this, item);
}

void Bat::clampToField() {
    const float hw = width * 0.5f;
    if (x < WALL_LEFT + hw)
        x = WALL_LEFT + hw;
    if (x > WALL_RIGHT - hw)
        x = WALL_RIGHT - hw;
}

void Bat::touchObjects() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        // This overlap is a first test for balls and items alike; bounceBall then applies the
        // exact capsule test to a ball.
        if (o == this || o->dead == 1 || !overlaps(*o))
            continue;
        if (o->kind == OBJ_BALL)
            bounceBall(static_cast<Ball&>(*o), vx != 0.0f, true);
        else if (o->kind == OBJ_ITEM)
            catchItem(*o);
    }
}

// One play step: movement, timers, limits, contacts, then the mascot. Contacts come after the
// clamp so that balls and items meet the bat where it really stands. The bat stands still while
// the level is ending, during its start delay and before play has started; draw hides it under the
// same conditions.
void Bat::update(float dt) {
    if (gameSession.levelOverTimer > 0)
        return;
    if (startDelay > 0) {
        startDelay -= dt;
        return;
    }
    if (!playStarted)
        return;

    // Kept from before the move, since pushBallOut takes the bat's movement in this step from the
    // difference.
    prevX = x;
    prevY = y;
    x += vx * dt;
    y += vy * dt;

    if (gameSession.ZorpMode > 0) {
        // Renewed on each step, so the wide pad cannot time out while the mode lasts. The new
        // picture is loaded by draw, which notices the changed padSize.
        sizeTimer = 15;
        padSize = 3;
        if (ballCount > 0) {
            // The ten seconds run only while a ball is in play.
            zorpMultiballTimer -= dt;
            if (zorpMultiballTimer < 0) {
                zorpMultiballTimer = 10;
                applyBallItem(ITEM_MULTIBALL);
                awardPoints(languageTable.text(358).cStr(), 0, 0.7f, nullptr, 1, 1);
            }
        }
    }
    if (weaponTimer > 0) {
        weaponTimer -= dt;
        if (weaponTimer < 0) {
            actionTimer = 0;
            weapon = 0;
            weaponTimer = 0;
        }
    }
    if (tractorTimer > 0) {
        tractorTimer -= dt;
        runTractorBeam(dt);
    }
    if (aimGuideTimer > 0)
        aimGuideTimer -= dt;
    clampToField();
    if (floorShieldTimer <= 0)
        gameSession.floorShieldOn = 0;
    else
        floorShieldTimer -= dt;

    clampToField();
    touchObjects();

    // The expiry is handled in the step after the timer drops below zero: 0.01 less a step of 0.02
    // leaves -0.01, and the next step restores the pad. A value of exactly 0 means that no size or
    // speed effect is running.
    if (sizeTimer < 0) {
        sizeTimer = 0;
        speed = normalSpeed;
        padSize = 2;
        // Called here directly because a speed effect can end with the pad size unchanged. draw
        // compares sizes only and would leave the tint on.
        resize();
    } else if (sizeTimer > 0) {
        sizeTimer -= dt;
    }
    runMascot(dt);
}

// Slows items level with the bat and keeps one arc (key 1) between each of them and the bat. The
// band reaches one bat height up and down from the centre: for a bat 20 high at y = 50, items
// between 30 and 70.
void Bat::runTractorBeam(float dt) {
    const float top = y + height;
    const float bottom = y - height;
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_ITEM)
            continue;
        if (bottom < o->y && o->y < top) {
            // Run backwards by three quarters of the frame: the item falls at a quarter speed.
            o->update(-0.75f * dt);
            // The item already has its arc; updateArcs keeps the ends on the item and the bat.
            if (findArc(1, o) >= 0)
                continue;
            // Asked before the new arc exists, so the looping weld sound starts with the first arc
            // and not again for later ones.
            const bool firstBeam = findArc(1, nullptr) < 0;
            float side = width * 0.5f + static_cast<float>(tractorLeft.imageWidth) * 0.5f;
            if (o->x < x)
                side = -side;
            const float h = static_cast<float>(renderHeight);
            // The points are screen pixels with y down, hence h - y. The offset (side, 0) keeps
            // the bat's end on the tractor arm nearer the item as the bat moves.
            int arc = createArc("gui\\bolt green small.bmp", Vec2(o->x, h - o->y), Vec2(x + side, h - y), o,
                                this, Vec2(0, 0), Vec2(side, 0), 1, 2.5f, 5);
            if (arc >= 0 && firstBeam)
                playSoundAt("ARC_WELD.wav", -1.0f, true);
        } else if (removeArcs(1, o) > 0 && findArc(1, nullptr) < 0) {
            stopSound("ARC_WELD.wav");
        }
    }
}

void Bat::runMascot(float dt) {
    // When the mascot may not come, the countdown pauses and keeps its value. A walk already under
    // way continues.
    if (mascotMayCome())
        mascotTimer -= dt;
    if (mascotTimer <= 0) {
        mascotResolved = 0;
        // The mascot comes from the side away from the bat, so the player has to cross the field
        // to catch it.
        if (x > static_cast<float>(renderWidth / 2)) {
            mascotWalkers[0].done = 0;
            playSoundAt("quibbo.wav", WALL_LEFT, false);
            mascotSide = 0;
        } else {
            mascotWalkers[1].done = 0;
            playSoundAt("quibbo.wav", WALL_RIGHT, false);
            mascotSide = 1;
        }
        mascotWalkers[0].time = 0;
        mascotWalkers[1].time = 0;
        // The next walk-in is 120 to 420 seconds away; a random value near the middle, 16384,
        // gives about 270.
        mascotTimer = 120.0f + 300.0f * (static_cast<float>(crtRand()) / 32767.0f);
    }
    mascotWalkers[0].time += dt;
    mascotWalkers[1].time += dt;
    // drawMascots sets mascotResolved on a catch. Both walkers done with it still 0 therefore
    // means the walk ran out uncaught, and setting it here makes the penalty happen once.
    if (mascotWalkers[0].done && mascotWalkers[1].done && mascotResolved == 0) {
        // Missed: the mascot drinks from the tank on its side.
        mascotResolved = 1;
        playSoundAt("quibbo tehe.wav", mascotSide == 0 ? WALL_LEFT : WALL_RIGHT, false);
        EnergyTank* tank = mascotSide == 0 ? redTank : blueTank;
        if (tank != nullptr)
            tank->setLevel(tank->shownLevel - 5.0f);
        if (mascotSide == 0)
            ++gameSession.liveLevelRecord.redTankDrains;
        else
            ++gameSession.liveLevelRecord.blueTankDrains;
    }
}

void Bat::drawSpriteAt(ImageSprite& sprite, float atX) {
    sprite.setPosition(atX, y);
    sprite.draw(255);
}

void Bat::draw(int) {
    if (gameSession.levelOverTimer > 0 || !playStarted || startDelay > 0)
        return;
    // Other code can change padSize alone and the picture follows at the next draw. The reload is
    // done only on a change, as it unloads and reads the images again.
    if (shownPadSize != padSize) {
        resize();
        shownPadSize = padSize;
    }
    const int sx = static_cast<int>(x);
    const int sy = renderHeight - static_cast<int>(y);
    if (gameSession.ZorpMode > 0) {
        Bitmap* indicator = nullptr;
        if (getImage("gui\\zorp indicator.bmp", &indicator) && indicator != nullptr &&
            indicator->pixels != nullptr) {
            // The image's first pixel gives the colour that is left transparent.
            screenBitmap.blitKeyed(*indicator, 64, 86, indicator->pixels[0]);
            screenBitmap.blitKeyed(*indicator, 515, 86, indicator->pixels[0]);
        }
    } else if (gameSession.outlineBallAndBat) {
        // The outline is the capsule of overlapsBall grown by one pixel. It is drawn before the
        // pad, which covers all but the white rim.
        const int hh = static_cast<int>(height * 0.5f);
        const int left = static_cast<int>(x - width * 0.5f) + hh;
        const int right = static_cast<int>(x + width * 0.5f) - hh;
        screenBitmap.fillRect(left, sy - hh - 1, right, sy + hh + 1, 0xFFFFFF, 255);
        screenBitmap.fillCircle(left, sy, hh + 1, 0xFFFFFF, 255);
        screenBitmap.fillCircle(right, sy, hh + 1, 0xFFFFFF, 255);
    }
    drawSpriteAt(padSprite, x);
    if (gameSession.ZorpMode > 0) {
        Bitmap* glow = nullptr;
        // Added over the finished pad, so it brightens the pad and its surroundings; drawn earlier
        // it would be covered.
        if (getImage("gui\\pad glow.bmp", &glow) && glow != nullptr)
            screenBitmap.blitBlend(*glow, sx - glow->width / 2, sy - glow->height / 2, BLEND_ADD);
    }
    if (weaponTimer > 0) {
        switch (weapon) {
        case ITEM_ZAPPER:
            drawSpriteAt(zapperMount, x - 0.4f * width);
            drawSpriteAt(zapperMount, x + 0.4f * width);
            break;
        case ITEM_GLUON:
            drawSpriteAt(gluonMount, x);
            break;
        case ITEM_LASER:
            drawSpriteAt(laserMount, x);
            break;
        case ITEM_CANNON:
            drawSpriteAt(cannonMount, x);
            break;
        default:
            break;
        }
    }
    if (tractorTimer > 0) {
        drawSpriteAt(tractorLeft, x - width * 0.5f - 3.0f);
        drawSpriteAt(tractorRight, x + width * 0.5f + 3.0f);
    }
    if (aimGuideTimer > 0) {
        for (GameObject* o = worldHead; o != nullptr; o = o->next) {
            if (o->kind == OBJ_BALL)
                drawAimGuide(static_cast<const Ball&>(*o));
        }
    }
    drawMascots();
}

void Bat::drawMascots() {
    for (int side = 0; side < 2; ++side) {
        MascotWalker& walker = mascotWalkers[side];
        if (walker.done)
            continue;
        Bitmap* image = nullptr;
        if (!getImage(MASCOT_IMAGES[side], &image) || image == nullptr) {
            walker.done = 1;
            continue;
        }
        const float t = walker.time;
        float part;
        // part is the share of the image showing. With phases of 2, 3 and 2 seconds it is 0.5 at
        // second 1, 1 from second 2 to 5, 0.5 at second 6, and at 7 the walk ends. A phase of zero
        // length is passed over before its division.
        if (t < walker.inTime)
            part = t / walker.inTime;
        else if (t < walker.inTime + walker.stayTime)
            part = 1.0f;
        else if (t < walker.inTime + walker.stayTime + walker.outTime)
            part = 1.0f - (t - walker.inTime - walker.stayTime) / walker.outTime;
        else {
            walker.done = 1;
            continue;
        }
        const int iw = image->width;
        const int ih = image->height;
        const int shown = static_cast<int>(static_cast<float>(iw) * part);
        // Left edge of the fully shown image. On the right side the image's width is taken off
        // too, so both walkers keep the same margin.
        const int imageLeft =
            side == 0 ? static_cast<int>(MASCOT_MARGIN) : renderWidth - static_cast<int>(MASCOT_MARGIN) - iw;
        // The left walker peeks out of the left wall (its right part shows), the right one out
        // of the right wall (its left part shows).
        const int key = image->pixels != nullptr ? static_cast<int>(image->pixels[0]) : 0;
        // The strip stays against its wall while it widens. With 40 of 80 columns showing, the
        // left walker draws columns 40 to 79 at imageLeft, the right one columns 0 to 39 at
        // imageLeft + 40.
        if (walker.revealMode == 1)
            screenBitmap.blitKeyedRect(*image, iw - shown, 0, shown, ih, imageLeft, MASCOT_ROW,
                                       static_cast<uint32_t>(key));
        else
            screenBitmap.blitKeyedRect(*image, 0, 0, shown, ih, imageLeft + iw - shown, MASCOT_ROW,
                                       static_cast<uint32_t>(key));
        const int centreX = imageLeft + iw / 2;
        const int centreY = MASCOT_ROW + ih / 2;
        if (t >= walker.inTime)
            showHint(0, 5, centreX, centreY, true);
        // Only the horizontal reach counts, measured to the whole image even while part of it
        // shows. A left image 80 wide ends at 61 + 80 = 141, so a bat 100 wide catches it from x
        // below 191.
        const bool caught = side == 0 ? static_cast<float>(imageLeft + iw) > x - width * 0.5f
                                      : static_cast<float>(imageLeft) < x + width * 0.5f;
        if (caught) {
            explodeBitmap(debrisParticles, *image, static_cast<float>(centreX), static_cast<float>(centreY),
                          0.0f, 25.0f, 3.0f, 3, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
            walker.done = 1;
            playSoundAt("quibbo explode.wav", x, false);
            awardPoints("Quib", 200, 0.7f, "SquarePickup1.wav", 1, 1);
            ++gameSession.liveLevelRecord.mascotCatches;
            // Must be set together with done, or the next runMascot would take the catch for a
            // miss and drain the tank.
            mascotResolved = 1;
        }
    }
}

// Predicts the bounce by running the real push-out and send-off on a temporary ball. bounceBall
// itself is avoided because it would count the hit and play the sound. The forecast treats the bat
// as standing still and leaves out a mad ball's random turn.
void Bat::drawAimGuide(const Ball& ball) {
    if (!(ball.vy < 0))
        return;
    const float r = ball.width * 0.5f;
    const float reach = static_cast<float>(renderWidth);
    float cx = 0;
    float cy = 0;
    // Crosses the ball's line of flight with the bat's centre line, lengthened by the ball's
    // radius at each end so that grazing hits count. No crossing means no guide.
    if (!Ball::segmentIntersect(x - width * 0.5f - r, y, x + width * 0.5f + r, y, ball.x - ball.vx * reach,
                                ball.y - ball.vy * reach, ball.x + ball.vx * reach, ball.y + ball.vy * reach,
                                cx, cy))
        return;
    // A stand-in ball meets the bat where this one will: one ball width back along its path
    // from the crossing, then pushed out and sent off as the bounce would.
    Ball probe;
    probe.width = ball.width;
    probe.height = ball.height;
    probe.radius = ball.radius;
    probe.vx = ball.vx;
    probe.vy = ball.vy;
    Vec2 back(ball.vx, ball.vy);
    // Scaled to the ball's width so that the start does not depend on its speed.
    back.setLength(ball.width);
    probe.x = probe.prevX = cx - back.x;
    probe.y = probe.prevY = cy - back.y;
    pushBallOut(probe, false);
    sendBallOff(probe);
    Vec2 dir(probe.vx, probe.vy);
    if (dir.normalize() == 0.0f)
        return;
    // The band's two sides, in screen pixels (y down), each clipped to the playfield.
    const float h = static_cast<float>(renderHeight);
    // Width plus height is longer than the screen's diagonal, so the unclipped far end lies beyond
    // the field in every direction.
    const float far = static_cast<float>(renderWidth + renderHeight);
    // A vector square to the flight and one radius long. Added on one side and subtracted on the
    // other, it makes the band as wide as the ball.
    const float nx = -dir.y * r;
    const float ny = dir.x * r;
    int side[2][4];
    for (int s = 0; s < 2; ++s) {
        const float sign = s == 0 ? 1.0f : -1.0f;
        const float ax = probe.x + sign * nx;
        const float ay = probe.y + sign * ny;
        side[s][0] = static_cast<int>(ax + dir.x * far);
        side[s][1] = static_cast<int>(h - (ay + dir.y * far));
        side[s][2] = static_cast<int>(ax);
        side[s][3] = static_cast<int>(h - ay);
        // clipSegmentToRect handles a flat side itself (no division by its zero slope).
        clipSegmentToRect(side[s][0], side[s][1], side[s][2], side[s][3], static_cast<int>(WALL_LEFT),
                          static_cast<int>(WALL_TOP_MARGIN), static_cast<int>(WALL_RIGHT),
                          static_cast<int>(WALL_BOTTOM_MARGIN));
    }
    // Corners in screen order: far end of one side, far end of the other, their near ends;
    // listed clockwise on the screen so that the fill draws.
    int q[8] = {side[0][0], side[0][1], side[1][0], side[1][1],
                side[1][2], side[1][3], side[0][2], side[0][3]};
    // The sign of the cross product tells the turning direction with y down. Corners (92, 0),
    // (108, 0) and (108, 400) give 16 x 400 = 6400, which is clockwise. A negative value means the
    // reverse, and swapping the two sides turns the order round while far ends stay paired with
    // far ends.
    const long long cross = static_cast<long long>(q[2] - q[0]) * (q[5] - q[1]) -
                            static_cast<long long>(q[3] - q[1]) * (q[4] - q[0]);
    if (cross < 0) {
        std::swap(q[0], q[2]);
        std::swap(q[1], q[3]);
        std::swap(q[4], q[6]);
        std::swap(q[5], q[7]);
    }
    screenBitmap.fillQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], 0xFFFFFF, 128);
    if (side[0][1] < renderHeight / 2)
        slowNextFrame = 1;
}

void Bat::releaseGraphics() {
    padSprite.releaseGraphics();
}

void Bat::restoreGraphics() {
    padSprite.restoreGraphics();
}
