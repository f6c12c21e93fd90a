// The lightning tree's midpoint rule, its re-randomisation and the stamping of a bolt.
#include "graphics/LightningBolt.h"

#include "graphics/RandRange.h"

#include <cmath>
#include <utility>

void LightningParams::setBitmap(Bitmap* bitmap) {
    stampBitmap = bitmap;
}

void LightningParams::setDepth(int32_t newDepth) {
    depth = newDepth;
}

void LightningParams::setDisplacement(float fraction) {
    displacement = fraction;
}

void LightningParams::setMinInterval(float seconds) {
    minInterval = seconds;
}

void LightningParams::setMaxInterval(float seconds) {
    maxInterval = seconds;
}

void LightningParams::setSpacing(float pixels) {
    spacing = pixels >= MIN_STAMP_SPACING ? pixels : MIN_STAMP_SPACING;
}

void LightningParams::setBlendMode(BlendMode mode) {
    blendMode = mode;
}

void LightningParams::setLink(ArcLink* arcLink) {
    link = arcLink;
}

Vec2 unitPerpendicular(const LightningNode& node, Vec2 point) {
    const float dx = point.x - node.start.x;
    const float dy = point.y - node.start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment of length 0 has no direction: its midpoint stays on the point itself.
    if (length == 0.0f)
        return Vec2(0.0f, 0.0f);
    return Vec2(dy / length, -dx / length);
}

LightningNode::~LightningNode() {
    deleteChildren();
}

void LightningNode::deleteChildren() {
    delete left;
    delete right;
    left = nullptr;
    right = nullptr;
}

void LightningNode::placeMidpoint() {
    mid = (start + end) * 0.5f + unitPerpendicular(*this, end) * offset;
}

void LightningNode::placeChildren() {
    if (left == nullptr)
        return;
    left->setEndpoints(start, mid);
    right->setEndpoints(mid, end);
}

bool LightningNode::build(int32_t newDepth) {
    depth = newDepth;
    deleteChildren();
    if (newDepth <= 0)
        return true;
    left = new LightningNode();
    right = new LightningNode();
    bool built = left != nullptr && right != nullptr;
    if (built) {
        for (LightningNode* child : {left, right}) {
            child->params = params;
            child->depth = 0;
        }
        left->setEndpoints(start, mid);
        right->setEndpoints(mid, end);
        built = left->build(newDepth - 1) && right->build(newDepth - 1);
    }
    if (!built) {
        deleteChildren();
        depth = 0;
    }
    return built;
}

void LightningNode::setEndpoints(Vec2 newStart, Vec2 newEnd) {
    start = newStart;
    end = newEnd;
    placeMidpoint();
    placeChildren();
}

void LightningNode::recomputeMidpoints() {
    placeMidpoint();
    placeChildren();
}

void LightningNode::collectMidpoints(DynArray<Vec2>& points) const {
    if (left == nullptr) {
        points.append(mid);
        return;
    }
    left->collectMidpoints(points);
    right->collectMidpoints(points);
}

void LightningNode::update(float dt) {
    timer -= dt;
    if (timer < 0.0f) {
        const float c = start.distance(end) * params->displacement;
        offset = crtRandUniform(-c, c);
        placeMidpoint();
        placeChildren();
        timer = crtRandUniform(params->minInterval, params->maxInterval);
    }
    if (left != nullptr) {
        left->update(dt);
        right->update(dt);
    }
}

LightningBolt::LightningBolt() {
    root.params = this;
}

LightningBolt::LightningBolt(const LightningBolt& other) : LightningBolt() {
    *this = other;
}

LightningBolt& LightningBolt::operator=(const LightningBolt& other) {
    if (&other == this)
        return *this;
    takeRootFrom(other);
    // A copy that cannot get its nodes is a straight bolt from start over mid to end.
    root.build(other.root.depth);
    return *this;
}

LightningBolt::LightningBolt(LightningBolt&& other) noexcept : LightningBolt() {
    *this = std::move(other);
}

LightningBolt& LightningBolt::operator=(LightningBolt&& other) noexcept {
    if (&other == this)
        return *this;
    takeRootFrom(other);
    takeTree(other);
    return *this;
}

namespace {
void pointParamsAt(LightningNode* node, LightningParams* params) {
    if (node == nullptr)
        return;
    node->params = params;
    pointParamsAt(node->left, params);
    pointParamsAt(node->right, params);
}
} // namespace

void LightningBolt::takeRootFrom(const LightningBolt& other) {
    LightningParams::operator=(other);
    root.start = other.root.start;
    root.end = other.root.end;
    root.mid = other.root.mid;
    root.timer = other.root.timer;
    root.offset = other.root.offset;
}

void LightningBolt::takeTree(LightningBolt& other) {
    root.build(0);
    root.depth = other.root.depth;
    root.left = other.root.left;
    root.right = other.root.right;
    other.root.left = nullptr;
    other.root.right = nullptr;
    other.root.depth = 0;
    pointParamsAt(root.left, this);
    pointParamsAt(root.right, this);
}

void LightningBolt::setBitmap(Bitmap* bitmap) {
    stampBitmap = bitmap;
    const Vec2 oldHalf(halfWidth, halfHeight);
    halfWidth = bitmap != nullptr ? static_cast<float>(bitmap->width >> 1) : 0.0f;
    halfHeight = bitmap != nullptr ? static_cast<float>(bitmap->height >> 1) : 0.0f;
    // The bolt keeps its place on the screen: the old half size is given back before the new
    // one is taken off (for a new bolt the old one is 0).
    const Vec2 shift = oldHalf - Vec2(halfWidth, halfHeight);
    root.start += shift;
    root.end += shift;
    root.recomputeMidpoints();
}

void LightningBolt::setDepth(int32_t newDepth) {
    root.build(newDepth);
}

void LightningBolt::setEndpoints(Vec2 newStart, Vec2 newEnd, bool replace) {
    const Vec2 half(halfWidth, halfHeight);
    root.start = newStart - half;
    root.end = newEnd - half;
    if (replace)
        root.recomputeMidpoints();
}

namespace {

// The polyline of the bolt being drawn; drawing happens on the main thread only.
DynArray<Vec2> boltPoints;

// One stamp with its top-left corner at the point truncated toward zero. A stamp wholly
// outside the target is skipped, which the blit's clipping would do anyway; it also keeps
// far-off or undefined points away from the conversion to int.
void stamp(Bitmap& target, const Bitmap& image, Vec2 pos, int mode) {
    if (!(pos.x > -static_cast<float>(image.width) && pos.x < static_cast<float>(target.width) &&
          pos.y > -static_cast<float>(image.height) && pos.y < static_cast<float>(target.height)))
        return;
    target.blitBlend(image, static_cast<int>(pos.x), static_cast<int>(pos.y), mode);
}

} // namespace

void LightningBolt::draw(Bitmap& target) const {
    if (stampBitmap == nullptr)
        return;
    const Bitmap& image = *stampBitmap;
    const float step = spacing >= MIN_STAMP_SPACING ? spacing : MIN_STAMP_SPACING;

    boltPoints.growBy = 64;
    boltPoints.count = 0;
    boltPoints.append(root.start);
    if (root.left == nullptr) {
        boltPoints.append(root.mid);
    } else {
        root.left->collectMidpoints(boltPoints);
        root.right->collectMidpoints(boltPoints);
    }
    boltPoints.append(root.end);
    // Out of memory the polyline is cut short, and without a point nothing is drawn.
    if (boltPoints.count == 0)
        return;

    // carry: how far the stamps have run past the end of the segments so far; below 0 the
    // next stamp lies -carry beyond it.
    float carry = 0.0f;
    for (int i = 0; i + 1 < boltPoints.count; ++i) {
        const Vec2 from = *boltPoints.at(i);
        const Vec2 to = *boltPoints.at(i + 1);
        Vec2 u = to - from;
        const float length = u.normalize();
        Vec2 pos = from;
        if (carry < 0.0f) {
            if (-carry > length) {
                carry += length;
                continue;
            }
            pos += u * -carry;
        }
        carry += length;
        while (carry > 0.0f) {
            stamp(target, image, pos, blendMode);
            pos += u * step;
            carry -= step;
        }
    }
    stamp(target, image, *boltPoints.at(boltPoints.count - 1), blendMode);
}
