// The arc list and its upkeep.
#include "game/ball/LightningArcs.h"

#include "game/world/GameObject.h"
#include "sound/GameSound.h"

// Arcs are not created yet, so there is never one to remove here and never a beam arc left:
// the beam's loop is stopped for every item. Removing the item's own arcs comes with them.
void releaseItemArcs(GameObject* obj) {
    if (obj == nullptr || obj->kind != OBJ_ITEM)
        return;
    stopSound("ARC_WELD.wav");
}

// Will build a fractal bolt with the image and append it to the arc list; until the lightning
// exists no arc is made.
int createArc(const char*, Vec2, Vec2, GameObject*, GameObject*, Vec2, Vec2, int, float, int) {
    return -1;
}

// No arc exists yet, so none is removed or found.
int removeArcs(int, const GameObject*) {
    return 0;
}

int findArc(int, const GameObject*) {
    return -1;
}

// No arc exists yet, so there is none to move or draw.
void updateArcs(float) {}
