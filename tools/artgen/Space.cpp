// Space: the shared star and nebula motifs, the ten drifting background pictures (on black,
// since the game adds, subtracts, ORs or XORs them into the field) and the thirteen grey
// space-gas clouds (the game tints them by their green channel), stored as colour JPEGs.
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {

// The draws come in a fixed order of x, y, brightness and tint, so one seed repeats the same sky.
// An extra draw inside the loop would move all the stars after it. Light is added, so whatever is
// already on the canvas shows through.
void paintStarfield(Canvas& c, uint64_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(0, static_cast<float>(c.width())), y = rng.range(0, static_cast<float>(c.height()));
        // Cubing favours faint stars: a draw of 0.5 gives 0.125, and only draws above about 0.79
        // pass the glow test below.
        const float b = std::pow(rng.uniform(), 3.0f);
        const Rgb tint = mix(hex(0xA8C8FF), hex(0xFFE8C8), rng.uniform());
        if (b > 0.5f)
            c.glow(x, y, 1.2f + b, tint, 0.3f + 0.5f * b);
        // The floor of 0.25 keeps the faintest star visible. A position on the far border is
        // dropped by the bounds check in add.
        c.add(static_cast<int>(x), static_cast<int>(y), tint * (0.25f + 0.75f * b));
    }
}

// Two independent noise fields are used: n shapes the cloud and m picks the colour between a and
// b. A larger scale gives broader clouds.
void paintNebula(Canvas& c, uint32_t seed, Rgb a, Rgb b, float scale, float strength) {
    c.light([&](float x, float y) {
        const float n = fbm(x / scale, y / scale, seed, 5);
        // The offset and the other seed keep the colour from following the density.
        const float m = fbm(x / scale + 31.7f, y / scale + 11.3f, seed + 7, 4);
        // Noise below 0.35 gives no light at all, which leaves dark gaps for the stars, and the
        // power thins the edges. n = 0.575 is halfway, so the density is 0.5 to the power 1.6,
        // about 0.33.
        const float density = std::pow(smoothstep(0.35f, 0.8f, n), 1.6f);
        return mix(a, b, m) * (density * strength);
    });
}

namespace {

// A planet lit from the upper left, with bands and an optional ring.
void planet(Canvas& c, float cx, float cy, float r, Rgb light, Rgb dark, uint32_t seed, bool ring, bool craters) {
    // An approximate distance to an ellipse reaching 2.1 r sideways and 0.5 r up and down. The
    // scaling is exact only vertically, so the band is wider at the sides, like a ring seen at a
    // slant: for r = 70 its half-width is 4.2 pixels above the centre but about 17.6 at the sides.
    auto ringDist = [&](float x, float y) {
        const float u = (x - cx) / (r * 2.1f), v = (y - cy) / (r * 0.5f);
        return std::fabs(std::hypot(u, v) - 1) * r * 0.5f - r * 0.06f;
    };
    // The larger of two distances is the overlap of two shapes, here the ring and everything above
    // the centre line. It has to be painted before the disc, which then hides its middle.
    if (ring) // the half of the ring behind the planet
        c.shape([&](float x, float y) { return std::max(ringDist(x, y), y - cy); },
                [&](float x, float, float) { return mix(light, dark, std::fabs(x - cx) / (r * 2.2f)) * 0.8f; });
    c.shape([&](float x, float y) { return sdCircle(x, y, cx, cy, r); },
            [&](float x, float y, float) {
                // The noise is stretched ten times further in x than in y, which turns its blobs
                // into horizontal bands. For r = 100 the cells are 80 by 8 pixels.
                const float bands = fbm(x / (r * 0.8f), y / (r * 0.08f), seed, 4);
                Rgb base = mix(dark, light, bands);
                if (craters) {
                    const float n = fbm(x / (r * 0.15f), y / (r * 0.15f), seed + 3, 3);
                    // Finer noise scales the brightness between 0.75 and 1.25, so the bands still
                    // show through.
                    base = base * (0.75f + 0.5f * smoothstep(0.45f, 0.6f, n));
                }
                return sphereShade(x - cx, y - cy, r, base, 0.15f);
            });
    if (ring) // the half in front
        c.shape([&](float x, float y) { return std::max(ringDist(x, y), cy - y); },
                [&](float x, float, float) { return mix(light, dark, std::fabs(x - cx) / (r * 2.2f)); });
}

void galaxy(Canvas& c, float cx, float cy, float r, float tilt, Rgb core, Rgb arms, uint32_t seed) {
    c.light([&](float x, float y) {
        // Dividing by tilt flattens the disc: with r = 150 and tilt 0.28 it reaches 42 pixels
        // vertically where it reaches 150 sideways. tilt must not be zero.
        const float dx = x - cx, dy = (y - cy) / tilt;
        const float d = std::hypot(dx, dy) / r;
        const float ang = std::atan2(dy, dx);
        // Doubling the angle gives two arms and also hides the jump of atan2 at the left, since a
        // full turn becomes two whole periods. The logarithm winds the arms, and 0.05 keeps it
        // finite at the centre.
        const float spiral = 0.5f + 0.5f * std::cos(2 * ang - 5.5f * std::log(d + 0.05f));
        const float n = fbm(x * 0.04f, y * 0.04f, seed, 4);
        const float arm = std::pow(spiral, 3.0f) * std::exp(-d * 2.2f) * (0.6f + 0.8f * n);
        // The core fades fast: at d = 0.13, 17 pixels for r = 130, it is down to about a third.
        return arms * (arm * 1.2f) + core * std::exp(-d * d * 60.0f) * 1.2f;
    });
}

void backgroundJobs(ArtJobs& jobs) {
    for (int i = 0; i < 10; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "background\\%02d.bmp", i);
        const std::string entry = name;
        // The job captures its name and number by value, because the loop's variables are gone by
        // the time it runs.
        jobs.push_back({entry, [entry, i](ArtSink& sink) {
                            constexpr int S = 320;
                            Canvas c(S, S);
                            // The seed depends on the name alone, so renaming an entry changes its
                            // picture, while adding or reordering jobs does not.
                            const uint32_t seed = static_cast<uint32_t>(seedOf(entry));
                            switch (i) {
                            case 0:
                                planet(c, 160, 160, 70, hex(0xF0D090), hex(0x905830), seed, true, false);
                                break;
                            case 1:
                                galaxy(c, 160, 160, 130, 0.7f, hex(0xFFF0D0), hex(0x6090FF), seed);
                                break;
                            case 2:
                                planet(c, 160, 160, 120, hex(0x80C8FF), hex(0x204080), seed, false, false);
                                break;
                            case 3:
                                paintNebula(c, seed, hex(0xFF4090), hex(0x30C0C0), 70, 1.2f);
                                break;
                            case 4:
                                planet(c, 160, 160, 100, hex(0xC8C8C8), hex(0x585858), seed, false, true);
                                break;
                            case 5: {
                                Rng rng(seed);
                                for (int s = 0; s < 160; ++s) {
                                    // The power draws the stars towards the middle: a draw of 0.25
                                    // lands 15 pixels from the centre, not 30.
                                    const float r = 120 * std::pow(rng.uniform(), 1.5f), a = rng.range(0, 6.283f);
                                    c.glow(160 + r * std::cos(a), 160 + r * std::sin(a), rng.range(0.8f, 2.5f),
                                           mix(hex(0xA0C0FF), hex(0xFFE0A0), rng.uniform()), rng.range(0.4f, 1.0f));
                                }
                                break;
                            }
                            case 6:
                                galaxy(c, 160, 160, 150, 0.28f, hex(0xFFE0B0), hex(0xE0A0FF), seed);
                                break;
                            case 7:
                                planet(c, 160, 160, 90, hex(0xFF8050), hex(0x602010), seed, true, true);
                                break;
                            case 8: // comet: a bright head and a long fading tail
                                c.light([](float x, float y) {
                                    // Turns the point into the comet's own axes: u runs along it,
                                    // zero at the head and negative in the tail, and v runs
                                    // across. 0.8 and 0.6 form a unit vector, so lengths stay in
                                    // pixels. The point (170, 10) gives u = -100, v = 0.
                                    const float u = (x - 250) * 0.8f + (y - 70) * 0.6f, v = -(x - 250) * 0.6f + (y - 70) * 0.8f;
                                    // The tail widens and fades with distance: at u = -100 the
                                    // divisor has grown from 4 to 39 and the brightness is about
                                    // 0.63. The test on u also keeps that divisor positive.
                                    const float tail =
                                        u < 0 ? std::exp(-v * v / (4 - u * 0.35f)) * std::exp(u / 220.0f) : 0.0f;
                                    return hex(0x80D0FF) * tail + Rgb{1, 1, 1} * std::exp(-(u * u + v * v) / 30.0f);
                                });
                                break;
                            // Numbers from 9 up land here, so a longer loop would need its own
                            // cases. Stretching y by 1.2 makes the ring 90 pixels wide from the
                            // centre but 75 high.
                            default: // a ring nebula
                                c.light([&](float x, float y) {
                                    const float d = std::hypot(x - 160, (y - 160) * 1.2f);
                                    const float n = fbm(x * 0.03f, y * 0.03f, seed, 4);
                                    const float ring = std::exp(-(d - 90) * (d - 90) / 500.0f) * (0.5f + n);
                                    return mix(hex(0x40FFC0), hex(0xFF6040), clamp01(d / 140)) * ring;
                                });
                                break;
                            }
                            sink.bmp(entry, c, Store::Additive);
                        }});
    }
}

// 13 is prime, so multiplying i by 7 or 5 and taking the remainder visits each of 0..12 once: no
// two clouds share a width or a height. i = 1 gives 271 x 147.
void gasJobs(ArtJobs& jobs) {
    for (int i = 0; i < 13; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        const std::string entry = name;
        jobs.push_back({entry, [entry, i](ArtSink& sink) {
                            // Sizes from 96 x 72 up to 416 x 260, so the clouds drift at
                            // different speeds.
                            const int w = 96 + (i * 7 % 13) * 25, h = 72 + (i * 5 % 13) * 15;
                            Canvas c(w, h);
                            const uint32_t seed = static_cast<uint32_t>(seedOf(entry));
                            // Tying the noise to the shorter side gives small and large clouds a
                            // similar number of puffs.
                            const float scale = std::min(w, h) * 0.35f;
                            c.light([&](float x, float y) {
                                const float u = (x - w * 0.5f) / (w * 0.5f), v = (y - h * 0.5f) / (h * 0.5f);
                                // This reaches zero on the ellipse that touches the four sides, so
                                // the corners stay black and no cloud is cut off by its picture's
                                // border.
                                const float fall = clamp01(1 - (u * u + v * v));
                                const float n = fbm(x / scale, y / scale, seed, 5);
                                const float g = std::pow(fall, 1.3f) * smoothstep(0.3f, 0.75f, n) * 0.9f;
                                return Rgb{g, g, g};
                            });
                            sink.jpeg(entry, c, 85);
                        }});
    }
}

} // namespace

// Only queues the jobs; the painting happens when each one is called with a sink.
void addSpaceArt(ArtJobs& jobs) {
    backgroundJobs(jobs);
    gasJobs(jobs);
}

} // namespace art
