// First-play explanations.
#include "game/play/FirstPlayHints.h"

#include "game/world/GameObject.h"
#include "game/play/ObjectHints.h"
#include "game/world/WorldList.h"

// Will read the answered question boxes and store the player's choice; until the boxes exist
// there is never an answer to read.
void showFirstPlayHints() {}

void offerBrickHints() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK)
            showHintAtObject(1, o->subtype, *o, true);
    }
}
