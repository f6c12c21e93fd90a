// Effects: the animated effect frames (electric overlay, the three spark prototypes, the
// metal shine, the four shots, the two decorative liquids), the flying saucer and the
// ending's firework shapes. Additive art is drawn on pure black; sprites are keyed.
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {
namespace {

// Queues the jobs that paint the effect sprites. addEffectArt calls one function per family, and
// each appends to the shared list without drawing anything itself. A job's lambda builds a Canvas,
// paints it from distances to shapes (negative inside) or strokes, and hands it to the sink under
// the name it was queued with. Names come from a format and a frame number, cut by snprintf after
// 95 characters. The lambdas hold copies of their loop values because they outlive the iteration
// that made them. Frames share no state, so movement is worked out from the frame number.
std::string numbered(const char* format, int frame) {
    char name[96];
    std::snprintf(name, sizeof name, format, frame);
    return name;
}

// A jagged bolt between two points, by midpoint displacement.
void jagged(std::vector<Segment>& out, float ax, float ay, float bx, float by, float rough, Rng& rng, int depth) {
    // Each level doubles the segment count, so depth 3 gives 8 segments. The two halves meet at
    // the same displaced midpoint and the outer ends stay put, which keeps the bolt unbroken.
    if (depth == 0) {
        out.push_back({ax, ay, bx, by});
        return;
    }
    // The offset shrinks to 55% per level: starting at 4, midpoints shift by up to 4, then 2.2,
    // then 1.21 pixels on each axis, big bends first and small kinks last. x draws from rng before
    // y, and the first half recurses before the second; another order gives another bolt for the
    // same seed.
    const float mx = (ax + bx) * 0.5f + rng.range(-rough, rough), my = (ay + by) * 0.5f + rng.range(-rough, rough);
    jagged(out, ax, ay, mx, my, rough * 0.55f, rng, depth - 1);
    jagged(out, mx, my, bx, by, rough * 0.55f, rng, depth - 1);
}

// Glowing strokes: a white-hot core inside a coloured halo.
void glowStrokes(Canvas& c, const std::vector<Segment>& s, Rgb col, float core, float halo) {
    c.light([&](float x, float y) {
        const float d = distanceToStrokes(s, x, y);
        // The colour falls to 37% at a distance of halo. The white part fades linearly and ends at
        // core: with core 0.7 it adds 0.56 on the stroke itself and nothing from 0.7 pixels
        // outwards.
        return col * std::exp(-(d * d) / (halo * halo)) + Rgb{1, 1, 1} * clamp01(core - d) * 0.8f;
    });
}

void electric(ArtJobs& jobs) {
    for (int f = 0; f < 6; ++f) {
        const std::string entry = numbered("effects\\elec%02d.bmp", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            constexpr int S = 24;
                            Canvas c(S, S);
                            // Seeding from the entry name ties the random sequence to the frame,
                            // not to the order in which jobs run.
                            Rng rng(seedOf(entry));
                            std::vector<Segment> s;
                            for (int i = 0; i < 3; ++i) {
                                // Both ends of a bolt lie on a circle of radius 10 around the
                                // centre, 1.5 to 3 radians apart. That makes chords of about 14 to
                                // 20 pixels, so no bolt collapses to a dot, and leaves 2 pixels
                                // between its ends and the canvas edge.
                                const float a0 = rng.range(0, 6.283f) + f, a1 = a0 + rng.range(1.5f, 3.0f);
                                jagged(s, 12 + 10 * std::cos(a0), 12 + 10 * std::sin(a0), 12 + 10 * std::cos(a1),
                                       12 + 10 * std::sin(a1), 4, rng, 3);
                            }
                            glowStrokes(c, s, hex(0x5080FF), 0.7f, 1.4f);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

// A spark: rays of light that grow then fade over the frames.
void sparkFamily(ArtJobs& jobs, const char* format, int frames, int size, uint32_t colour, int rays) {
    for (int f = 0; f < frames; ++f) {
        const std::string entry = numbered(format, f);
        jobs.push_back({entry, [=](ArtSink& sink) {
                            Canvas c(size, size);
                            const float half = size * 0.5f;
                            // Runs from 1/frames to exactly 1, so the first frame already shows
                            // some growth.
                            const float t = (f + 1.0f) / frames;
                            // With half = 8 and 7 frames the long rays measure about 4.9 in frame
                            // 0, peak near 7.5 in frames 2 and 3 and shrink to 2.8 in frame 6. The
                            // factor tops out at 0.95, which keeps ray ends inside the canvas.
                            const float len = half * (0.35f + 0.6f * std::sin(t * 3.14159f));
                            // frames / 2 is an integer division: 7 frames stay at full brightness
                            // up to frame 3, then drop by a seventh each to 4/7 in the last. The
                            // spark never fades to black within its own frames.
                            const float fade = f < frames / 2 ? 1.0f : 1.0f - (f - frames / 2) / static_cast<float>(frames);
                            std::vector<Segment> s;
                            for (int i = 0; i < rays; ++i) {
                                const float a = i * 6.2831853f / rays + f * 0.2f;
                                // Long and short rays alternate. This needs an even ray count;
                                // with an odd one the first and last ray would both be long and
                                // sit side by side.
                                const float l = (i % 2 == 0) ? len : len * 0.55f;
                                s.push_back({half, half, half + std::cos(a) * l, half + std::sin(a) * l});
                            }
                            c.light([&](float x, float y) {
                                const float d = distanceToStrokes(s, x, y);
                                const float r = std::hypot(x - half, y - half);
                                return (hex(colour) * std::exp(-d * d / 0.8f) + Rgb{1, 1, 1} * std::exp(-r * r / 2.0f)) *
                                       fade;
                            });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

void shine(ArtJobs& jobs) {
    for (int f = 0; f < 5; ++f) {
        const std::string entry = numbered("effects\\bmshine%02d.bmp", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(25, 14);
                            // The band's centre steps through x = -2, 5, 12, 19 and 26, entering
                            // at the left edge and leaving past the right one of the 25 pixel
                            // canvas.
                            const float pos = -2 + f * 7.0f;
                            c.light([&](float x, float y) {
                                // The y term slants the band: its centre line is 4.9 pixels
                                // further right at the top edge than at mid-height, and as much
                                // further left at the bottom.
                                const float band = std::fabs(x - pos + (y - 7) * 0.7f);
                                // Light is added wherever the function returns a colour, so the
                                // rounded outline has to be multiplied in to keep the band off the
                                // corners.
                                const float inside = coverage(sdRoundBox(x, y, 12.5f, 7, 12.5f, 7, 3));
                                return Rgb{1, 1, 0.95f} * (0.85f * clamp01(1 - band / 2.5f) * inside);
                            });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

void shots(ArtJobs& jobs) {
    // Copied whole into each job. The format pointer refers to a string literal, so the copy stays
    // valid after SHOTS is gone.
    struct Shot {
        const char* format;
        int frames, w, h;
        uint32_t colour;
        int kind; // 0 bolt, 1 orb, 2 beam, 3 fireball
    };
    constexpr Shot SHOTS[] = {{"effects\\bullet%02d.bmp", 6, 6, 12, 0x30FF50, 0},
                              {"effects\\gluon%02d.bmp", 6, 10, 10, 0x30E0FF, 1},
                              {"effects\\laser%02d.bmp", 6, 5, 18, 0xFF40E0, 2},
                              {"effects\\cannon shot%02d.bmp", 2, 14, 14, 0xFF8020, 3}};
    for (const Shot& shot : SHOTS)
        for (int f = 0; f < shot.frames; ++f) {
            const std::string entry = numbered(shot.format, f);
            jobs.push_back({entry, [entry, shot, f](ArtSink& sink) {
                                Canvas c(shot.w, shot.h);
                                const float cx = shot.w * 0.5f, cy = shot.h * 0.5f;
                                // One full cosine per cycle, so the last frame leads back into the
                                // first. Six frames give 1.0, 0.9, 0.7, 0.6, 0.7, 0.9; the
                                // cannon's two give 1.0 and 0.6. Only the coloured part pulses, as
                                // the white core below is not scaled.
                                const float pulse = 0.8f + 0.2f * std::cos(f * 6.2831853f / shot.frames);
                                const Rgb col = hex(shot.colour) * pulse;
                                c.light([&](float x, float y) {
                                    float d;
                                    switch (shot.kind) {
                                    case 0:
                                        d = sdSegment(x, y, cx, 2.5f, cx, shot.h - 2.5f);
                                        break;
                                    case 2:
                                        // Stretching the distance by 1.4 narrows the glow from 1.6
                                        // to about 1.1 pixels, which makes the beam thinner than
                                        // the bolt.
                                        d = sdSegment(x, y, cx, 1.5f, cx, shot.h - 1.5f) * 1.4f;
                                        break;
                                    default:
                                        d = std::hypot(x - cx, y - cy) - (shot.kind == 1 ? 1.2f : 2.5f);
                                        break;
                                    }
                                    // Inside an orb the distance is negative, and squaring it
                                    // would dim the middle again: at the fireball's centre d =
                                    // -2.5 would leave only half the colour. Clamping gives a disc
                                    // of even brightness.
                                    d = std::max(d, 0.0f);
                                    const float halo = shot.kind == 3 ? 3.0f : 1.6f;
                                    return col * std::exp(-d * d / (halo * halo)) + Rgb{1, 1, 1} * clamp01(1.0f - d) * 0.7f;
                                });
                                sink.bmp(entry, c, Store::Additive);
                            }});
        }
}

// The decorative liquids beside the frame: a glass vial (24 x 40) with bubbling liquid; 20
// frames in a loop.
void liquids(ArtJobs& jobs) {
    struct Liquid {
        const char* format;
        uint32_t colour;
    };
    for (const Liquid& l : {Liquid{"effects\\liqr%04d.bmp", 0xF02818}, Liquid{"effects\\liqy%04d.bmp", 0xE8D020}})
        for (int f = 0; f < 20; ++f) {
            const std::string entry = numbered(l.format, f);
            // l is a reference to a loop temporary, but capturing it by value copies the struct
            // itself.
            jobs.push_back({entry, [entry, l, f](ArtSink& sink) {
                                constexpr int W = 24, H = 40;
                                Canvas c(W, H);
                                // Twenty frames span one full turn, so the ripple of the surface
                                // closes without a jump.
                                const float phase = f * 6.2831853f / 20.0f;
                                auto vial = [](float x, float y) {
                                    // The minimum of two distances joins the shapes: the bulb
                                    // spans y = 16.5 to 37.5 and the neck 1 to 17, so they overlap
                                    // by half a pixel.
                                    return std::min(sdCircle(x, y, 12, 27, 10.5f), sdRoundBox(x, y, 12, 9, 4.5f, 8, 1.5f));
                                };
                                c.shape(vial, [](float, float, float d) {
                                    return d > -1.2f ? Rgb{0.55f, 0.62f, 0.72f} : Rgb{0.05f, 0.06f, 0.09f};
                                });
                                const Rgb liquid = hex(l.colour);
                                c.shape(
                                    [&](float x, float y) {
                                        const float surface = 22 + 1.5f * std::sin(x * 0.5f + phase);
                                        // The maximum intersects: a pixel needs to be in the bulb
                                        // and below the surface, which ripples between y = 20.5
                                        // and 23.5. Radius 9 against the bulb's 10.5 leaves the
                                        // glass rim visible.
                                        return std::max(sdCircle(x, y, 12, 27, 9.0f), surface - y);
                                    },
                                    [&](float x, float y, float) {
                                        return sphereShade(x - 12, y - 27, 9.5f, liquid, 0.4f) * 1.3f;
                                    });
                                // Seeded from the format, not the entry, so all 20 frames draw the
                                // same five bubbles and each one can be followed upwards. A seed
                                // per frame would scatter them.
                                Rng rng(seedOf(l.format));
                                for (int b = 0; b < 5; ++b) {
                                    const float bx = rng.range(7, 17), start = rng.uniform();
                                    // Each bubble starts at its own point of the cycle and wraps
                                    // round. With start 0.8, frame 5 gives t = 0.05 and a height
                                    // of 32.8; every frame lifts it by 1.2 pixels until it
                                    // restarts at 34.
                                    const float t = std::fmod(start + f / 20.0f, 1.0f);
                                    const float by = 34 - t * 24;
                                    const float r = 0.8f + 0.8f * t;
                                    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, bx, by, r)) - 0.45f; },
                                            [&](float, float, float) { return mix(liquid, Rgb{1, 1, 1}, 0.6f); },
                                            1 - t * 0.7f);
                                }
                                // The reflection on the glass is painted last, so it lies over
                                // liquid and bubbles.
                                c.shape([](float x, float y) { return sdCapsule(x, y, 6.5f, 23, 8, 30, 0.9f); },
                                        [](float, float, float) { return Rgb{0.95f, 0.97f, 1.0f}; }, 0.6f);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

// The flying saucer: a chrome disc under a glass dome with a ring of lights running round
// (16 frames).
void saucer(ArtJobs& jobs) {
    for (int f = 0; f < 16; ++f) {
        const std::string entry = numbered("objects\\saucer%04d.bmp", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            constexpr int W = 48, H = 22;
                            Canvas c(W, H);
                            const Ramp chrome = chromeRamp();
                            // Dome.
                            c.shape([](float x, float y) { return std::max(sdCircle(x, y, 24, 11, 8.5f), y - 11); },
                                    [](float x, float y, float) {
                                        return sphereShade(x - 24, y - 11, 8.5f, hex(0x60D8A0), 1.0f) * 0.9f;
                                    });
                            // Hull: a flattened ellipse.
                            auto hull = [](float x, float y) {
                                const float dx = (x - 24) / 23.0f, dy = (y - 14) / 5.5f;
                                // Scaling by the half-height makes d true pixels straight above
                                // and below the centre only. Towards the tips one unit covers
                                // about 4 pixels, so the dark rim below is wider there. The hull
                                // has to follow the dome, whose flat cut at y = 11 it hides.
                                return (std::sqrt(dx * dx + dy * dy) - 1) * 5.5f;
                            };
                            c.shape(hull, [&](float, float y, float d) {
                                Rgb col = chrome.at(clamp01((y - 8.5f) / 11.0f));
                                return d > -0.8f ? col * 0.45f : col;
                            });
                            // Running lights.
                            for (int i = 0; i < 8; ++i) {
                                // Lamps sit 45 degrees apart, and each frame turns the ring by an
                                // eighth of that gap.
                                const float a = (i + f / 16.0f * 2) * 3.14159265f / 8.0f * 2;
                                const float lx = 24 + 18 * std::cos(a), depth = std::sin(a);
                                // A negative sine means the far side of the disc, hidden from
                                // view. The margin of 0.1 keeps lamps at the two ends despite
                                // rounding: frame 0 draws lamps 0 to 4 and skips 5 to 7.
                                if (depth < -0.1f)
                                    continue;
                                // Two opposite lamps are lit at a time, and the lit index steps
                                // back by one per frame: 0 and 4, then 3 and 7, then 2 and 6.
                                const bool lit = (i + f) % 4 == 0;
                                const Rgb col = lit ? hex(0xFFF060) : hex(0xFF5030) * 0.7f;
                                c.shape([&](float x, float y) { return sdCircle(x, y, lx, 15.5f, 1.3f); },
                                        [&](float, float, float) { return col; });
                            }
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

// Firework shapes: outlines in bright colours (only their pixels matter).
void bursts(ArtJobs& jobs) {
    // sides is read for polygons and stars alone, where it is the number of corners or points; the
    // two round shapes leave it at 0.
    struct Burst {
        const char* entry;
        int sides;
        float inner; // 1 = polygon, < 1 star, 0 = circle, -1 = ring
        uint32_t colour;
    };
    constexpr Burst BURSTS[] = {{"bursts\\circle.bmp", 0, 0, 0xFF4040},    {"bursts\\delta.bmp", 3, 1, 0x40FF60},
                                {"bursts\\pentagon.bmp", 5, 1, 0x4080FF},  {"bursts\\hexagon.bmp", 6, 1, 0xFFE040},
                                {"bursts\\octagon.bmp", 8, 1, 0xFF40FF},   {"bursts\\star1.bmp", 5, 0.45f, 0x40FFFF},
                                {"bursts\\star2.bmp", 8, 0.55f, 0xFF9030}, {"bursts\\ring.bmp", 0, -1, 0xC0A0FF}};
    for (const Burst& b : BURSTS) {
        const std::string entry = b.entry;
        jobs.push_back({entry, [entry, b](ArtSink& sink) {
                            constexpr int S = 64;
                            Canvas c(S, S);
                            auto outline = [&](float x, float y) {
                                float d;
                                if (b.inner == 0 || b.inner < 0)
                                    d = sdCircle(x, y, 32, 32, 28);
                                else if (b.inner >= 1)
                                    d = sdPolygon(x, y, 32, 32, 29, b.sides, 0);
                                else
                                    d = sdStar(x, y, 32, 32, 30, b.inner, b.sides, 0);
                                float ring = std::fabs(d) - 1.4f;
                                // The ring adds a second, inner circle of radius 18 to the outer
                                // one.
                                if (b.inner < 0)
                                    ring = std::min(ring, std::fabs(sdCircle(x, y, 32, 32, 18)) - 1.4f);
                                return ring;
                            };
                            c.shape(outline, [&](float, float y, float) {
                                // Up to 30% white at the top, 15% at y = 20 and none from y = 40
                                // down.
                                return mix(hex(b.colour), Rgb{1, 1, 1}, 0.3f * clamp01((40 - y) / 40));
                            });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

} // namespace

// Queues 114 jobs. The sparks share one routine and differ in frame count, size, colour and rays;
// the first format puts its number after a 5, giving aspark500.bmp to aspark506.bmp.
void addEffectArt(ArtJobs& jobs) {
    electric(jobs);
    sparkFamily(jobs, "effects\\aspark5%02d.bmp", 7, 16, 0xFFE080, 8);
    sparkFamily(jobs, "effects\\abrspark%02d.bmp", 5, 16, 0x80C0FF, 6);
    sparkFamily(jobs, "effects\\aspark%02d.bmp", 7, 12, 0xFFA040, 4);
    shine(jobs);
    shots(jobs);
    liquids(jobs);
    saucer(jobs);
    bursts(jobs);
}

} // namespace art
