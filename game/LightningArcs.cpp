// The arc list and its upkeep.
#include "game/LightningArcs.h"

#include "game/GameObject.h"
#include "sound/GameSound.h"

// Arcs are not created yet, so there is never one to remove here and never a beam arc left:
// the beam's loop is stopped for every item. Removing the item's own arcs comes with them.
void releaseItemArcs(GameObject* obj) {
    if (obj == nullptr || obj->kind != OBJ_ITEM)
        return;
    stopSound("ARC_WELD.wav");
}
