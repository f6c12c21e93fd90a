// Falling power items: the per-type prototype animations and spawning an item, optionally
// with the brick's pixels flying over to form it.
#pragma once

class AnimatedSprite;
class ImageSprite;

// The first frame's name, frame count, rate and loop limit of a type's animation.
struct PowerItemLook {
    const char* image;
    int frames;
    int fps;
    int loopLimit; // only the gems' limit is fixed; the other types take the caller's
};

// The look of a type; types outside 1..25 look like type 0.
const PowerItemLook& powerItemLook(int type);

// Loads the type's frames into the sprite (keyed, no start pause): 30 frames at 30 per second
// with the loop limit, the three gems 9 frames at 15 per second with loop limit 10 whatever
// the argument. Types outside 1..25 load type 0's frames.
void loadItemAnimation(AnimatedSprite& sprite, int type, int loopLimit);

// A falling item of the type at (x, y) (design units, y up), copied from its prototype and
// inserted into the world list, with its spark burst; null when out of memory. morphFrom: the
// sprite of the brick it comes out of (the pixel morph runs for a second before the item shows),
// or null. A type outside 0..25 spawns type 0.
AnimatedSprite* spawnItem(int type, int x, int y, const ImageSprite* morphFrom);
