// Lightning arcs: creating one (and failing to), ends that follow their objects and stay when
// the object is gone, finding and removing by key and object, an item's arcs going with it,
// and the tractor beam's hum over two items.
#include "AudibleFrontEnd.h"
#include "PlayTestWorld.h"

#include "framework/Allocation.h"
#include "game/ball/LightningArcs.h"
#include "graphics/LightningBolt.h"
#include "graphics/ScreenBitmaps.h"

#include <vector>

namespace {

constexpr uint32_t ARC_COLOUR = 0x00003000;
constexpr const char* ARC_IMAGE = "gui\\arc test dot.bmp";
constexpr const char* BEAM_IMAGE = "gui\\bolt green small.bmp";

class LightningArcsTest : public PlayTestWorld {
protected:
    LightningArcsTest() {
        world.writeImage(ARC_IMAGE, 5, 5, ARC_COLOUR);
        world.writeImage(BEAM_IMAGE, 5, 5, ARC_COLOUR);
        removeArcs(-1, nullptr);
    }
    ~LightningArcsTest() override {
        setAllocationFailureCountdown(0);
        removeArcs(-1, nullptr);
    }

    static int arc(GameObject* a, GameObject* b, int key) {
        return createArc(ARC_IMAGE, Vec2(10, 20), Vec2(200, 220), a, b, Vec2(0, 0), Vec2(0, 0), key, 2.0f, 3);
    }
    static const ArcLink& linkOf(int index) { return *(*arcList.at(index))->link; }
    static std::vector<int> keys() {
        std::vector<int> k;
        for (int i = 0; i < arcList.count; ++i)
            k.push_back(linkOf(i).key);
        return k;
    }
    // A pixel that one or more of the test stamps were added into.
    static bool stamped(int x, int y) {
        const uint32_t p = screenBitmap.getPixel(x, y);
        return p != 0 && (p & 0x00FF00FF) == 0;
    }
    static int nodesBelow(const LightningNode& n) {
        return n.left == nullptr ? 0 : 2 + nodesBelow(*n.left) + nodesBelow(*n.right);
    }
};

TEST_F(LightningArcsTest, AnArcIsMadeWithItsImageSpacingDepthAndLink) {
    GameObject* item = addItem(100, 300, 3);
    ASSERT_EQ(
        createArc(ARC_IMAGE, Vec2(40, 50), Vec2(90, 60), item, nullptr, Vec2(1, 2), Vec2(3, 4), 7, 2.5f, 4),
        0);
    ASSERT_EQ(arcList.count, 1);
    const LightningBolt& bolt = **arcList.at(0);
    EXPECT_EQ(bolt.halfWidth, 2.0f);
    EXPECT_EQ(bolt.root.start.x, 38.0f);
    EXPECT_EQ(bolt.root.start.y, 48.0f);
    EXPECT_EQ(bolt.root.end.x, 88.0f);
    EXPECT_EQ(bolt.root.mid.x, 63.0f);
    EXPECT_EQ(bolt.root.depth, 4);
    EXPECT_EQ(nodesBelow(bolt.root), 30);
    EXPECT_EQ(bolt.spacing, 2.5f);
    EXPECT_EQ(bolt.blendMode, BLEND_ADD);
    const ArcLink& link = linkOf(0);
    EXPECT_EQ(link.key, 7);
    EXPECT_EQ(link.a, item);
    EXPECT_EQ(link.b, nullptr);
    EXPECT_EQ(link.offsetAy, 2.0f);
    EXPECT_EQ(link.offsetBx, 3.0f);
    EXPECT_EQ(arc(nullptr, nullptr, 2), 1);

    // An image that cannot be had makes nothing.
    EXPECT_EQ(createArc("gui\\no such bolt.bmp", Vec2(0, 0), Vec2(9, 9), nullptr, nullptr, Vec2(0, 0),
                        Vec2(0, 0), 1, 2.0f, 5),
              -1);
    EXPECT_EQ(arcList.count, 2);
}

// Whichever allocation fails, the arc is not made and nothing of it stays behind (the
// sanitizers' leak check watches the bolt, its nodes and its link).
TEST_F(LightningArcsTest, OutOfMemoryMakesNoArc) {
    ASSERT_EQ(arc(nullptr, nullptr, 1), 0); // the image is cached from here on
    int refused = 0;
    for (int failing = 1; failing <= 60; ++failing) {
        SCOPED_TRACE(failing);
        setAllocationFailureCountdown(failing);
        const int made = arc(nullptr, nullptr, 2);
        setAllocationFailureCountdown(0);
        if (made < 0) {
            ++refused;
            ASSERT_EQ(keys(), (std::vector<int>{1}));
        } else {
            // A failure the arc does not depend on (or none: the countdown ran past the arc).
            ASSERT_EQ(made, 1);
            ASSERT_EQ(removeArcs(2, nullptr), 1);
        }
    }
    // The bolt, its 14 nodes, its link and the list's growth.
    EXPECT_GE(refused, 17);
    EXPECT_EQ(arc(nullptr, nullptr, 2), 1);
}

TEST_F(LightningArcsTest, EndsFollowTheirObjectsAndStayWhenTheyAreGone) {
    GameObject* item = addItem(100, 200, 3);
    Brick* brick = addBrick(300, 100, 25, 14, 1);
    ASSERT_EQ(createArc(ARC_IMAGE, Vec2(0, 0), Vec2(0, 0), item, brick, Vec2(3, -4), Vec2(5, 6), 3, 2.0f, 3),
              0);
    LightningBolt& bolt = **arcList.at(0);

    updateArcs(0.01f);
    // Screen positions: x right, y down from the top (480 - y), less half the stamp.
    EXPECT_EQ(bolt.root.start.x, 101.0f);
    EXPECT_EQ(bolt.root.start.y, 274.0f);
    EXPECT_EQ(bolt.root.end.x, 303.0f);
    EXPECT_EQ(bolt.root.end.y, 384.0f);
    // Its stamps are added into the back buffer along the arc.
    EXPECT_TRUE(stamped(101, 274));
    EXPECT_TRUE(stamped(307, 388));

    item->x = 120;
    updateArcs(0.01f);
    EXPECT_EQ(bolt.root.start.x, 121.0f);

    // The brick goes: the arc keeps its last end there and goes on flickering.
    deleteObject(brick);
    std::vector<float> offsets;
    for (int frame = 0; frame < 30; ++frame) {
        screenBitmap.clear();
        updateArcs(0.02f);
        EXPECT_EQ(bolt.root.end.x, 303.0f);
        EXPECT_EQ(bolt.root.end.y, 384.0f);
        offsets.push_back(bolt.root.offset);
    }
    EXPECT_EQ(arcList.count, 1);
    EXPECT_NE(offsets.front(), offsets.back());
    EXPECT_TRUE(stamped(305, 386)) << "still drawn to where the brick was";

    // A fixed end stays where it was made.
    ASSERT_EQ(
        createArc(ARC_IMAGE, Vec2(50, 60), Vec2(0, 0), nullptr, item, Vec2(0, 0), Vec2(0, 0), 3, 2.0f, 2), 1);
    updateArcs(0.01f);
    EXPECT_EQ((*arcList.at(1))->root.start.x, 48.0f);
    EXPECT_EQ((*arcList.at(1))->root.end.x, 118.0f);
}

TEST_F(LightningArcsTest, FindingAndRemovingByKeyAndObject) {
    GameObject* item = addItem(100, 300, 3);
    Bat* bat = addBat(320);
    ASSERT_EQ(arc(item, nullptr, 1), 0);
    ASSERT_EQ(arc(item, bat, 2), 1);
    ASSERT_EQ(arc(nullptr, nullptr, 2), 2);
    ASSERT_EQ(arc(nullptr, bat, 3), 3);

    const struct {
        int key;
        const GameObject* obj;
        int found;
    } finds[] = {
        {2, nullptr, 1}, {2, bat, 1},      {2, item, 1},      {3, item, -1}, {3, nullptr, 3},
        {1, bat, -1},    {4, nullptr, -1}, {-1, nullptr, -1}, // a key of -1 matches nothing here
    };
    for (const auto& f : finds)
        EXPECT_EQ(findArc(f.key, f.obj), f.found) << f.key;

    // The last arc moves into each hole and is looked at again.
    EXPECT_EQ(removeArcs(2, nullptr), 2);
    EXPECT_EQ(keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(removeArcs(1, bat), 0);
    EXPECT_EQ(removeArcs(-1, bat), 1);
    EXPECT_EQ(keys(), (std::vector<int>{1}));

    ASSERT_EQ(arc(nullptr, nullptr, 5), 1);
    ASSERT_EQ(arc(nullptr, bat, 6), 2);
    EXPECT_EQ(removeArcs(-1, nullptr), 3);
    EXPECT_EQ(arcList.count, 0);
    EXPECT_EQ(removeArcs(-1, nullptr), 0);
}

TEST_F(LightningArcsTest, AnItemTakesItsArcsAlongAndOtherObjectsDoNot) {
    GameObject* item = addItem(100, 300, 3);
    GameObject* other = addItem(200, 300, 3);
    Brick* brick = addBrick(300, 100, 25, 14, 1);
    ASSERT_EQ(arc(item, brick, 1), 0);
    ASSERT_EQ(arc(brick, item, 3), 1);
    ASSERT_EQ(arc(other, brick, 2), 2);

    releaseItemArcs(brick);
    EXPECT_EQ(arcList.count, 3) << "only a falling item's arcs go with it";
    deleteObject(item);
    EXPECT_EQ(keys(), (std::vector<int>{2}));
    EXPECT_EQ(linkOf(0).a, other);
    deleteObject(brick);
    EXPECT_EQ(arcList.count, 1);
}

// Two items in the bat's band: one beam arc each and one start of the hum, which sounds until
// the last beam arc goes, when no key-1 arc is left.
TEST_F(LightningArcsTest, TwoBeamArcsKeepTheHumUntilTheSecondItemGoes) {
    AudibleFrontEnd sounds({"ARC_WELD.wav"});
    Bat* bat = addBat(320);
    bat->tractorTimer = 5;
    GameObject* left = addItem(200, BAT_Y + 4, 3);
    GameObject* right = addItem(450, BAT_Y - 4, 4);
    bat->update(0.01f);
    bat->update(0.01f);

    ASSERT_EQ(arcList.count, 2);
    const int leftArc = findArc(1, left);
    const int rightArc = findArc(1, right);
    ASSERT_GE(leftArc, 0);
    ASSERT_GE(rightArc, 0);
    EXPECT_EQ(linkOf(leftArc).b, bat);
    // The bat's end sits beside the bat on the item's side.
    EXPECT_EQ(linkOf(leftArc).offsetBx, -BAT_WIDTH / 2);
    EXPECT_EQ(linkOf(rightArc).offsetBx, BAT_WIDTH / 2);
    ASSERT_EQ(sounds.playCount("ARC_WELD.wav"), 1);
    EXPECT_TRUE(sounds.sounds[0].loop);
    EXPECT_EQ(sounds.sounds[0].pan, 0);
    EXPECT_TRUE(AudibleFrontEnd::sounding("ARC_WELD.wav"));

    deleteObject(left);
    EXPECT_EQ(findArc(1, left), -1);
    EXPECT_GE(findArc(1, nullptr), 0);
    EXPECT_TRUE(AudibleFrontEnd::sounding("ARC_WELD.wav")) << "the hum keeps sounding for the other item";
    bat->update(0.01f);
    EXPECT_EQ(sounds.playCount("ARC_WELD.wav"), 1) << "and is not started again";
    EXPECT_TRUE(AudibleFrontEnd::sounding("ARC_WELD.wav"));

    deleteObject(right);
    EXPECT_EQ(findArc(1, nullptr), -1);
    EXPECT_FALSE(AudibleFrontEnd::sounding("ARC_WELD.wav")) << "the last beam arc is gone: the hum stops";

    // The next item in the band starts the hum again.
    addItem(250, BAT_Y, 5);
    bat->update(0.01f);
    EXPECT_EQ(arcList.count, 1);
    EXPECT_EQ(sounds.playCount("ARC_WELD.wav"), 2);
    EXPECT_TRUE(AudibleFrontEnd::sounding("ARC_WELD.wav"));
}

} // namespace
