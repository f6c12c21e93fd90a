// A sprite flying apart into its pixels toward a target area (a caught item into its tank or
// ammunition bar).
#pragma once

class AnimatedSprite;
class ParticleSystem;

// Sends the pixels of the sprite's current frame, centred at its screen position, each to a
// random point of the screen rectangle (right and bottom exclusive) at a speed in [minSpeed,
// maxSpeed]; jitter scatters the starts. Nothing for a frame without a bitmap.
void explodeSpriteToTargets(ParticleSystem& system, const AnimatedSprite& sprite, int targetLeft,
                            int targetTop, int targetRight, int targetBottom, float minSpeed, float maxSpeed,
                            float jitter);
