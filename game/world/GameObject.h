// GameObject: the base of every thing on the play screen. Positions are centres in 640x480
// design units, x from the left edge and y UP from the bottom edge; velocities are units per
// second; every object sits in the layered world list (game/WorldList.h).
#pragma once

#include <cstdint>

enum ObjectKind : int {
    OBJ_PLAIN = 0, // sprites, the level container, the score panel, tanks, liquid animations
    OBJ_BALL = 1,
    OBJ_BRICK = 2,
    OBJ_BAT = 3,
    // 4 is not used.
    OBJ_EFFECT = 5, // short effect animation
    OBJ_SAUCER = 6,
    OBJ_BACKGROUND = 7,
    OBJ_SHOT = 8,
    OBJ_ITEM = 9, // falling power item; its subtype is its PowerItemType
};

// Layers in use, lower ones drawn first: 1 background drifters, 2 liquid animations, 5 energy
// tanks, 50 the bat, 100 (default) bricks, level container, saucer and score panel, 190
// falling items, 200 balls and shots, 499 the metal-brick shine, 500 spark effects.

class GameObject {
public:
    explicit GameObject(GameObject* nextObject = nullptr, GameObject* prevObject = nullptr);
    // Frees the object's ties to the world: a falling item's lightning arcs, and the list
    // links (the neighbours are joined; the list head is the deleter's business).
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // True when the boxes overlap or touch.
    virtual bool overlaps(const GameObject& other) const;
    // Base: remembers the position, then moves by the velocity.
    virtual void update(float dt);
    // alpha 0..255 (255 opaque).
    virtual void draw(int alpha);
    // Draws combining into the back buffer with a BlendMode.
    virtual void drawAdditive(int mode);
    virtual void releaseGraphics();
    virtual void restoreGraphics();

    // The previous position becomes the current one, then the object moves to (x, y).
    void setPosition(float newX, float newY);

    GameObject* next;
    GameObject* prev;
    uint8_t active = 1; // not consulted by any operation
    int kind = OBJ_PLAIN;
    int subtype = 0;
    int dead = 0; // set to 1 to have the play step unlink and delete the object
    int layer = 100;
    float startDelay = 0; // seconds before a sprite starts to show
    float width = 0;
    float height = 0;
    float x = 0;
    float y = 0;
    float prevX = 0;
    float prevY = 0;
    float vx = 0;
    float vy = 0;
};
