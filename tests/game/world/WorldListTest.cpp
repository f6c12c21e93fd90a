// The layered world list: insertion order, deletion, and the play frame's object pass.
#include "GameTestWorld.h"

#include "game/ball/BallQueue.h"
#include "game/world/GameObject.h"
#include "game/play/KeyDownTable.h"
#include "game/world/WorldList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// An object that logs its updates, draws and destruction, and can die on a chosen update.
class LoggingObject : public GameObject {
public:
    // Keeps a reference to the caller's log, which therefore has to outlive the object. The layer
    // is a member of the base class and so can only be assigned in the body.
    LoggingObject(std::vector<std::string>& eventLog, std::string objectName, int objectLayer)
        : log(eventLog), name(std::move(objectName)) {
        layer = objectLayer;
    }
    // Deletion goes into the same log as updates and draws, so a test can check its place in the
    // sequence and not just that it happened.
    ~LoggingObject() override { log.push_back("delete " + name); }
    void update(float dt) override {
        GameObject::update(dt);
        log.push_back("update " + name);
        // The count goes up before it is compared, so the default dieOnUpdate of 0 never matches
        // and such an object lives on. Death is only flagged here; removing the object is left to
        // the pass.
        if (++updates == dieOnUpdate)
            dead = 1;
    }
    // Records the alpha it is given and paints nothing, so these tests need no images.
    void draw(int alpha) override { log.push_back("draw " + name + " " + std::to_string(alpha)); }

    std::vector<std::string>& log;
    std::string name;
    int updates = 0;
    int dieOnUpdate = 0;
};

class WorldListTest : public testing::Test {
protected:
    // Empties the world in the destructor body, while the log member still exists: the objects
    // write to it as they are destroyed. Leaving this to a later point would have them write to a
    // dead vector.
    ~WorldListTest() override { GameTestWorld::clearWorld(); }

    // The list owns the object from here on. The returned pointer is for inspection and dangles
    // once the object has been deleted.
    LoggingObject* add(const std::string& name, int layer) {
        auto* obj = new LoggingObject(log, name, layer);
        insertObject(obj);
        return obj;
    }

    // The names in list order, checking the back links on the way.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        const GameObject* previous = nullptr;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
            EXPECT_EQ(o->prev, previous);
            // The cast holds only because these tests put nothing but LoggingObject and classes
            // derived from it into the list.
            names.push_back(static_cast<const LoggingObject*>(o)->name);
            previous = o;
        }
        return names;
    }

    std::vector<std::string> log;
};
} // namespace

// Within a layer a new object goes in front of its equals, so "second100" comes before "first100"
// and is drawn beneath it.
TEST_F(WorldListTest, LayersAscendAndTheNewestOfALayerComesFirst) {
    add("first100", 100);
    add("50", 50);
    add("second100", 100);
    add("200", 200);
    EXPECT_EQ(order(), (std::vector<std::string>{"50", "second100", "first100", "200"}));

    // Two more inserts cover both ends: layer 1 becomes the new head and layer 500 is linked
    // behind the last object.
    add("1", 1);
    add("500", 500);
    EXPECT_EQ(order(), (std::vector<std::string>{"1", "50", "second100", "first100", "200", "500"}));
    EXPECT_EQ(worldHead->layer, 1);
}

TEST_F(WorldListTest, DeletingTheHeadAndTheNewBall) {
    LoggingObject* a = add("a", 10);
    LoggingObject* b = add("b", 20);
    LoggingObject* c = add("c", 30);
    // The new-ball pointer refers to an object that the list owns, so deleting that object must
    // clear it as well or it would dangle.
    newBall = b;

    deleteObject(a);
    EXPECT_EQ(worldHead, b);
    EXPECT_EQ(b->prev, nullptr);
    // Null is accepted and does nothing; the log at the end shows two deletions and no more.
    deleteObject(nullptr);

    deleteObject(b);
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(worldHead, c);
    EXPECT_EQ(order(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete b"}));
}

TEST_F(WorldListTest, IsObjectAlive) {
    LoggingObject* a = add("a", 10);
    LoggingObject* b = add("b", 20);
    EXPECT_TRUE(isObjectAlive(a));
    EXPECT_TRUE(isObjectAlive(b));
    deleteObject(a);
    // The object is already freed, so the answer has to come from the address and the list, not
    // from reading the object.
    EXPECT_FALSE(isObjectAlive(a));
    EXPECT_TRUE(isObjectAlive(b));
    EXPECT_FALSE(isObjectAlive(nullptr));
}

// Each object is updated and then drawn at once; a dead one is deleted straight after its
// update (head and new ball cleared), the others go on; balls are queued, not drawn.
TEST_F(WorldListTest, ObjectPassUpdatesDrawsAndDeletes) {
    // Four objects for four fates: one dies on its first update, one on its second, one is a ball,
    // and one is plain and comes after them all to show that the pass carries on.
    LoggingObject* head = add("head", 1);
    LoggingObject* middle = add("middle", 2);
    LoggingObject* ball = add("ball", 3);
    add("last", 4);
    ball->kind = OBJ_BALL;
    head->dieOnUpdate = 1;
    middle->dieOnUpdate = 2;
    newBall = middle;
    middle->vx = 10;

    updateAndDrawObjects(0.5f);
    // The dead head is deleted without being drawn, and the ball has an update but no draw entry.
    EXPECT_EQ(log, (std::vector<std::string>{"update head", "delete head", "update middle", "draw middle 255",
                                             "update ball", "update last", "draw last 255"}));
    EXPECT_EQ(worldHead, middle);
    // The motion of 10 * 0.5 was applied by the base update before the object was drawn.
    EXPECT_FLOAT_EQ(middle->x, 5.0f);
    // Asserted because the next line reads entry 0, which would not exist in an empty queue.
    ASSERT_EQ(ballDrawList.count, 1);
    EXPECT_EQ(ballDrawList.at(0)->ball, ball);

    log.clear();
    updateAndDrawObjects(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"update middle", "delete middle", "update ball", "update last",
                                             "draw last 255"}));
    // The object that newBall pointed to died inside the pass, so the pass clears the pointer just
    // as a direct deleteObject does.
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(worldHead, ball);
    // The queue holds this frame's balls only.
    EXPECT_EQ(ballDrawList.count, 1);
    EXPECT_EQ(order(), (std::vector<std::string>{"ball", "last"}));
}

// The pass follows the live links, so an object linked in further back is reached in the same
// frame.
TEST_F(WorldListTest, ObjectsAddedDuringThePassBehindTheCurrentOneRunThisFrame) {
    class Spawner : public LoggingObject {
    public:
        using LoggingObject::LoggingObject;
        void update(float dt) override {
            LoggingObject::update(dt);
            // Spawns on the first update only. Layer 500 is above the spawner's 100, which puts
            // the new object behind it in the list, where the pass has yet to go.
            if (updates == 1)
                insertObject(new LoggingObject(log, "spawned", 500));
        }
    };
    insertObject(new Spawner(log, "spawner", 100));
    updateAndDrawObjects(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update spawner", "draw spawner 255", "update spawned",
                                             "draw spawned 255"}));
}

TEST(GameObject, OverlapsCountsTouchingBoxes) {
    struct Case {
        float dx, dy;
        bool overlap;
    };
    // Boxes overlap while the centres are no further apart than half of both sizes: 5 + 5 = 10
    // across and 2.5 + 2.5 = 5 up. Exactly 10 or 5 still counts; 10.01 or 5.01 does not.
    const Case cases[] = {{10, 0, true}, {-10, 0, true},    {10.01f, 0, false},
                          {0, 5, true},  {0, 5.01f, false}, {9, 4, true}};
    for (const Case& c : cases) {
        GameObject a, b;
        a.width = b.width = 10;
        a.height = b.height = 5;
        a.x = 100;
        a.y = 100;
        b.x = 100 + c.dx;
        b.y = 100 + c.dy;
        EXPECT_EQ(a.overlaps(b), c.overlap) << c.dx << "," << c.dy;
        // Asked both ways round, because the answer must not depend on which object is the caller.
        EXPECT_EQ(b.overlaps(a), c.overlap) << c.dx << "," << c.dy;
    }
}

TEST(GameObject, DefaultsMotionAndSetPosition) {
    GameObject obj;
    EXPECT_EQ(obj.next, nullptr);
    EXPECT_EQ(obj.prev, nullptr);
    EXPECT_EQ(obj.active, 1);
    EXPECT_EQ(obj.kind, OBJ_PLAIN);
    EXPECT_EQ(obj.layer, 100);
    EXPECT_EQ(obj.dead, 0);

    obj.setPosition(10, 20);
    obj.vx = 100;
    obj.vy = -50;
    obj.update(0.1f);
    // The update saves the old position before it moves: x goes from 10 to 10 + 100 * 0.1 = 20, y
    // from 20 to 20 - 50 * 0.1 = 15.
    EXPECT_FLOAT_EQ(obj.prevX, 10);
    EXPECT_FLOAT_EQ(obj.prevY, 20);
    EXPECT_FLOAT_EQ(obj.x, 20);
    EXPECT_FLOAT_EQ(obj.y, 15);
    obj.setPosition(1, 2);
    // Setting a position also saves the one before it, so a jump leaves its starting point in
    // prevX and prevY.
    EXPECT_FLOAT_EQ(obj.prevX, 20);
    EXPECT_FLOAT_EQ(obj.prevY, 15);
}

TEST(KeyDownTable, ReadsAndWritesInsideTheTableOnly) {
    setKeyDown(0x25, true);
    EXPECT_TRUE(isKeyDown(0x25));
    EXPECT_EQ(keyDownTable[0x25], 1);
    setKeyDown(0x25, false);
    EXPECT_FALSE(isKeyDown(0x25));
    setKeyDown(255, true);
    EXPECT_TRUE(isKeyDown(255));
    setKeyDown(255, false);
    // One below the table, one past its end, and far outside. Writes are ignored and reads give
    // "not down".
    for (int vk : {-1, 256, 100000}) {
        setKeyDown(vk, true);
        EXPECT_FALSE(isKeyDown(vk));
    }
    // Shows that no out-of-range write landed inside the table, such as 256 wrapping round to 0,
    // and that the test leaves no key held in this global table.
    for (int vk = 0; vk < 256; ++vk)
        EXPECT_EQ(keyDownTable[vk], 0) << vk;
}
