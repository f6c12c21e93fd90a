// The pixel morph: every pixel of a source image flies over to a paired pixel of a target
// image, as particles of a float particle system.
#pragma once

class Bitmap;
class FloatParticleSystem;

// Source S placed with its top-left at screen (x + sourceDx, y + sourceDy), target T at
// (x + targetDx, y + targetDy); each pair of pixels of which one is not 0 gives a particle that
// moves from the one to the other in `seconds`, turning from the start colour to the end
// colour. Nothing happens when either image has no pixels.
void morphBrickIntoItem(FloatParticleSystem& system, int x, int y, int sourceDx, int sourceDy, int targetDx,
                        int targetDy, const Bitmap* source, const Bitmap* target, float seconds);
