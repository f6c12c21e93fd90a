// GasParticleSystem: the space-gas clouds behind the bricks, one float particle per cloud,
// with the tinted cloud images, their size figures and a second rectangle that clips their
// drawing.
#pragma once

#include "framework/DynArray.h"
#include "graphics/FloatParticleSystem.h"

#include <cstdint>

class Bitmap;

class GasParticleSystem : public FloatParticleSystem {
public:
    GasParticleSystem();

    // Tints the image in place: every pixel becomes the grey of its green channel with the
    // hue (degrees) and saturation (0..1) given, 0 staying black. Then the image joins the
    // list: a taller image than any before raises the top bound by the difference, and the
    // areas widen to take it in.
    void tintGasImage(Bitmap& image, float hue, float saturation);
    // Draws every cloud into the target, clipped to the clip rectangle: the clouds that
    // overlap (or touch) no larger cloud drawn before are copied opaque, the rest are added.
    // With showOutlines the opaque ones are framed in green and the added ones in red.
    void drawGasClouds(Bitmap& target, bool showOutlines);

    // The image a cloud shows (its userWord is an index into images), or null.
    const Bitmap* cloudImage(const FloatParticle& cloud) const;
    // Drops every cloud (onRemove each) and every image, and zeroes the size figures.
    void clearClouds();

    // The cloud images, kept by the image cache.
    DynArray<Bitmap*> images;
    int32_t tallestHeight = 0;
    // Width x height of the largest and the smallest image.
    int32_t largestArea = 0;
    int32_t smallestArea = 0;
    // The clip rectangle of the drawing (right and bottom exclusive).
    int32_t clipLeft = 0;
    int32_t clipTop = 0;
    int32_t clipRight = 0;
    int32_t clipBottom = 0;
};

// The play screen's space gas.
extern GasParticleSystem gasParticles;
