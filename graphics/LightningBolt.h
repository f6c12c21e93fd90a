// Fractal lightning: a binary tree of segments whose midpoints are pushed sideways by random
// amounts that each node re-draws at random intervals, drawn by stamping a small glow image
// along the resulting polyline.
#pragma once

#include "framework/Allocation.h"
#include "framework/DynArray.h"
#include "framework/Vec2.h"
#include "graphics/Bitmap.h"

#include <cstdint>

// The link of an arc between game objects; the game defines it and owns it.
struct ArcLink;

// Stamps closer than this are never drawn: a smaller spacing (0, negative or not a number)
// would never let the stamp loop reach the end of the bolt.
inline constexpr float MIN_STAMP_SPACING = 0.25f;

// A bolt's parameters. The base setters of the bitmap and the depth only store the value; a
// bolt replaces both. The other six store their field for every bolt.
class LightningParams {
public:
    LightningParams() = default;
    virtual ~LightningParams() = default;
    LightningParams(const LightningParams&) = default;
    LightningParams& operator=(const LightningParams&) = default;

    virtual void setBitmap(Bitmap* bitmap);
    virtual void setDepth(int32_t newDepth);
    virtual void setDisplacement(float fraction);
    virtual void setMinInterval(float seconds);
    virtual void setMaxInterval(float seconds);
    // A spacing below MIN_STAMP_SPACING is raised to it.
    virtual void setSpacing(float pixels);
    virtual void setBlendMode(BlendMode mode);
    virtual void setLink(ArcLink* arcLink);

    Bitmap* stampBitmap = nullptr; // not owned
    int32_t depth = 5;
    // Seconds between a node's re-randomisations, drawn uniformly.
    float minInterval = 0.0f;
    float maxInterval = 0.1f;
    // Sideways offset range as a fraction of the segment length.
    float displacement = 0.25f;
    // Pixels between stamps.
    float spacing = 5.0f;
    BlendMode blendMode = BLEND_ADD;
    ArcLink* link = nullptr; // not owned by the parameters
    // Half the stamp's size, set with the bolt's bitmap.
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};

// One segment of the tree: its left child covers start-mid, its right child mid-end; both
// children are set or neither is. Nodes own their children.
class LightningNode : public FallibleNew {
public:
    LightningNode() = default;
    ~LightningNode();
    LightningNode(const LightningNode&) = delete;
    LightningNode& operator=(const LightningNode&) = delete;

    // Sets the depth and replaces the subtree with a fresh one of that depth (straight, every
    // offset and timer 0, the parameters of this node). False when a node cannot be allocated:
    // this node is then a leaf of depth 0.
    bool build(int32_t newDepth);
    // Sets both points, recomputes the midpoint and re-places the subtree.
    void setEndpoints(Vec2 newStart, Vec2 newEnd);
    // Recomputes the midpoint from the current points and offset and re-places the subtree.
    void recomputeMidpoints();
    // Appends the midpoint of every leaf of the subtree, left to right.
    void collectMidpoints(DynArray<Vec2>& points) const;
    // Counts the timer down; once it runs out the offset and the timer are drawn again and the
    // subtree moves with the new midpoint. Then the left subtree, then the right one. The
    // node's params must be set.
    void update(float dt);

    Vec2 start;
    Vec2 end;
    Vec2 mid;
    // Seconds until the next re-randomisation.
    float timer = 0.0f;
    // Signed sideways displacement of mid.
    float offset = 0.0f;
    int32_t depth = 0;
    LightningNode* left = nullptr;
    LightningNode* right = nullptr;
    LightningParams* params = nullptr;

private:
    void deleteChildren();
    void placeMidpoint();
    void placeChildren();
};

// (dy, -dx) / length for (dx, dy) = point - node.start; the zero vector when the point is the
// node's start.
Vec2 unitPerpendicular(const LightningNode& node, Vec2 point);

// A bolt: its parameters and the root of its tree. The tree's points are stored moved by minus
// half the stamp size, so that a stamp placed by its top-left corner is centred on the bolt.
class LightningBolt : public LightningParams, public FallibleNew {
public:
    // The default parameters and a root without children.
    LightningBolt();
    ~LightningBolt() override = default;
    // A copy takes the parameters and the root's points, timer, offset and depth, and builds a
    // subtree of its own (straight, from the root's midpoint); a moved bolt takes the subtree.
    LightningBolt(const LightningBolt& other);
    LightningBolt& operator=(const LightningBolt& other);
    LightningBolt(LightningBolt&& other) noexcept;
    LightningBolt& operator=(LightningBolt&& other) noexcept;

    // Stores the stamp and its integer half sizes, and moves the tree so that the bolt's
    // screen points stay where they were.
    void setBitmap(Bitmap* bitmap) override;
    // Rebuilds the root's tree to the depth.
    void setDepth(int32_t newDepth) override;
    // The root from start to end (screen pixels) less half the stamp size; with replace, the
    // root's midpoint is recomputed and the whole tree re-placed.
    void setEndpoints(Vec2 newStart, Vec2 newEnd, bool replace);
    // Stamps the bitmap along the polyline (the root's start, the leaf midpoints, the root's
    // end) every `spacing` pixels, carried across corners, plus one on the end point.
    void draw(Bitmap& target) const;

    LightningNode root;

private:
    // The parameters and the root's points, timer and offset; its depth and subtree stay.
    void takeRootFrom(const LightningBolt& other);
    // The other bolt's subtree, with its nodes' parameters pointed at this bolt.
    void takeTree(LightningBolt& other);
};
