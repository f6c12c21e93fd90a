// The space-gas particles: tinting the cloud images and drawing the clouds, opaque where they
// stand alone and additive where they overlap.
#include "graphics/GasParticleSystem.h"

#include "graphics/Bitmap.h"
#include "graphics/ColourConversion.h"

#include <algorithm>
#include <utility>
#include <vector>

GasParticleSystem gasParticles;

GasParticleSystem::GasParticleSystem() {
    images.growBy = 1;
}

void GasParticleSystem::tintGasImage(Bitmap& image, float hue, float saturation) {
    uint32_t table[256];
    table[0] = 0;
    for (uint32_t g = 1; g < 256; ++g)
        table[g] = withHueSaturation(g * 0x010101u, hue, saturation);
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (image.pixels != nullptr) {
        for (std::size_t i = 0; i < count; ++i)
            image.pixels[i] = table[(image.pixels[i] >> 8) & 0xFFu];
    }

    const int32_t height = image.height;
    if (height > tallestHeight) {
        top -= height - tallestHeight;
        tallestHeight = height;
    }
    const int32_t area = static_cast<int32_t>(image.width) * image.height;
    if (images.count == 0 || area > largestArea)
        largestArea = area;
    if (images.count == 0 || area < smallestArea)
        smallestArea = area;
    images.append(&image);
}

const Bitmap* GasParticleSystem::cloudImage(const FloatParticle& cloud) const {
    return cloud.userWord < static_cast<uint32_t>(images.count) ? *images.at(static_cast<int>(cloud.userWord))
                                                                : nullptr;
}

void GasParticleSystem::clearClouds() {
    destroy();
    images.clear();
    tallestHeight = 0;
    largestArea = 0;
    smallestArea = 0;
}

namespace {

struct Box {
    int left, top, right, bottom; // right and bottom exclusive

    bool empty() const { return left >= right || top >= bottom; }
    int64_t area() const { return static_cast<int64_t>(right - left) * (bottom - top); }
};

// Boxes that share pixels or only touch along an edge or at a corner.
bool overlapsOrTouches(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Clouds live inside the particle bounds; a coordinate far outside any screen (or not a
// number) is put far off it rather than converted.
int cloudPixel(float value) {
    return value > -1e6f && value < 1e6f ? static_cast<int>(value) : -2000000;
}

struct CloudDraw {
    const Bitmap* image;
    Box full;    // the image's place on the screen
    Box clipped; // the part inside the clip rectangle
    int64_t key;
    bool later;
};

} // namespace

void GasParticleSystem::drawGasClouds(Bitmap& target, bool showOutlines) {
    const Box clip{clipLeft, clipTop, clipRight, clipBottom};
    std::vector<CloudDraw> clouds;
    clouds.reserve(static_cast<std::size_t>(particles.count));
    for (int i = 0; i < particles.count; ++i) {
        const FloatParticle& p = *particles.at(i);
        const Bitmap* image = cloudImage(p);
        if (image == nullptr)
            continue;
        CloudDraw cloud{image, {}, {}, 0, false};
        cloud.full.left = cloudPixel(p.x) - image->width / 2;
        cloud.full.top = cloudPixel(p.y);
        cloud.full.right = cloud.full.left + image->width;
        cloud.full.bottom = cloud.full.top + image->height;
        cloud.clipped = Box{std::max(cloud.full.left, clip.left), std::max(cloud.full.top, clip.top),
                            std::min(cloud.full.right, clip.right), std::min(cloud.full.bottom, clip.bottom)};
        cloud.key = cloud.clipped.empty() ? cloud.full.area() : cloud.clipped.area();
        clouds.push_back(cloud);
    }

    // The largest visible clouds first, so that they take the opaque path.
    for (std::size_t i = 0; i < clouds.size(); ++i)
        for (std::size_t j = i + 1; j < clouds.size(); ++j)
            if (clouds[j].key > clouds[i].key)
                std::swap(clouds[i], clouds[j]);

    // The playfield is black under the gas, so a cloud that overlaps nothing is copied.
    std::vector<const Box*> opaque;
    opaque.reserve(clouds.size());
    for (CloudDraw& cloud : clouds) {
        const Box& c = cloud.clipped;
        cloud.later = c.empty() || std::any_of(opaque.begin(), opaque.end(), [&](const Box* drawn) {
                          return overlapsOrTouches(c, *drawn);
                      });
        if (cloud.later)
            continue;
        target.blitRect(*cloud.image, c.left - cloud.full.left, c.top - cloud.full.top, c.right - c.left,
                        c.bottom - c.top, c.left, c.top);
        if (showOutlines)
            target.frameRect(c.left, c.top, c.right, c.bottom, 0x00FF00, 255);
        opaque.push_back(&c);
    }
    for (const CloudDraw& cloud : clouds) {
        const Box& c = cloud.clipped;
        if (!cloud.later || c.empty())
            continue;
        target.blitBlendRect(*cloud.image, c.left - cloud.full.left, c.top - cloud.full.top, c.right - c.left,
                             c.bottom - c.top, c.left, c.top, BLEND_ADD);
        if (showOutlines)
            target.frameRect(c.left, c.top, c.right, c.bottom, 0xFF0000, 255);
    }
}
