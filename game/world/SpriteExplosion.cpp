// A sprite's current frame exploded into particles that fly to a target area.
#include "game/world/SpriteExplosion.h"

#include "framework/VirtualResolution.h"
#include "game/world/AnimatedSprite.h"
#include "graphics/ParticleEffects.h"

void explodeSpriteToTargets(ParticleSystem& system, const AnimatedSprite& sprite, int targetLeft,
                            int targetTop, int targetRight, int targetBottom, float minSpeed, float maxSpeed,
                            float jitter) {
    const int frame = sprite.currentFrame;
    if (frame < 0 || frame >= AnimatedSprite::FRAME_SLOTS)
        return;
    const Bitmap* bitmap = sprite.frames[frame].bitmap;
    if (bitmap == nullptr)
        return;
    // The sprite's y counts up from the bottom of the screen; the bitmap's rows count down.
    const int centreX = static_cast<int>(sprite.x);
    const int centreY = static_cast<int>(static_cast<float>(renderHeight) - sprite.y);
    explodeBitmapToTargets(system, *bitmap, targetLeft, targetTop, targetRight, targetBottom,
                           static_cast<float>(centreX), static_cast<float>(centreY), minSpeed, maxSpeed,
                           jitter);
}
