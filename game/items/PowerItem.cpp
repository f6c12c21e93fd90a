// The power item looks, the prototype loading and spawning a falling item.
#include "game/items/PowerItem.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/GameSession.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/ImageSprite.h"
#include "game/items/ItemMorph.h"
#include "game/items/PowerItemType.h"
#include "game/world/Prototypes.h"
#include "game/world/Sparks.h"
#include "game/world/WorldList.h"
#include "graphics/FloatParticleSystem.h"

#include <new>

namespace {
// Over this many morph particles a released item shows at once.
constexpr int MORPH_PARTICLE_LIMIT = 2000;
constexpr float MORPH_SECONDS = 1.0f;

const PowerItemLook ITEM_LOOKS[POWER_ITEM_TYPE_COUNT] = {
    {"powerups\\ppu0000.bmp", 30, 30, 4},        {"powerups\\ppd0000.bmp", 30, 30, 4},
    {"powerups\\pbup0000.bmp", 30, 30, 4},       {"powerups\\pbdown0000.bmp", 30, 30, 4},
    {"powerups\\pred0000.bmp", 30, 30, 4},       {"powerups\\pblue0000.bmp", 30, 30, 4},
    {"powerups\\ppbigger0000.bmp", 30, 30, 4},   {"powerups\\ppsmaller0000.bmp", 30, 30, 4},
    {"powerups\\pmball0000.bmp", 30, 30, 4},     {"powerups\\prb0000.bmp", 30, 30, 4},
    {"powerups\\pelec0000.bmp", 30, 30, 4},      {"powerups\\pauto0000.bmp", 30, 30, 4},
    {"powerups\\pgonc0000.bmp", 30, 30, 4},      {"powerups\\pgonb0000.bmp", 30, 30, 4},
    {"powerups\\pgona0000.bmp", 30, 30, 4},      {"powerups\\zapper0000.bmp", 30, 30, 4},
    {"powerups\\gluon0000.bmp", 30, 30, 4},      {"powerups\\laser0000.bmp", 30, 30, 4},
    {"powerups\\emerald00.bmp", 9, 15, 10},      {"powerups\\gem_topaz00.bmp", 9, 15, 10},
    {"powerups\\gem_ruby00.bmp", 9, 15, 10},     {"powerups\\tnt0000.bmp", 30, 30, 4},
    {"powerups\\prediction0000.bmp", 30, 30, 4}, {"powerups\\random0000.bmp", 30, 30, 4},
    {"powerups\\cannon0000.bmp", 30, 30, 4},     {"powerups\\tractor0000.bmp", 30, 30, 4},
};

bool isGem(int type) {
    return type == ITEM_ZAPPER_GEM || type == ITEM_GLUON_GEM || type == ITEM_LASER_GEM;
}

int validType(int type) {
    return type >= 0 && type < POWER_ITEM_TYPE_COUNT ? type : ITEM_BAT_FASTER;
}
} // namespace

const PowerItemLook& powerItemLook(int type) {
    return ITEM_LOOKS[validType(type)];
}

void loadItemAnimation(AnimatedSprite& sprite, int type, int loopLimit) {
    const PowerItemLook& look = powerItemLook(type);
    const int limit = isGem(validType(type)) ? look.loopLimit : loopLimit;
    sprite.loadFrames(look.image, look.frames, static_cast<float>(look.fps), limit, 0.0f, true);
}

AnimatedSprite* spawnItem(int type, int x, int y, const ImageSprite* morphFrom) {
    // Prototypes exist for 0..25 only; any other type is released as type 0.
    type = validType(type);
    const bool morph = morphFrom != nullptr && gameSession.itemMorph &&
                       morphParticles.particles.count < MORPH_PARTICLE_LIMIT;
    AnimatedSprite* item = new (std::nothrow) AnimatedSprite();
    if (item == nullptr)
        return nullptr;
    item->kind = OBJ_ITEM;
    item->subtype = type;
    item->layer = 190;
    item->x = static_cast<float>(x);
    item->y = static_cast<float>(y);
    item->vx = 0;
    item->vy = static_cast<float>(gameSession.itemFallSpeed);

    const AnimatedSprite& prototype = itemPrototypes[type];
    item->resetAnimation();
    item->secondsPerFrame = prototype.secondsPerFrame;
    item->frameCount = prototype.frameCount;
    item->loopLimit = prototype.loopLimit;
    item->startPause = prototype.startPause;
    for (int f = 0; f < AnimatedSprite::FRAME_SLOTS && static_cast<float>(f) < prototype.frameCount; ++f)
        item->frames[f].copyFrom(prototype.frames[f]);
    item->width = item->frames[0].width;
    item->height = item->frames[0].height;

    item->startDelay = morph ? MORPH_SECONDS : 0.0f;
    insertObject(item);
    spawnSparks(15, x, y, scaleX(16), scaleY(16), 0, 0, 0, 25);

    if (morph) {
        // Both images centred on the brick's centre, which is where the item will show. The
        // centre is the one given: the sprite's own position is where it was last drawn, and a
        // damaged frame of a brick destroyed within one frame was never drawn at all.
        const int bw = static_cast<int>(morphFrom->width);
        const int bh = static_cast<int>(morphFrom->height);
        const int iw = static_cast<int>(item->width);
        const int ih = static_cast<int>(item->height);
        morphBrickIntoItem(morphParticles, x, renderHeight - y, -(bw / 2), -(bh / 2), -(iw / 2), -(ih / 2),
                           morphFrom->bitmap, item->frames[item->currentFrame].bitmap, MORPH_SECONDS);
    }
    return item;
}
