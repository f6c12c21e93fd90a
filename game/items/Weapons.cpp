// Weapons and shots: the bat's zapper, gluon gun, laser and cannon and their shots.
#include "game/items/Weapons.h"
#include "framework/CrtRandom.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Ball.h"
#include "game/ball/Bat.h"
#include "game/ball/NewBall.h"
#include "game/bricks/Brick.h"
#include "game/hud/Scoring.h"
#include "game/items/PowerItemType.h"
#include "game/items/Shot.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/WorldList.h"
#include "graphics/ParticleEffects.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <new>

namespace {

// Turns pickups into ammunition or an equipped weapon, and a fire request into shots in the world
// list. equipWeapon sets weapon and weaponTimer, which fireWeapon tests before it spends from
// gameSession.ammoPools and calls spawnShot. The cannon has no pool, so both methods handle it
// before they look up a pool. Ammunition belongs to the session, not to the equipped weapon, so
// changing weapons leaves the pools as they are.
constexpr float STATUS_SECONDS = 10.0f;
constexpr int POOL_MAX = 100;

// A pool weapon: its pool, the cost of a shot, the ammunition of a pickup, the empty-pool
// text, the shot's look, speed and sound.
struct PoolWeapon {
    int type;
    int cost;
    int pickup;
    int emptyText;
    const char* image;
    float speed;
    const char* sound;
};

// The row number is also the index into gameSession.ammoPools, so the rows must stay in WeaponPool
// order.
constexpr PoolWeapon POOL_WEAPONS[3] = {
    {ITEM_ZAPPER, WEAPON_SHOT_COST[POOL_ZAPPER], 50, 354, "effects\\bullet00.bmp", 350.0f, "Vap.wav"},
    {ITEM_GLUON, WEAPON_SHOT_COST[POOL_GLUON], 50, 355, "effects\\gluon00.bmp", 250.0f, "XurIncoming.wav"},
    {ITEM_LASER, WEAPON_SHOT_COST[POOL_LASER], 40, 356, "effects\\laser00.bmp", 400.0f, "Whitelaser3.wav"},
};

constexpr int SHOT_FRAMES = 6;
constexpr float SHOT_FPS = 30.0f;

int poolOf(int type) {
    for (int pool = 0; pool < 3; ++pool) {
        if (POOL_WEAPONS[pool].type == type)
            return pool;
    }
    return -1;
}

void addAmmo(int pool, int amount) {
    uint8_t& ammo = gameSession.ammoPools[pool];
    ammo = static_cast<uint8_t>(std::min(POOL_MAX, ammo + amount));
}

void showText(int n) {
    setStatusMessage(languageTable.text(n).cStr(), STATUS_SECONDS);
}

} // namespace

bool Bat::fireWeapon() {
    if (!playStarted)
        return true;
    // An expired timer is the one case that returns false; an empty pool further down still
    // returns true and keeps the weapon.
    if (weaponTimer <= 0) {
        weapon = 0;
        return false;
    }
    // The cannon fires once: weapon and timer are cleared with the shot.
    if (weapon == ITEM_CANNON) {
        spawnShot("effects\\cannon shot00.bmp", 200.0f, 0.0f, ITEM_CANNON, 2, 3.0f);
        playSoundAt("Vap.wav", -1.0f, false);
        actionTimer = 0;
        weapon = 0;
        weaponTimer = 0;
        return true;
    }
    const int pool = poolOf(weapon);
    if (pool < 0)
        return true;
    const PoolWeapon& w = POOL_WEAPONS[pool];
    uint8_t& ammo = gameSession.ammoPools[pool];
    // Testing before spawning also keeps the unsigned subtraction below from wrapping. A laser
    // pool of 45 gives shots at 45 and 25, then 5 is refused.
    if (ammo < w.cost) {
        showText(w.emptyText);
        playSoundAt("Panel3.wav", -1.0f, false);
        return true;
    }
    if (weapon == ITEM_ZAPPER) {
        // The pair leaves 0.4 of the bat's width either side of its x, and both shots together
        // cost one w.cost.
        spawnShot(w.image, w.speed, -0.4f * width, weapon, SHOT_FRAMES, SHOT_FPS);
        spawnShot(w.image, w.speed, 0.4f * width, weapon, SHOT_FRAMES, SHOT_FPS);
    } else {
        spawnShot(w.image, w.speed, 0.0f, weapon, SHOT_FRAMES, SHOT_FPS);
    }
    playSoundAt(w.sound, -1.0f, false);
    ammo = static_cast<uint8_t>(ammo - w.cost);
    return true;
}

void Bat::spawnShot(const char* image, float shotSpeed, float xOffset, int weaponType, int frames,
                    float fps) {
    Shot* shot = new (std::nothrow) Shot();
    if (shot == nullptr)
        return;
    shot->subtype = weaponType;
    AnimatedSprite& anim = shot->anim;
    anim.loadFrames(image, frames, static_cast<float>(static_cast<int>(fps)), 0, 0.0f, true);
    // A random start within the cycle, so that the zapper's two shots need not animate in step.
    anim.timeInCycle =
        static_cast<float>(crtRand()) / 32767.0f * static_cast<float>(frames) * anim.secondsPerFrame;
    // The size comes from the first frame, so the frames must be loaded before this.
    shot->width = anim.frames[0].width;
    shot->height = anim.frames[0].height;
    shot->x = shot->prevX = x + xOffset;
    shot->y = shot->prevY = y + height;
    shot->vx = 0;
    shot->vy = scaleLength(shotSpeed);
    insertObject(shot);
}

void Bat::equipWeapon(int type) {
    if (type == ITEM_CANNON) {
        weaponTimer = 100;
        weapon = ITEM_CANNON;
        return;
    }
    const int pool = poolOf(type);
    if (pool < 0)
        return;
    const PoolWeapon& w = POOL_WEAPONS[pool];
    // With zapper ammunition 1 (cost 2) the pickup only fills the pool to 51. With enough
    // ammunition and a ball in play it equips the weapon and leaves the pool alone, unless that
    // weapon was already equipped: then the timer restarts and the pool grows too.
    if (gameSession.ammoPools[pool] >= w.cost && ballCount != 0) {
        const bool running = weapon == type;
        weaponTimer = 60;
        weapon = type;
        if (!running)
            return;
    }
    addAmmo(pool, w.pickup);
    showText(357);
}

void Bat::collectAmmo(int pool, GameObject& item) {
    onPowerItemStreak(false);
    const int barX = scaleX(607 + 11 * pool);
    const int barTop = scaleY(375);
    showHint(HINT_GENERAL, 6, barX, barTop, true);
    if (gameSession.flyingParticles) {
        // An item that is not an AnimatedSprite gives null here and skips the particles, but its
        // ammunition is still added below.
        if (const auto* sprite = dynamic_cast<const AnimatedSprite*>(&item)) {
            if (const Bitmap* bitmap = sprite->currentBitmap())
                explodeBitmapToTargets(debrisParticles, *bitmap, barX, barTop, scaleX(615 + 11 * pool),
                                       scaleY(455), sprite->x, static_cast<float>(renderHeight) - sprite->y,
                                       1000.0f, 2000.0f, 0.0f);
        }
    }
    addAmmo(pool, 5);
}
