// Paint: the drawing helpers of the art generator. A Canvas is a float colour image painted
// over black with a coverage channel (how much of a pixel belongs to a shape); shapes are
// given as signed distance functions, so edges come out anti-aliased, and the helpers for
// gradients, metal ramps, sphere and bevel shading, noise and glows work on it.
#pragma once

#include "graphics/Bitmap.h"
#include "tools/artgen/StrokeFont.h"
#include "tools/common/SeededRandom.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// 0xRRGGBB to 0..1 channels and back (rounded, clamped).
Rgb hex(uint32_t rgb);
uint32_t toPixel(Rgb c);
Rgb mix(Rgb a, Rgb b, float t);
// Hue in degrees, saturation and value 0..1.
Rgb hsv(float hue, float sat, float val);
float luminance(Rgb c);

inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A colour gradient through stops at positions 0..1 (sorted).
class Ramp {
public:
    Ramp(std::initializer_list<std::pair<float, uint32_t>> stops);
    Rgb at(float t) const;

private:
    std::vector<std::pair<float, Rgb>> stops;
};

// The space-age metals: chrome and the tinted metals reflect a bright sky over a dark
// horizon band, as polished metal does.
Ramp chromeRamp();
Ramp metalRamp(uint32_t light, uint32_t mid, uint32_t dark);

// The seed of an image comes from its name, so each image is the same whatever order the
// images are drawn in.
using toolgen::Rng;
using toolgen::seedOf;

// Smooth value noise in 0..1 and its fractal sum (octaves halving in size).
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves);

// Signed distances in pixels (negative inside).
float sdCircle(float x, float y, float cx, float cy, float r);
float sdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float radius);
float sdSegment(float x, float y, float ax, float ay, float bx, float by);
float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float r);
// A regular polygon (sides >= 3) or a star (inner radius ratio < 1, points = sides).
float sdPolygon(float x, float y, float cx, float cy, float r, int sides, float rotation);
float sdStar(float x, float y, float cx, float cy, float r, float innerRatio, int points, float rotation);
float sdTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// Coverage of a pixel whose centre lies at signed distance d from an edge.
inline float coverage(float d) {
    return clamp01(0.5f - d);
}

// How pixels are stored when a canvas becomes a Bitmap.
enum class Store {
    Keyed,    // sprite on black: outside = 0, inside never exactly 0 (0x010101 instead)
    Opaque,   // every pixel as painted
    Additive, // light on black (zero pixels draw nothing)
    Magenta,  // outside = 0xFF00FF, inside never exactly magenta
    Mask,     // inside = white, outside = 0
};

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return w; }
    int height() const { return h; }
    Rgb& colour(int x, int y) { return pixels[y * w + x]; }
    const Rgb& colour(int x, int y) const { return pixels[y * w + x]; }
    float cover(int x, int y) const { return covers[y * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    // Paints c with opacity a over the pixel; coverage grows accordingly.
    void over(int x, int y, Rgb c, float a);
    // Adds light; coverage follows the light's strength.
    void add(int x, int y, Rgb c);
    void fill(Rgb c);
    // Darkens or lightens every covered pixel.
    void scale(float k);

    // Paints every pixel of the box [x0,x1) x [y0,y1) (clipped) whose distance is below
    // half a pixel with paint(x, y, d); x and y are the pixel centre.
    template <class Dist, class Paint>
    void shape(int x0, int y0, int x1, int y1, Dist dist, Paint paint, float opacity = 1.0f) {
        clipBox(x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float d = dist(px, py);
                const float a = coverage(d);
                if (a > 0)
                    over(x, y, paint(px, py, d), a * opacity);
            }
    }
    template <class Dist, class Paint> void shape(Dist dist, Paint paint, float opacity = 1.0f) {
        shape(0, 0, w, h, dist, paint, opacity);
    }
    // Adds light(x, y) to every pixel of the box.
    template <class Light> void light(int x0, int y0, int x1, int y1, Light lightAt) {
        clipBox(x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                add(x, y, lightAt(x + 0.5f, y + 0.5f));
    }
    template <class Light> void light(Light lightAt) { light(0, 0, w, h, lightAt); }

    // A round glow: light falling off as exp(-(r / radius)^2), strength at the centre.
    void glow(float cx, float cy, float radius, Rgb c, float strength = 1.0f);
    // A soft drop shadow under the covered pixels would need a second pass; this darkens a
    // shape-shaped area offset by (dx, dy) before the shape is painted.
    template <class Dist> void shadow(Dist dist, float dx, float dy, float softness, float strength) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = dist(x + 0.5f - dx, y + 0.5f - dy);
                const float a = clamp01(0.5f - d / softness) * strength;
                if (a > 0)
                    over(x, y, Rgb{}, a);
            }
    }

    // Copies another canvas in at (dx, dy) (its colour over this one by its coverage).
    void paste(const Canvas& src, int dx, int dy);

    void toBitmap(Bitmap& out, Store store) const;

private:
    void clipBox(int& x0, int& y0, int& x1, int& y1) const;
    int w, h;
    std::vector<Rgb> pixels;
    std::vector<float> covers;
};

// Lighting helpers. Light comes from the top left.
// A sphere's shade at offset (dx, dy) from its centre, for radius r: diffuse, a sharp
// highlight and a rim glow; base is the body colour.
Rgb sphereShade(float dx, float dy, float r, Rgb base, float specular = 1.0f);
// The bevel of a shape at distance d inside (d < 0) for a bevel of the given width: the
// numeric gradient of dist gives the facing; lit edges face up-left.
template <class Dist> float bevelLight(Dist dist, float x, float y, float d, float width) {
    if (-d >= width)
        return 0;
    const float gx = dist(x + 0.5f, y) - dist(x - 0.5f, y);
    const float gy = dist(x, y + 0.5f) - dist(x, y - 0.5f);
    const float len = std::sqrt(gx * gx + gy * gy) + 1e-6f;
    // The outward normal is the gradient; faces pointing up-left catch the light.
    const float facing = (-gx - gy) / (len * 1.41421356f);
    const float edge = 1.0f - (-d) / width;
    return facing * edge;
}

// The look shared by bricks, items and buttons: a body of the shape dist in base colour,
// darker towards its bottom (rows top..bottom), a lit bevel of the given width, a glossy
// reflection over its upper part and a dark rim.
struct BodyLook {
    Rgb base;
    float bevel = 2.0f;
    float gloss = 0.45f;
    float rim = 0.5f;
};
template <class Dist>
void paintBody(Canvas& c, int x0, int y0, int x1, int y1, Dist dist, const BodyLook& look,
               float opacity = 1.0f) {
    const float top = static_cast<float>(y0), span = static_cast<float>(y1 - y0);
    c.shape(
        x0, y0, x1, y1, dist,
        [&](float x, float y, float d) {
            const float t = clamp01((y - top) / span);
            Rgb col = look.base * (1.2f - 0.5f * t);
            const float b = bevelLight(dist, x, y, d, look.bevel);
            col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.55f) : col * (1 + b * 0.6f);
            if (t < 0.5f && -d > look.bevel * 0.5f)
                col = mix(col, Rgb{1, 1, 1}, look.gloss * smoothstep(0.5f, 0.1f, t));
            if (d > -1.0f)
                col = col * (1 - look.rim);
            return col;
        },
        opacity);
}

// Strokes (see StrokeFont) drawn as bevelled bars of half-width r in colour col, with a dark
// outline of the given width around them.
void paintStrokes(Canvas& c, const std::vector<Segment>& strokes, float r, Rgb col, float outline = 1.0f,
                  float bevel = -1.0f);

} // namespace art
