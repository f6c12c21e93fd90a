// Lightning arcs between game objects: the tractor beam, the new-ball bolts and the brick
// blaster's bolt, each end following an object or staying fixed.
#pragma once

#include "framework/Allocation.h"
#include "framework/DynArray.h"
#include "framework/Vec2.h"

class GameObject;
class LightningBolt;

// What an arc belongs to and the objects its ends follow. The objects are compared with the
// world list before use and never read once they are gone.
struct ArcLink : FallibleNew {
    // The creator's choice: 1 the tractor beam (with its looping hum), 2 the new-ball bolts,
    // 3 the brick blaster.
    int key = 0;
    // The objects of the two ends; null for a fixed end.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    // Screen-pixel offsets (x right, y down) added to each object's screen position.
    float offsetAx = 0;
    float offsetAy = 0;
    float offsetBx = 0;
    float offsetBy = 0;
};

// Every arc, one bolt each; the list owns the bolts and each bolt its link. Arcs still in the
// list when the program ends are freed with it.
extern DynArray<LightningBolt*> arcList;

// An arc drawn with the named image from start to end (screen positions), each end following
// its object (null: fixed) with its offset; key tells what it belongs to (1 the tractor beam,
// 2 the new-ball bolts, 3 the brick blaster). The arc's index, or -1 when the image cannot be
// had or memory runs out (nothing is made then).
int createArc(const char* imageName, Vec2 start, Vec2 end, GameObject* a, GameObject* b, Vec2 offsetA,
              Vec2 offsetB, int key, float spacing, int depth);
// Removes the arcs of the key (-1 any) touching obj (null any); how many were removed. The
// last arc takes a removed one's place, so the order of the others can change.
int removeArcs(int key, const GameObject* obj);
// The index of the first arc of exactly that key touching obj (null any), or -1.
int findArc(int key, const GameObject* obj);

// For a falling item only: removes every arc touching it, then stops the tractor beam's
// looping "ARC_WELD.wav" when no beam arc is left. Every game object's destruction runs it.
void releaseItemArcs(GameObject* obj);

// Moves, updates and draws every arc into the back buffer, once per frame after the objects
// and particles. An end follows its object while the object is in the world, and stays where
// it was last once the object is gone.
void updateArcs(float dt);
