// Insertion, deletion and the per-frame walk of the world object list.
#include "game/world/WorldList.h"

#include "game/ball/BallQueue.h"
#include "game/world/GameObject.h"

GameObject* worldHead = nullptr;
GameObject* newBall = nullptr;

void insertObject(GameObject* obj) {
    if (obj == nullptr)
        return;
    if (worldHead == nullptr) {
        worldHead = obj;
        return;
    }
    // The list is ascending by layer, so the last object of a smaller layer is the one before
    // the first object of an equal or greater layer: the walk stops there, and a level's bricks
    // go in behind the few objects of the lower layers, not behind the whole list.
    GameObject* found = nullptr;
    for (GameObject* o = worldHead; o != nullptr && o->layer < obj->layer; o = o->next)
        found = o;
    if (found != nullptr) {
        obj->next = found->next;
        if (found->next != nullptr)
            found->next->prev = obj;
        obj->prev = found;
        found->next = obj;
    } else {
        obj->next = worldHead;
        worldHead->prev = obj;
        worldHead = obj;
    }
}

void deleteObject(GameObject* obj) {
    if (obj == nullptr)
        return;
    if (obj == newBall)
        newBall = nullptr;
    if (obj == worldHead)
        worldHead = obj->next;
    delete obj;
}

bool isObjectAlive(const GameObject* obj) {
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o == obj)
            return true;
    }
    return false;
}

void updateAndDrawObjects(float t) {
    // Emptied, keeping its storage for this frame's balls.
    ballDrawList.count = 0;
    GameObject* obj = worldHead;
    while (obj != nullptr) {
        obj->update(t);
        if (obj->dead) {
            GameObject* following = obj->next;
            deleteObject(obj);
            obj = following;
            continue;
        }
        if (obj->kind == OBJ_BALL)
            queueBallDraw(t, obj);
        else
            obj->draw(255);
        obj = obj->next;
    }
}
