// Lightning arcs between game objects: the tractor beam, the new-ball bolts and the brick
// blaster's bolt, each end following an object or staying fixed.
#pragma once

#include "framework/Vec2.h"

class GameObject;

// An arc drawn with the named image from start to end (screen positions), each end following
// its object (null: fixed) with its offset; key tells what it belongs to (1 the tractor beam,
// 2 the new-ball bolts, 3 the brick blaster). The arc's index, or -1 when none was made.
int createArc(const char* imageName, Vec2 start, Vec2 end, GameObject* a, GameObject* b, Vec2 offsetA,
              Vec2 offsetB, int key, float spacing, int depth);
// Removes the arcs of the key (-1 any) touching obj (null any); how many were removed.
int removeArcs(int key, const GameObject* obj);
// The index of the first arc of exactly that key touching obj (null any), or -1.
int findArc(int key, const GameObject* obj);

// For a falling item only: removes every arc touching it, then stops the tractor beam's
// looping "ARC_WELD.wav" when no beam arc is left. Every game object's destruction runs it.
void releaseItemArcs(GameObject* obj);

// Moves, updates and draws every arc, once per frame after the objects and particles.
void updateArcs(float dt);
