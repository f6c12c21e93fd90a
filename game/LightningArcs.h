// Lightning arcs between game objects: the tractor beam, the new-ball bolts and the brick
// blaster's bolt, each end following an object or staying fixed.
#pragma once

class GameObject;

// For a falling item only: removes every arc touching it, then stops the tractor beam's
// looping "ARC_WELD.wav" when no beam arc is left. Every game object's destruction runs it.
void releaseItemArcs(GameObject* obj);
