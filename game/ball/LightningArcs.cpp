// The arc list and its upkeep.
#include "game/ball/LightningArcs.h"

#include "framework/FrameProfiler.h"
#include "framework/Stopwatch.h"
#include "framework/VirtualResolution.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/ImageLoader.h"
#include "graphics/LightningBolt.h"
#include "graphics/ScreenBitmaps.h"
#include "sound/GameSound.h"

DynArray<LightningBolt*> arcList;

namespace {

// Frees the arcs left when the program ends. Defined after the list, so that it runs before
// the list's own destructor.
struct ArcListRelease {
    ~ArcListRelease() { removeArcs(-1, nullptr); }
} arcListRelease;

bool touches(const ArcLink& link, const GameObject* obj) {
    return obj == nullptr || link.a == obj || link.b == obj;
}

void deleteArc(LightningBolt* bolt) {
    delete bolt->link;
    delete bolt;
}

} // namespace

int createArc(const char* imageName, Vec2 start, Vec2 end, GameObject* a, GameObject* b, Vec2 offsetA,
              Vec2 offsetB, int key, float spacing, int depth) {
    Bitmap* image = nullptr;
    if (!getImage(imageName, &image))
        return -1;
    // A new bolt's root has no subtree yet: the tree is built once, to the arc's depth, after
    // the ends are placed (building it to the default depth first would change nothing).
    LightningBolt* bolt = new LightningBolt();
    if (bolt == nullptr)
        return -1;
    bolt->setBitmap(image);
    bolt->setEndpoints(start, end, true);
    bolt->setDepth(depth);
    bolt->setSpacing(spacing);
    ArcLink* link = new ArcLink();
    // A tree asked for depth that has no children could not get its nodes.
    if (link == nullptr || (depth > 0 && bolt->root.left == nullptr)) {
        delete link;
        delete bolt;
        return -1;
    }
    link->key = key;
    link->a = a;
    link->b = b;
    link->offsetAx = offsetA.x;
    link->offsetAy = offsetA.y;
    link->offsetBx = offsetB.x;
    link->offsetBy = offsetB.y;
    bolt->setLink(link);
    if (!arcList.append(bolt)) {
        deleteArc(bolt);
        return -1;
    }
    return arcList.count - 1;
}

int removeArcs(int key, const GameObject* obj) {
    int removed = 0;
    for (int i = 0; i < arcList.count; ++i) {
        LightningBolt* bolt = *arcList.at(i);
        const ArcLink& link = *bolt->link;
        if ((key == -1 || link.key == key) && touches(link, obj)) {
            deleteArc(bolt);
            // The last arc moves into the hole and is looked at next.
            arcList.removeSwap(i);
            ++removed;
        }
    }
    return removed;
}

int findArc(int key, const GameObject* obj) {
    for (int i = 0; i < arcList.count; ++i) {
        const ArcLink& link = *(*arcList.at(i))->link;
        if (link.key == key && touches(link, obj))
            return i;
    }
    return -1;
}

void releaseItemArcs(GameObject* obj) {
    if (obj == nullptr || obj->kind != OBJ_ITEM)
        return;
    removeArcs(-1, obj);
    if (findArc(1, nullptr) < 0)
        stopSound("ARC_WELD.wav");
}

void updateArcs(float dt) {
    const float h = static_cast<float>(renderHeight);
    Stopwatch section;
    for (int i = 0; i < arcList.count; ++i) {
        LightningBolt& bolt = **arcList.at(i);
        const ArcLink& link = *bolt.link;
        if (link.a != nullptr && isObjectAlive(link.a))
            bolt.root.start = Vec2(link.a->x + link.offsetAx - bolt.halfWidth,
                                   h - link.a->y + link.offsetAy - bolt.halfHeight);
        if (link.b != nullptr && isObjectAlive(link.b))
            bolt.root.end = Vec2(link.b->x + link.offsetBx - bolt.halfWidth,
                                 h - link.b->y + link.offsetBy - bolt.halfHeight);
        section.start();
        bolt.root.update(dt);
        profileSection("lightning upd", section);
        section.start();
        bolt.draw(screenBitmap);
        profileSection("lightning drw", section);
    }
}
