// Paint: colour helpers, ramps, noise, distance functions and the Canvas of the art generator.
#include "tools/artgen/Paint.h"

#include "tools/artgen/StrokeFont.h"

#include <algorithm>

namespace art {

// Bits above the low 24 are ignored. For example 0xFF8000 gives {1, 0.502, 0}.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

// Clamping before rounding keeps the result in 0..255, so a channel brightened past 1 by added
// light saturates instead of spilling into its neighbour in toPixel. 0.5 gives 127.5, which rounds
// to 128.
static uint32_t channel(float v) {
    return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0f));
}

uint32_t toPixel(Rgb c) {
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// t is not clamped: values outside 0..1 extrapolate past a or b, so callers limit t where that
// matters.
Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

Rgb hsv(float hue, float sat, float val) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the turn added below to become
    // 330.
    float h = std::fmod(hue, 360.0f);
    if (h < 0)
        h += 360.0f;
    h /= 60.0f;
    const int i = static_cast<int>(h);
    // f is the position inside the 60 degree sector; q falls and t rises along it while p stays at
    // the floor. Hue 90 at full saturation and value gives h = 1.5, i = 1, f = 0.5 and so {0.5, 1,
    // 0}.
    const float f = h - i;
    const float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    switch (i) {
    case 0:
        return {val, t, p};
    case 1:
        return {q, val, p};
    case 2:
        return {p, val, t};
    case 3:
        return {p, q, val};
    case 4:
        return {t, p, val};
    default:
        return {val, p, q};
    }
}

float luminance(Rgb c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Ramp::Ramp(std::initializer_list<std::pair<float, uint32_t>> list) {
    for (const auto& [t, c] : list)
        stops.emplace_back(t, hex(c));
}

// Needs at least one stop. Positions before the first or after the last stop hold the end colour,
// so t need not be clamped.
Rgb Ramp::at(float t) const {
    if (t <= stops.front().first)
        return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            // With sorted stops t lies above the previous stop here, so two stops at one position
            // make a hard step, not a blend. In chromeRamp, t = 0.415 lies halfway from 0.35 to
            // 0.48 and mixes those two colours equally.
            const float span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 0);
        }
    return stops.back().second;
}

Ramp chromeRamp() {
    return Ramp{{0.0f, 0xF4F8FF},  {0.35f, 0xB8C8DC}, {0.48f, 0x5A6472},
                {0.55f, 0x30343C}, {0.7f, 0x8C98A8},  {1.0f, 0xDCE4EE}};
}

// The two dark stops hold a flat band from 0.52 to 0.62, and both ends return to light.
Ramp metalRamp(uint32_t light, uint32_t mid, uint32_t dark) {
    return Ramp{{0.0f, light}, {0.38f, mid}, {0.52f, dark}, {0.62f, dark}, {0.85f, mid}, {1.0f, light}};
}

// A hash of the grid point: the same x, y and seed give the same value, with no table to store.
// The arithmetic is unsigned so that overflow wraps and negative coordinates are well defined.
static float lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    // The shifts fold the high bits down, since only the low 24 bits are used for the result.
    // Those fit a float exactly, and dividing by 2^24 - 1 spans 0..1 with both ends included.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0f;
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, because a cast rounds towards zero and would break the pattern at
    // the axes. x = -0.3 must fall in cell -1 with tx = 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // The easing has zero slope at 0 and 1, so neighbouring cells join without visible creases
    // along the grid lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// octaves must be at least 1, otherwise the final division is 0 / 0. Dividing by the summed
// weights keeps the result in 0..1: four octaves weigh 0.9375 together.
float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 101u);
        norm += amp;
        // The factor just off 2 and the shifts keep the grid points of the octaves from lining up,
        // which would show as a regular pattern.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.7f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float sdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Symmetry folds the point into one quadrant, the box is shrunk by radius and the distance is then
// reduced by radius, which rounds the corners. For hw 10, hh 5, radius 2 and a point 13 right of
// the centre, qx = 5 and qy = -3, so the result is 5 - 2 = 3.
float sdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    // Clamping the projection to the two ends gives round caps. A segment of zero length counts as
    // a point, which avoids dividing by zero.
    const float t = len2 > 0 ? clamp01((px * vx + py * vy) / len2) : 0;
    return std::hypot(px - vx * t, py - vy * t);
}

float sdCapsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    return sdSegment(x, y, ax, ay, bx, by) - r;
}

// The inner corners of the star are put at cos(pi / sides) of r, exactly on the middle of each
// polygon edge, so the outline becomes straight. r is therefore the distance to the corners, not
// to the edges.
float sdPolygon(float x, float y, float cx, float cy, float r, int sides, float rotation) {
    return sdStar(x, y, cx, cy, r, std::cos(3.14159265f / sides), sides, rotation);
}

float sdStar(float x, float y, float cx, float cy, float r, float innerRatio, int points, float rotation) {
    // Distance to the closed outline through alternating outer and inner corners, signed by
    // an even-odd inside test.
    const int n = points * 2;
    float best = 1e9f;
    bool in = false;
    float px = 0, py = 0;
    // The loop runs to n inclusive so the first corner comes round again and closes the outline.
    // Step 0 only sets the start point.
    for (int i = 0; i <= n; ++i) {
        // The quarter turn taken off puts the first outer corner straight up at rotation 0, as y
        // grows downwards.
        const float ang = rotation + i * 3.14159265f / points - 1.5707963f;
        const float rr = (i % 2 == 0) ? r : r * innerRatio;
        const float qx = cx + std::cos(ang) * rr, qy = cy + std::sin(ang) * rr;
        if (i > 0) {
            best = std::min(best, sdSegment(x, y, px, py, qx, qy));
            // Comparing with > on both ends counts a corner shared by two edges once, and skips
            // horizontal edges, so the division by qy - py is never by zero.
            if (((py > y) != (qy > y)) && (x < (qx - px) * (y - py) / (qy - py) + px))
                in = !in;
        }
        px = qx;
        py = qy;
    }
    return in ? -best : best;
}

float sdTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    const float d = std::min(
        {sdSegment(x, y, ax, ay, bx, by), sdSegment(x, y, bx, by, cx, cy), sdSegment(x, y, cx, cy, ax, ay)});
    // The sign tells which side of the edge p to q the point lies on. Accepting all signs positive
    // or all negative below makes the corner order, clockwise or not, irrelevant.
    auto side = [&](float px, float py, float qx, float qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    const bool in = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return in ? -d : d;
}

// covers takes its size from pixels, which relies on pixels being declared before it in the class.
Canvas::Canvas(int width, int height)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height), covers(pixels.size(), 0.0f) {}

void Canvas::over(int x, int y, Rgb c, float a) {
    if (!inside(x, y) || a <= 0)
        return;
    a = clamp01(a);
    Rgb& p = pixels[y * w + x];
    p = p * (1 - a) + c * a;
    float& cv = covers[y * w + x];
    // Coverage builds up as layers do: two layers of 0.5 give 0.75, and it never passes 1.
    cv = cv + a * (1 - cv);
}

void Canvas::add(int x, int y, Rgb c) {
    if (!inside(x, y))
        return;
    Rgb& p = pixels[y * w + x];
    p = p + c;
    float& cv = covers[y * w + x];
    // A light of 0.25 in its brightest channel already counts as full coverage. The strongest
    // single light decides, so many faint ones do not add up to a solid pixel.
    cv = std::max(cv, clamp01(std::max({c.r, c.g, c.b}) * 4));
}

void Canvas::fill(Rgb c) {
    std::fill(pixels.begin(), pixels.end(), c);
    std::fill(covers.begin(), covers.end(), 1.0f);
}

void Canvas::scale(float k) {
    for (Rgb& p : pixels)
        p = p * k;
}

void Canvas::glow(float cx, float cy, float radius, Rgb c, float strength) {
    // At 2.6 radii the falloff is exp(-6.76), about 0.001, less than half a step of an 8-bit
    // channel at strength 1, so cutting off there leaves no visible edge. radius must not be zero.
    const int r = static_cast<int>(radius * 2.6f) + 1;
    light(static_cast<int>(cx) - r, static_cast<int>(cy) - r, static_cast<int>(cx) + r + 1,
          static_cast<int>(cy) + r + 1, [&](float x, float y) {
              const float d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
              return c * (strength * std::exp(-d2));
          });
}

void Canvas::paste(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const float a = src.cover(x, y);
            if (a <= 0 || !inside(x + dx, y + dy))
                continue;
            // The source colour is already painted over black: lay it on with its coverage.
            Rgb& p = pixels[(y + dy) * w + x + dx];
            // Multiplying the source by a again would darken soft edges: a half covered white
            // pixel already holds 0.5 and would drop to 0.25.
            p = p * (1 - a) + src.colour(x, y);
            float& cv = covers[(y + dy) * w + x + dx];
            cv = cv + a * (1 - cv);
        }
}

// A box wholly outside ends up with its start at or past its end, so the callers' loops do not
// run.
void Canvas::clipBox(int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w);
    y1 = std::min(y1, h);
}

void Canvas::toBitmap(Bitmap& out, Store store) const {
    out.create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = cover(x, y);
            uint32_t p = toPixel(colour(x, y));
            switch (store) {
            case Store::Keyed:
                // Faint fringes become background so the key leaves clean edges.
                p = a < 0.2f ? 0 : (p == 0 ? 0x010101 : p);
                break;
            case Store::Opaque:
                break;
            case Store::Additive: {
                // Light fades out over the two outermost pixels, so the picture leaves no
                // visible rectangle when added.
                const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                // The outermost pixels get factor 0 and the next ones 0.5.
                p = edge >= 2 ? p : toPixel(colour(x, y) * (edge * 0.5f));
                break;
            }
            case Store::Magenta:
                p = a < 0.5f ? 0xFF00FF : (p == 0xFF00FF ? 0xFE00FF : p);
                break;
            case Store::Mask:
                p = a < 0.5f ? 0 : 0xFFFFFF;
                break;
            }
            out.pixels[y * w + x] = p;
        }
}

Rgb sphereShade(float dx, float dy, float r, Rgb base, float specular) {
    const float nx = dx / r, ny = dy / r;
    const float nz2 = 1 - nx * nx - ny * ny;
    // Soft edges are painted up to half a pixel outside the sphere, where nz2 is negative and the
    // root would be NaN; such points shade as the rim.
    const float nz = nz2 > 0 ? std::sqrt(nz2) : 0;
    // Light from the top left, towards the viewer.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    const float hz = nz * 0.85f + (nx * lx + ny * ly) * 0.5f;
    // The high power keeps the highlight small: hz = 0.9 is already down to about 0.08.
    const float spec = std::pow(std::max(0.0f, hz), 24.0f) * specular;
    const float rim = std::pow(1 - nz, 3.0f) * 0.35f;
    return base * (0.18f + 0.9f * diffuse) + Rgb{1, 1, 1} * spec + base * rim;
}

void paintStrokes(Canvas& c, const std::vector<Segment>& strokes, float r, Rgb col, float outline,
                  float bevel) {
    if (strokes.empty())
        return;
    float bx0, by0, bx1, by1;
    strokeBounds(strokes, bx0, by0, bx1, by1);
    // The box must hold the bar, its outline and the soft edge, or the strokes would be cut off at
    // the sides.
    const float pad = r + outline + 2;
    const int x0 = static_cast<int>(bx0 - pad), y0 = static_cast<int>(by0 - pad);
    const int x1 = static_cast<int>(bx1 + pad) + 1, y1 = static_cast<int>(by1 + pad) + 1;
    // The outline is a wider, darker copy laid down first; the bars then cover its middle and
    // leave only the border showing.
    if (outline > 0)
        c.shape(
            x0, y0, x1, y1, [&](float x, float y) { return distanceToStrokes(strokes, x, y) - r - outline; },
            [&](float, float, float) { return col * 0.12f; });
    // A negative bevel stands for the half-width, so the slope reaches the centre line of the bar.
    const float bw = bevel < 0 ? r : bevel;
    auto dist = [&](float x, float y) { return distanceToStrokes(strokes, x, y) - r; };
    c.shape(x0, y0, x1, y1, dist, [&](float x, float y, float d) {
        const float b = bevelLight(dist, x, y, d, bw);
        return b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.6f) : col * (1 + b * 0.5f);
    });
}

} // namespace art
