// Fractal lightning: the tree's shape and midpoint rule, its re-randomisation, where a bolt's
// stamps land, the stamp spacing floor, the half stamp size, copies and failed allocations.
#include "graphics/LightningBolt.h"
#include "LightningTestSupport.h"

#include "framework/Allocation.h"
#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"
#include "graphics/RandRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using lightningtest::countNodesBelow;

// Every node of the subtree, in update order (node, left subtree, right subtree).
void collectNodes(LightningNode& node, std::vector<LightningNode*>& out) {
    out.push_back(&node);
    if (node.left != nullptr) {
        collectNodes(*node.left, out);
        collectNodes(*node.right, out);
    }
}

struct Stamp {
    int x, y, hits;
};

// The lit pixels of a target that 1x1 stamps of value 1 were added into, row by row.
std::vector<Stamp> stampsOf(const Bitmap& target) {
    std::vector<Stamp> stamps;
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if (const uint32_t v = target.pixels[y * target.width + x]; v != 0)
                stamps.push_back({x, y, static_cast<int>(v)});
    return stamps;
}

class LightningBoltTest : public ::testing::Test {
protected:
    LightningBoltTest() {
        crtSrand(1);
        EXPECT_TRUE(dot.create(1, 1));
        dot.pixels[0] = 1;
        EXPECT_TRUE(target.create(80, 40));
        target.clear();
    }
    ~LightningBoltTest() override { setAllocationFailureCountdown(0); }

    // A bolt stamped with the 1x1 dot (half size 0), so stamp positions are the points.
    LightningBolt& dotBolt(Vec2 from, Vec2 to, int depth, float spacing, float displacement) {
        bolt.setBitmap(&dot);
        bolt.setDisplacement(displacement);
        bolt.setEndpoints(from, to, true);
        bolt.setDepth(depth);
        bolt.setSpacing(spacing);
        return bolt;
    }

    static std::vector<int> stampColumns(const Bitmap& image, int row) {
        std::vector<int> columns;
        for (const Stamp& s : stampsOf(image)) {
            EXPECT_EQ(s.y, row);
            EXPECT_EQ(s.hits, 1) << "x " << s.x;
            columns.push_back(s.x);
        }
        return columns;
    }

    Bitmap dot;
    Bitmap target;
    LightningBolt bolt;
};

TEST(LightningParams, DefaultsAndTheSettersThatOnlyStore) {
    LightningParams params;
    EXPECT_EQ(params.stampBitmap, nullptr);
    EXPECT_EQ(params.depth, 5);
    EXPECT_EQ(params.minInterval, 0.0f);
    EXPECT_EQ(params.maxInterval, 0.1f);
    EXPECT_EQ(params.displacement, 0.25f);
    EXPECT_EQ(params.spacing, 5.0f);
    EXPECT_EQ(params.blendMode, BLEND_ADD);
    EXPECT_EQ(params.link, nullptr);
    EXPECT_EQ(params.halfWidth, 0.0f);
    EXPECT_EQ(params.halfHeight, 0.0f);

    Bitmap image;
    ASSERT_TRUE(image.create(9, 6));
    params.setBitmap(&image);
    params.setDepth(3);
    EXPECT_EQ(params.stampBitmap, &image);
    EXPECT_EQ(params.depth, 3);
    EXPECT_EQ(params.halfWidth, 0.0f) << "only a bolt takes the half size";
}

// The spacing floor: a spacing of 0 or less (or too small to let the stamps move on) would
// keep the stamp loop from ever reaching the end of the bolt.
TEST_F(LightningBoltTest, SpacingIsNeverBelowTheFloor) {
    const struct {
        float asked, kept;
    } cases[] = {
        {2.5f, 2.5f},
        {MIN_STAMP_SPACING, MIN_STAMP_SPACING},
        {0.0f, MIN_STAMP_SPACING},
        {-3.0f, MIN_STAMP_SPACING},
        {1e-30f, MIN_STAMP_SPACING},
        {std::numeric_limits<float>::quiet_NaN(), MIN_STAMP_SPACING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        bolt.setSpacing(c.asked);
        EXPECT_EQ(bolt.spacing, c.kept);
    }

    // Set directly, around the setter, a spacing of 0 still draws at the floor and ends.
    for (float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(spacing);
        Bitmap wide;
        ASSERT_TRUE(wide.create(40, 1));
        wide.clear();
        dotBolt(Vec2(0, 0), Vec2(10, 0), 0, 1.0f, 0.0f);
        bolt.spacing = spacing;
        bolt.draw(wide);
        const std::vector<Stamp> stamps = stampsOf(wide);
        int total = 0;
        for (const Stamp& s : stamps)
            total += s.hits;
        EXPECT_EQ(total, static_cast<int>(10.0f / MIN_STAMP_SPACING) + 1);
    }
}

TEST(LightningNode, BuildMakesAFullStraightTree) {
    const struct { int depth, nodesBelow; } cases[] = {{0, 0}, {1, 2}, {3, 14}, {5, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        LightningParams params;
        LightningNode node;
        node.params = &params;
        node.start = Vec2(0, 0);
        node.end = Vec2(64, 0);
        node.offset = 8; // the root keeps its own offset; the new nodes get 0
        node.recomputeMidpoints();
        ASSERT_TRUE(node.build(c.depth));
        EXPECT_EQ(node.depth, c.depth);
        EXPECT_EQ(countNodesBelow(node), c.nodesBelow);
        std::vector<LightningNode*> nodes;
        collectNodes(node, nodes);
        for (LightningNode* n : nodes) {
            EXPECT_EQ(n->params, &params);
            if (n == &node)
                continue;
            EXPECT_EQ(n->offset, 0.0f);
            EXPECT_EQ(n->timer, 0.0f);
            if (n->left != nullptr) {
                EXPECT_EQ(n->left->depth, n->depth - 1);
                EXPECT_EQ(n->left->end.x, n->mid.x);
                EXPECT_EQ(n->right->start.y, n->mid.y);
            }
        }
        DynArray<Vec2> mids;
        node.collectMidpoints(mids);
        EXPECT_EQ(mids.count, 1 << c.depth);
    }
}

TEST(LightningNode, RebuildingReplacesTheSubtree) {
    LightningParams params;
    LightningNode node;
    node.params = &params;
    ASSERT_TRUE(node.build(4));
    ASSERT_TRUE(node.build(2));
    EXPECT_EQ(countNodesBelow(node), 6);
    ASSERT_TRUE(node.build(0));
    EXPECT_EQ(node.left, nullptr);
}

// Whichever node cannot be allocated, build reports it and leaves a leaf; the sanitizers'
// leak check sees that no node of the partial tree is lost.
TEST(LightningNode, BuildOutOfMemoryLeavesALeafAndLeaksNothing) {
    for (int failing = 1; failing <= 14; ++failing) {
        SCOPED_TRACE(failing);
        LightningParams params;
        LightningNode node;
        node.params = &params;
        setAllocationFailureCountdown(failing);
        EXPECT_FALSE(node.build(3));
        setAllocationFailureCountdown(0);
        EXPECT_EQ(node.left, nullptr);
        EXPECT_EQ(node.right, nullptr);
        EXPECT_EQ(node.depth, 0);
    }
}

TEST(LightningNode, MidpointRuleAndTheZeroLengthSegment) {
    const struct {
        const char* what;
        Vec2 start, end;
        float offset;
        Vec2 mid;
    } cases[] = {
        {"straight", Vec2(0, 0), Vec2(10, 0), 0, Vec2(5, 0)},
        // (dy, -dx) / length of a rightward segment points up the screen.
        {"pushed up", Vec2(0, 0), Vec2(10, 0), 2, Vec2(5, -2)},
        {"pushed along the perpendicular", Vec2(1, 1), Vec2(4, 5), 5, Vec2(2.5f + 4, 3 - 3)},
        {"zero length", Vec2(7, 3), Vec2(7, 3), 9, Vec2(7, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LightningParams params;
        LightningNode node;
        node.params = &params;
        node.offset = c.offset;
        node.setEndpoints(c.start, c.end);
        EXPECT_NEAR(node.mid.x, c.mid.x, 1e-5f);
        EXPECT_NEAR(node.mid.y, c.mid.y, 1e-5f);
    }

    LightningNode probe;
    probe.start = Vec2(1, 1);
    const Vec2 p = unitPerpendicular(probe, Vec2(4, 5));
    EXPECT_FLOAT_EQ(p.x, 0.8f);
    EXPECT_FLOAT_EQ(p.y, -0.6f);
    const Vec2 none = unitPerpendicular(probe, Vec2(1, 1));
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);

    // A whole bolt on one point re-randomises without producing a NaN anywhere.
    LightningParams params;
    LightningNode node;
    node.params = &params;
    node.setEndpoints(Vec2(7, 3), Vec2(7, 3));
    ASSERT_TRUE(node.build(3));
    node.update(0.05f);
    std::vector<LightningNode*> nodes;
    collectNodes(node, nodes);
    for (const LightningNode* n : nodes) {
        EXPECT_EQ(n->mid.x, 7.0f);
        EXPECT_EQ(n->mid.y, 3.0f);
        EXPECT_FALSE(std::isnan(n->offset));
    }
}

// A fresh tree re-randomises every node on its first update, node first, then its left
// subtree, then its right one; each offset within the displacement of its own segment; every
// lower node moved with its parent's new midpoint.
TEST(LightningNode, UpdateDrawsNodeThenLeftThenRight) {
    LightningParams params;
    params.minInterval = 0.02f;
    params.maxInterval = 0.08f;
    LightningNode root;
    root.params = &params;
    root.setEndpoints(Vec2(0, 0), Vec2(100, 0));
    ASSERT_TRUE(root.build(2));

    crtSrand(42);
    root.update(0.01f);
    std::vector<LightningNode*> nodes;
    collectNodes(root, nodes);
    ASSERT_EQ(nodes.size(), 7u);

    crtSrand(42);
    for (LightningNode* n : nodes) {
        const float c = n->start.distance(n->end) * params.displacement;
        EXPECT_FLOAT_EQ(n->offset, crtRandUniform(-c, c));
        EXPECT_FLOAT_EQ(n->timer, crtRandUniform(params.minInterval, params.maxInterval));
        EXPECT_GE(n->timer, 0.02f);
        EXPECT_LE(n->timer, 0.08f);
        const Vec2 expectMid = (n->start + n->end) * 0.5f + unitPerpendicular(*n, n->end) * n->offset;
        EXPECT_FLOAT_EQ(n->mid.x, expectMid.x);
        EXPECT_FLOAT_EQ(n->mid.y, expectMid.y);
        if (n->left != nullptr) {
            EXPECT_EQ(n->left->end.x, n->mid.x);
            EXPECT_EQ(n->right->start.y, n->mid.y);
        }
    }

    // Until a timer runs out nothing moves.
    const Vec2 mid = root.mid;
    const float timer = root.timer;
    root.update(0.01f);
    EXPECT_EQ(root.mid.x, mid.x);
    EXPECT_EQ(root.mid.y, mid.y);
    EXPECT_FLOAT_EQ(root.timer, timer - 0.01f);
}

TEST_F(LightningBoltTest, ADepthZeroBoltRunsOverStartMidAndEnd) {
    dotBolt(Vec2(10, 10), Vec2(50, 10), 0, 1.0f, 0.25f);
    bolt.root.offset = -20; // mid at (30, 30)
    bolt.root.recomputeMidpoints();
    bolt.draw(target);
    EXPECT_NE(target.getPixel(10, 10), 0u);
    EXPECT_NE(target.getPixel(50, 10), 0u);
    EXPECT_NE(target.getPixel(30, 30) | target.getPixel(29, 29) | target.getPixel(30, 29), 0u);
    EXPECT_EQ(target.getPixel(30, 10), 0u) << "the straight line is not drawn";
}

TEST_F(LightningBoltTest, StampsLieSpacingApartAcrossCornersPlusTheEnd) {
    const struct {
        const char* what;
        float fromX, toX;
        int depth;
        float spacing;
        std::vector<int> columns;
    } cases[] = {
        {"length 12 at spacing 5", 20, 32, 0, 5.0f, {20, 25, 30, 32}},
        {"straight depth 3 bolt", 10, 50, 3, 5.0f, {10, 15, 20, 25, 30, 35, 40, 45, 50}},
        {"spacing longer than the bolt", 10, 13, 2, 8.0f, {10, 13}},
        {"right to left", 40, 28, 1, 5.0f, {28, 30, 35, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        target.clear();
        dotBolt(Vec2(c.fromX, 20), Vec2(c.toX, 20), c.depth, c.spacing, 0.0f);
        // With displacement 0 the tree stays straight whatever the updates draw.
        for (int i = 0; i < 5; ++i)
            bolt.root.update(0.05f);
        bolt.draw(target);
        EXPECT_EQ(stampColumns(target, 20), c.columns);
    }
}

TEST_F(LightningBoltTest, StampsAreCentredByTheIntegerHalfSize) {
    Bitmap image;
    ASSERT_TRUE(image.create(9, 6));
    image.fill(0x00010101);
    bolt.setEndpoints(Vec2(30, 20), Vec2(50, 20), true);
    bolt.setBitmap(&image);
    EXPECT_EQ(bolt.halfWidth, 4.0f);
    EXPECT_EQ(bolt.halfHeight, 3.0f);
    EXPECT_EQ(bolt.root.start.x, 26.0f);
    EXPECT_EQ(bolt.root.start.y, 17.0f);
    EXPECT_EQ(bolt.root.mid.x, 36.0f);

    bolt.setEndpoints(Vec2(30, 20), Vec2(50, 20), true);
    EXPECT_EQ(bolt.root.end.x, 46.0f);
    EXPECT_EQ(bolt.root.end.y, 17.0f);

    // One stamp on the start point covers x 26..34, y 17..22: centred on (30, 20).
    bolt.setSpacing(100);
    bolt.setEndpoints(Vec2(30, 20), Vec2(30, 20), true);
    bolt.draw(target);
    EXPECT_NE(target.getPixel(26, 17), 0u);
    EXPECT_NE(target.getPixel(34, 22), 0u);
    EXPECT_EQ(target.getPixel(25, 17), 0u);
    EXPECT_EQ(target.getPixel(35, 22), 0u);
    EXPECT_EQ(target.getPixel(26, 23), 0u);

    // A stamp of another size later keeps the bolt where it is on the screen.
    Bitmap small;
    ASSERT_TRUE(small.create(3, 3));
    bolt.setBitmap(&small);
    EXPECT_EQ(bolt.root.start.x, 29.0f);
    EXPECT_EQ(bolt.root.start.y, 19.0f);
    bolt.setBitmap(nullptr);
    EXPECT_EQ(bolt.root.start.x, 30.0f);
    EXPECT_EQ(bolt.halfWidth, 0.0f);
}

TEST_F(LightningBoltTest, StampsFarOutsideTheTargetAreSkipped) {
    // Far off to one side, on a non-finite point: nothing is drawn and nothing misbehaves.
    for (const Vec2& far :
         {Vec2(-1e12f, 5), Vec2(5, 3e9f), Vec2(std::numeric_limits<float>::infinity(), 0)}) {
        target.clear();
        dotBolt(far, far, 2, 5.0f, 0.25f);
        bolt.draw(target);
        EXPECT_TRUE(stampsOf(target).empty());
    }
    // Without a stamp image a bolt draws nothing.
    bolt.setBitmap(nullptr);
    bolt.setEndpoints(Vec2(1, 1), Vec2(30, 30), true);
    bolt.draw(target);
    EXPECT_TRUE(stampsOf(target).empty());
}

TEST_F(LightningBoltTest, CopiesAndMovesOwnTheirTrees) {
    dotBolt(Vec2(5, 10), Vec2(70, 30), 4, 2.0f, 0.25f);
    bolt.setMinInterval(0.01f);
    bolt.root.update(0.01f);

    auto original = std::make_unique<LightningBolt>();
    *original = bolt;
    EXPECT_EQ(original->root.depth, 4);
    EXPECT_EQ(original->root.offset, bolt.root.offset);
    EXPECT_EQ(original->root.mid.x, bolt.root.mid.x);
    EXPECT_EQ(original->minInterval, 0.01f);
    EXPECT_EQ(countNodesBelow(original->root), 30);
    EXPECT_EQ(original->root.left->params, original.get());
    EXPECT_EQ(original->root.left->offset, 0.0f) << "the copy's subtree is built fresh";

    LightningBolt copy(*original);
    LightningBolt moved(std::move(*original));
    EXPECT_EQ(original->root.left, nullptr);
    original.reset();
    EXPECT_EQ(moved.root.left->left->params, &moved);
    moved.root.update(0.5f);
    copy.root.update(0.5f);
    moved.draw(target);
    copy.draw(target);
    EXPECT_FALSE(stampsOf(target).empty());
}

TEST(RandRange, RangesAndTheEmptyRange) {
    crtSrand(3);
    const int first = crtRand();
    crtSrand(3);
    EXPECT_EQ(randRange(4, 4), 0);
    EXPECT_EQ(crtRand(), first) << "an empty range draws nothing";

    crtSrand(3);
    bool seen[7] = {};
    for (int i = 0; i < 500; ++i) {
        const int n = randRange(1, 7);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        seen[n] = true;
        const float u = crtRandUniform(-2.0f, 3.0f);
        ASSERT_GE(u, -2.0f);
        ASSERT_LE(u, 3.0f);
    }
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(seen[n]) << n;

    crtSrand(9);
    const int r = crtRand();
    crtSrand(9);
    EXPECT_EQ(crtRandUniform(10.0f, 20.0f), 10.0f + static_cast<float>(r) * (1.0f / 32767.0f) * 10.0f);
}

} // namespace
