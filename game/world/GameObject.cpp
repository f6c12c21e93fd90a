// The game object base: box test, default motion and the destruction rules.
#include "game/world/GameObject.h"

#include "game/ball/LightningArcs.h"

#include <cmath>

// Gives world objects their box, motion and place in a doubly linked list. The constructor only
// stores its neighbours; pointing them back at the new object is left to the caller, while the
// destructor does unlink both sides.
GameObject::GameObject(GameObject* nextObject, GameObject* prevObject) : next(nextObject), prev(prevObject) {}

GameObject::~GameObject() {
    releaseItemArcs(this);
    if (prev != nullptr)
        prev->next = next;
    if (next != nullptr)
        next->prev = prev;
}

bool GameObject::overlaps(const GameObject& other) const {
    // Widths of 20 and 30 meet while the centres are at most 25 apart.
    return std::fabs(x - other.x) <= (width + other.width) * 0.5f &&
           std::fabs(y - other.y) <= (height + other.height) * 0.5f;
}

void GameObject::update(float dt) {
    prevX = x;
    prevY = y;
    x += vx * dt;
    y += vy * dt;
}

void GameObject::draw(int) {}

void GameObject::drawAdditive(int) {}

void GameObject::releaseGraphics() {}

void GameObject::restoreGraphics() {}

void GameObject::setPosition(float newX, float newY) {
    prevX = x;
    prevY = y;
    x = newX;
    y = newY;
}
