// Bricks: every brick image, 25 x 14 (one cell of the level grid). All are sprites keyed by
// their black corner pixel except the metal bricks 21-29, which fill their rectangle.
#include "tools/artgen/ArtSet.h"

#include <cstdio>

namespace art {
namespace {

// Queues one job per brick image; nothing is painted until a job runs. A family function works out
// the entry name and copies its settings into the job. The job then paints layers on its own W x H
// canvas, a base first and details such as symbols, cracks or lamps over it, and hands it to the
// sink. Distances are negative inside a shape, so a max intersects two shapes and a max with a
// negated distance cuts one out. Random detail comes from fixed seeds, so the jobs share no
// changing state and can run in any order.
constexpr int W = 25, H = 14;
constexpr float CX = W * 0.5f, CY = H * 0.5f;

// The centre and the half-size are the same numbers, so the outline touches all four canvas edges.
// Just the corners, rounded by 3, stay unpainted, which leaves the corner pixel black for the key.
float brickDist(float x, float y) { return sdRoundBox(x, y, CX, CY, CX, CY, 3.0f); }
// The brick outline moved inwards by inset. An inset of 2.5 gives a 20 x 9 box with corner radius
// 1.75; from an inset of 4 on, the radius stays at its floor of 1.
float insetDist(float x, float y, float inset) {
    return sdRoundBox(x, y, CX, CY, CX - inset, CY - inset, std::max(1.0f, 3.0f - inset * 0.5f));
}

// Pads the frame number to two digits: stem "b_slot" and frame 3 give "bricks\b_slot03.bmp".
// snprintf cuts a name that would not fit the array instead of running past it.
std::string frameName(const char* stem, int frame) {
    char name[96];
    std::snprintf(name, sizeof name, "bricks\\%s%02d.bmp", stem, frame);
    return name;
}
std::string plainName(const char* stem) { return std::string("bricks\\") + stem + ".bmp"; }

// The usual base layer, to be painted before any symbol because it covers the whole brick. Bricks
// that need other BodyLook numbers call paintBody themselves.
void body(Canvas& c, Rgb base, float gloss = 0.45f) {
    paintBody(c, 0, 0, W, H, brickDist, BodyLook{base, 2.2f, gloss, 0.5f});
}

// A symbol of strokes centred on the brick.
void symbol(Canvas& c, std::string_view text, float size, Rgb col, float r = 0.9f) {
    // The width depends on the text, so it is measured first and half of it is taken off the
    // centre. Vertically a size of 7 starts at y = 3.5.
    const float w = textWidth(text, size);
    paintStrokes(c, layoutText(text, CX - w * 0.5f, CY - size * 0.5f, size), r, col, 0.8f, 0.6f);
}

// Draws a double-headed arrow or a pair of chevrons. Both are described once, for the horizontal
// case, and seg turns them when vertical is set.
void arrows(Canvas& c, bool vertical, bool chevrons, Rgb col) {
    std::vector<Segment> s;
    auto seg = [&](float ax, float ay, float bx, float by) {
        // Swaps the axes around the centre and shrinks the long one, since the brick is just 14
        // high. The arrow's left end (5.5, 7) becomes (12.5, 3.85): 7 units of length shrink to
        // 3.15.
        if (vertical)
            s.push_back({CX + (ay - CY) * 0.9f, CY + (ax - CX) * 0.45f, CX + (by - CY) * 0.9f, CY + (bx - CX) * 0.45f});
        else
            s.push_back({ax, ay, bx, by});
    };
    if (chevrons) {
        // Two chevrons, 3 to the left and 3 to the right of the centre. The right one runs from
        // (13.5, 3.5) to its tip at (17, 7) and back to (13.5, 10.5). Both point right, or down
        // when vertical.
        for (float o : {-3.0f, 3.0f}) {
            seg(CX + o - 2, CY - 3.5f, CX + o + 1.5f, CY);
            seg(CX + o + 1.5f, CY, CX + o - 2, CY + 3.5f);
        }
    } else {
        // The shaft runs from x = 5.5 to 19.5, and the four short strokes form a head at either
        // end.
        seg(CX - 7, CY, CX + 7, CY);
        seg(CX - 7, CY, CX - 4, CY - 3);
        seg(CX - 7, CY, CX - 4, CY + 3);
        seg(CX + 7, CY, CX + 4, CY - 3);
        seg(CX + 7, CY, CX + 4, CY + 3);
    }
    paintStrokes(c, s, 0.8f, col, 0.8f, 0.5f);
}

// Paints dark, jagged lines over what is already on the canvas, so it has to come after the base
// layers. The same seed and count give the same cracks.
void cracks(Canvas& c, uint64_t seed, int count, float strength) {
    // All positions come from this one generator in a fixed order. An added or moved draw changes
    // every crack after it, and with it the stored images.
    Rng rng(seed);
    std::vector<Segment> s;
    for (int i = 0; i < count; ++i) {
        float x = rng.range(5, W - 5), y = rng.range(3, H - 3);
        // A crack is a chain of four strokes, each starting where the last one ended. The chain
        // starts well inside the brick but may wander past its edge.
        for (int k = 0; k < 4; ++k) {
            const float nx = x + rng.range(-4.5f, 4.5f), ny = y + rng.range(-3.0f, 3.0f);
            s.push_back({x, y, nx, ny});
            x = nx;
            y = ny;
        }
    }
    // The box from 1 to W - 1 and 1 to H - 1 keeps wandering cracks off the outermost pixels, and
    // so off the corner pixel that serves as the key.
    c.shape(1, 1, W - 1, H - 1, [&](float x, float y) { return distanceToStrokes(s, x, y) - 0.35f; },
            [&](float, float, float) { return Rgb{0.02f, 0.02f, 0.03f}; }, strength);
}

struct Hue {
    const char* name;
    float hue;
};
// Hues are in degrees, with red at 0, green at 120 and blue near 220. The names become part of the
// entry names, so renaming one renames its image.
constexpr Hue HUES[] = {{"blue", 220}, {"green", 120}, {"red", 0}, {"orange", 28},
                        {"yellow", 52}, {"magenta", 300}, {"cyan", 185}};

void plainBricks(ArtJobs& jobs) {
    struct Shade {
        const char* suffix;
        float sat, val;
    };
    // The suffix "d" is the dark shade and "l" the light one, which loses saturation as well as
    // gaining brightness. Seven hues in three shades give 21 images.
    constexpr Shade SHADES[] = {{"d", 0.95f, 0.52f}, {"", 0.92f, 0.85f}, {"l", 0.5f, 1.0f}};
    for (const Shade& shade : SHADES)
        for (const Hue& hue : HUES) {
            // Blue gives "bricks\b_blued.bmp", "bricks\b_blue.bmp" and "bricks\b_bluel.bmp".
            const std::string entry = plainName((std::string("b_") + hue.name + shade.suffix).c_str());
            // Captures by value here and in the other families: the job runs after this function
            // has returned, when its loop variables and local strings are gone.
            jobs.push_back({entry, [entry, hue, shade](ArtSink& sink) {
                                Canvas c(W, H);
                                body(c, hsv(hue.hue, shade.sat, shade.val));
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

// Metal bricks fill the whole cell (drawn opaque): a bevelled plate with brushed grain and
// rivets.
void metalBricks(ArtJobs& jobs) {
    struct Metal {
        const char* stem;
        uint32_t light, mid, dark;
        int pattern; // 0 plain, 1 barrel ridges, 2 diamond plate, 3 rivets only
    };
    constexpr Metal METALS[] = {
        {"b_mgold", 0xFFF0A0, 0xD0A030, 0x5A3C08, 0},       {"b_mbarrelblue", 0xA8D0FF, 0x3868C0, 0x0C1C48, 1},
        {"b_mchrome", 0xFFFFFF, 0xA8B4C4, 0x2C3038, 0},     {"b_mchrome2", 0xF0F4FF, 0x98A4B8, 0x262A34, 2},
        {"b_mcopper", 0xFFC8A0, 0xC06A38, 0x4A1C0A, 3},     {"b_mlightgold", 0xFFFCD8, 0xE8D088, 0x786020, 3},
        {"b_mred", 0xFFA8A0, 0xC02828, 0x400808, 1},        {"b_msilver", 0xFFFFFF, 0xC8CCD4, 0x60646C, 3},
        {"b_mskyblue", 0xE0F8FF, 0x68C0E8, 0x104060, 2},
    };
    for (const Metal& m : METALS) {
        const std::string entry = plainName(m.stem);
        jobs.push_back({entry, [entry, m](ArtSink& sink) {
                            Canvas c(W, H);
                            const Ramp ramp = metalRamp(m.light, m.mid, m.dark);
                            // Seeded from the entry name, so the metals differ in grain while one
                            // metal comes out the same in every run.
                            const uint32_t seed = static_cast<uint32_t>(seedOf(entry));
                            // A corner radius of 0.01 is practically square, so the plate covers
                            // the corners that brickDist leaves free.
                            auto plate = [](float x, float y) { return sdRoundBox(x, y, CX, CY, CX, CY, 0.01f); };
                            c.shape(plate, [&](float x, float y, float d) {
                                // t is the place on the ramp, from 0 at the top to 1 at the
                                // bottom. The noise shifts it a little; being stretched along x
                                // (about 6.7 pixels per step against a third of a pixel in y), it
                                // looks like brushed streaks.
                                float t = y / H + (valueNoise(x * 0.15f, y * 3.0f, seed) - 0.5f) * 0.12f;
                                // The barrel ridges are a sine over y that repeats about every 3.9
                                // pixels. Together with the noise it can push t out of range,
                                // hence the clamp01 below.
                                if (m.pattern == 1)
                                    t += 0.18f * std::sin(y * 1.6f);
                                Rgb col = ramp.at(clamp01(t));
                                if (m.pattern == 2) {
                                    // Two sets of slanted lines, 1.2 wide and repeating every 6,
                                    // cross to form diamonds. fmod keeps the sign of its first
                                    // operand, so 40 is added: x - y * 1.5 goes down to -21, which
                                    // becomes 19.
                                    const float u = std::fmod(x + y * 1.5f + 40, 6.0f), v = std::fmod(x - y * 1.5f + 40, 6.0f);
                                    if ((u < 1.2f) || (v < 1.2f))
                                        col = col * 1.25f;
                                }
                                const float b = bevelLight(plate, x, y, d, 2.0f);
                                // Light on the bevel mixes towards white, shadow scales the colour
                                // down: b = 0.5 adds 30% white, b = -0.5 leaves 65% of the colour.
                                col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.6f) : col * (1 + b * 0.7f);
                                return col;
                            });
                            // Four rivets, 3 pixels in from the edges, at x = 3 and 22 and y = 3
                            // and 11. The ridged pattern goes without them.
                            if (m.pattern != 1)
                                for (float rx : {3.0f, W - 3.0f})
                                    for (float ry : {3.0f, H - 3.0f})
                                        c.shape([&](float x, float y) { return sdCircle(x, y, rx, ry, 1.1f); },
                                                [&](float x, float y, float) {
                                                    return sphereShade(x - rx, y - ry, 1.3f, hex(m.mid), 0.8f);
                                                });
                            // Stored opaque because the plate fills the corners, so no corner
                            // pixel is free to act as the key.
                            sink.bmp(entry, c, Store::Opaque);
                        }});
    }
}

// Liquid bricks: a glass capsule with liquid sloshing and bubbles; the 30 frames loop.
void liquidBricks(ArtJobs& jobs) {
    struct Liquid {
        const char* stem;
        uint32_t colour;
    };
    for (const Liquid& l : {Liquid{"b_lred", 0xE8201C}, Liquid{"b_lblue", 0x2070FF}}) {
        for (int f = 0; f < 30; ++f) {
            char name[64];
            // These names take four digits, as in "bricks\b_lred0007.bmp", so frameName with its
            // two digits does not serve here.
            std::snprintf(name, sizeof name, "bricks\\%s%04d.bmp", l.stem, f);
            const std::string entry = name;
            jobs.push_back({entry, [entry, l, f](ArtSink& sink) {
                                Canvas c(W, H);
                                // Frame 30 would be a full turn and equal frame 0, so the sequence
                                // closes without a jump.
                                const float phase = f * 6.2831853f / 30.0f;
                                const Rgb liquid = hex(l.colour);
                                // The dark glass shell.
                                c.shape(brickDist, [&](float, float y, float d) {
                                    Rgb col = mix(Rgb{0.1f, 0.12f, 0.16f}, Rgb{0.03f, 0.03f, 0.05f}, y / H);
                                    // The outer 1.2 pixels become a lighter rim around the dark
                                    // inside.
                                    return d > -1.2f ? Rgb{0.45f, 0.5f, 0.58f} : col;
                                });
                                // The liquid with a moving surface.
                                c.shape(
                                    [&](float x, float y) {
                                        // Two waves running in opposite directions make the
                                        // surface slosh, between y = 3.1 and 6.9. The phase is
                                        // multiplied by whole numbers, 1 and -2; a fraction would
                                        // break the loop between the last frame and the first.
                                        const float surface = 5.0f + 1.3f * std::sin(x * 0.45f + phase) +
                                                              0.6f * std::sin(x * 0.9f - 2 * phase);
                                        // Keeps what is both inside the glass and below the
                                        // surface, as y grows downwards.
                                        return std::max(insetDist(x, y, 1.5f), surface - y);
                                    },
                                    [&](float x, float y, float) {
                                        const float glowing = 0.75f + 0.25f * std::sin(phase + x * 0.2f);
                                        // The glow swings between 0.5 and 1 over the loop. The
                                        // second factor darkens the liquid with depth, from 1.25
                                        // at the top to 0.75 at the bottom.
                                        return liquid * (glowing * (1.25f - 0.5f * y / H));
                                    });
                                // Bubbles rising through the liquid, looping with the frames.
                                Rng rng(seedOf(l.stem));
                                // The generator is seeded from the stem and not the entry, so all
                                // 30 frames get the same four bubbles and just their height
                                // changes.
                                for (int b = 0; b < 4; ++b) {
                                    const float bx = rng.range(5, W - 5);
                                    const float start = rng.uniform();
                                    // Progress of the bubble, wrapped to start again at the
                                    // bottom: a start of 0.8 at frame 12 gives 1.2, which becomes
                                    // 0.2.
                                    const float t = std::fmod(start + f / 30.0f, 1.0f);
                                    // Rises from y = 11.5 to 4.5 as t goes from 0 to 1. The
                                    // opacity below falls to nothing over the same way, which
                                    // hides the jump back to the bottom.
                                    const float by = H - 2.5f - t * 7.0f;
                                    c.shape([&](float x, float y) { return sdCircle(x, y, bx, by, 0.9f); },
                                            [&](float, float, float) { return mix(liquid, Rgb{1, 1, 1}, 0.6f); },
                                            0.8f * (1 - t));
                                }
                                // Glass reflection.
                                c.shape([](float x, float y) { return sdCapsule(x, y, 5, 3, W - 6, 3, 0.8f); },
                                        [](float, float, float) { return Rgb{0.9f, 0.95f, 1.0f}; }, 0.5f);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    }
}

// Two-state and damage-state families.
void textureBricks(ArtJobs& jobs) {
    // Dirt: rough earth in three tints; frame 1 is cracked.
    struct Dirt {
        const char* stem;
        uint32_t light, dark;
    };
    for (const Dirt& d : {Dirt{"b_bdirt", 0xA8784A, 0x4A2C14}, Dirt{"b_bdirtb", 0x9A9A90, 0x3C3A36},
                          Dirt{"b_bdirtc", 0x8C9A50, 0x34401A}})
        for (int f = 0; f < 2; ++f) {
            const std::string entry = frameName(d.stem, f);
            jobs.push_back({entry, [entry, d, f](ArtSink& sink) {
                                Canvas c(W, H);
                                // Seeded from the stem, so both frames show the same earth and
                                // differ just in the cracks.
                                const uint32_t seed = static_cast<uint32_t>(seedOf(d.stem));
                                c.shape(brickDist, [&](float x, float y, float dd) {
                                    const float n = fbm(x * 0.3f, y * 0.3f, seed, 4);
                                    // Noise below 0.3 is fully dark and above 0.7 fully light,
                                    // which gives clearer patches than a straight mix.
                                    Rgb col = mix(hex(d.dark), hex(d.light), smoothstep(0.3f, 0.7f, n));
                                    const float b = bevelLight(brickDist, x, y, dd, 2.0f);
                                    col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.3f) : col * (1 + b * 0.6f);
                                    // Darkens the outermost pixel to set the brick off from its
                                    // neighbours.
                                    return dd > -1 ? col * 0.5f : col;
                                });
                                if (f == 1)
                                    cracks(c, seedOf(entry), 2, 1.0f);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    // Glass: pale blue with two reflections; frame 1 is cracked.
    for (int f = 0; f < 2; ++f) {
        const std::string entry = frameName("b_bglass", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(W, H);
                            c.shape(brickDist, [&](float x, float y, float d) {
                                Rgb col = mix(Rgb{0.35f, 0.6f, 0.75f}, Rgb{0.1f, 0.2f, 0.32f}, y / H);
                                // Slanted bands, 2 wide and repeating every 12, which puts two on
                                // the brick: at y = 0 they start at x = 8 and 20, at y = 10 at x =
                                // 4 and 16. The 40 keeps the value positive for fmod.
                                const float streak = std::fmod(x - y * 0.8f + 40, 12.0f);
                                if (streak < 2.0f)
                                    col = mix(col, Rgb{1, 1, 1}, 0.55f);
                                // The rim is chosen last and so covers the reflections where they
                                // meet the edge.
                                return d > -1.0f ? Rgb{0.7f, 0.9f, 1.0f} : col;
                            });
                            if (f == 1)
                                cracks(c, seedOf(entry), 3, 0.9f);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // Light: a lamp panel, one frame per hit taken, dimmer each time.
    for (int f = 0; f < 4; ++f) {
        const std::string entry = frameName("b_blight", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(W, H);
                            // The four frames get 1, 0.76, 0.52 and 0.28 of the light; the frame
                            // around the lamp keeps its brightness.
                            const float level = 1.0f - f * 0.24f;
                            body(c, Rgb{0.55f, 0.55f, 0.5f}, 0.3f);
                            c.shape([](float x, float y) { return insetDist(x, y, 3.0f); },
                                    [&](float x, float y, float) {
                                        // Distance from the centre, measured against the whole
                                        // brick. The lamp's corner lies at 0.76 and 0.57 of the
                                        // half-sizes, giving about 0.95, so the mix stays within
                                        // range without a clamp.
                                        const float r = std::hypot((x - CX) / CX, (y - CY) / CY);
                                        return mix(Rgb{1, 1, 0.85f}, Rgb{1, 0.8f, 0.3f}, r) * level;
                                    });
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // Glow bricks: a glowing core in a dark frame; each frame one hit further down, the core
    // fading and cracking.
    struct Glow {
        const char* stem;
        int frames;
        float hue;
    };
    // The frame count belongs to the kind: it sets how many images are written and how fast the
    // damage grows from one to the next.
    constexpr Glow GLOWS[] = {{"b_bglow", 6, 185}, {"b_bglowb", 4, 300}, {"b_bglowc", 3, 55}, {"b_bglowd", 5, 115},
                              {"b_bglowe", 4, 25},  {"b_bglowf", 4, 265}, {"b_bglowg", 4, 210}};
    for (const Glow& g : GLOWS)
        for (int f = 0; f < g.frames; ++f) {
            const std::string entry = frameName(g.stem, f);
            jobs.push_back({entry, [entry, g, f](ArtSink& sink) {
                                Canvas c(W, H);
                                // Runs from 0 at the first frame to 1 at the last, whatever the
                                // count: frame 3 of 6 gives 0.6. The test avoids dividing by zero
                                // for a kind with a single frame.
                                const float damage = g.frames > 1 ? static_cast<float>(f) / (g.frames - 1) : 0;
                                // At full damage the core is down to 0.45 in both saturation and
                                // brightness.
                                const Rgb core = hsv(g.hue, 0.75f - 0.3f * damage, 1.0f - 0.55f * damage);
                                c.shape(brickDist, [&](float x, float y, float d) {
                                    const float b = bevelLight(brickDist, x, y, d, 2.0f);
                                    Rgb col = Rgb{0.16f, 0.17f, 0.2f} * (1 + b * 0.8f);
                                    return d > -1 ? col * 0.5f : col;
                                });
                                c.shape([](float x, float y) { return insetDist(x, y, 2.5f); },
                                        [&](float x, float y, float) {
                                            // Measured against the core's own half-sizes, so r
                                            // passes 1 towards its corners, which is why it is
                                            // clamped below.
                                            const float r = std::hypot((x - CX) / (CX - 2.5f), (y - CY) / (CY - 2.5f));
                                            return mix(mix(core, Rgb{1, 1, 1}, 0.6f * (1 - damage)), core * 0.55f,
                                                       clamp01(r));
                                        });
                                // Frame 0 is whole, and frame f has f cracks. The seed comes from
                                // the entry, so a frame gets a fresh set of cracks and not those
                                // of the frame before plus one.
                                if (f > 0)
                                    cracks(c, seedOf(entry), f, 0.85f);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

// Single bricks with a symbol.
void symbolBricks(ArtJobs& jobs) {
    // The drawing is stored as a function, because these bricks have little in common beyond their
    // size and keyed storage.
    struct Symbol {
        const char* stem;
        std::function<void(Canvas&)> draw;
    };
    const Rgb white{1, 1, 1};
    // The lambdas capture by value, so they carry their own copy of white and stay usable after
    // this function returns.
    const std::vector<Symbol> symbols = {
        {"b_move1", [=](Canvas& c) { body(c, hsv(275, 0.7f, 0.7f)); arrows(c, false, false, white); }},
        {"b_move2", [=](Canvas& c) { body(c, hsv(275, 0.7f, 0.7f)); arrows(c, true, false, white); }},
        {"b_move3", [=](Canvas& c) { body(c, hsv(160, 0.8f, 0.6f)); arrows(c, false, true, white); }},
        {"b_move4", [=](Canvas& c) { body(c, hsv(160, 0.8f, 0.6f)); arrows(c, true, true, white); }},
        {"b_mad",
         [=](Canvas& c) {
             body(c, hsv(330, 0.85f, 0.8f));
             // A zigzag of four joined strokes across the brick.
             paintStrokes(c, {{4, 9, 8, 4}, {8, 4, 12, 10}, {12, 10, 16, 4}, {16, 4, 21, 9}}, 0.9f, hex(0xFFF060),
                          0.8f, 0.5f);
         }},
        {"b_repell",
         [=](Canvas& c) {
             body(c, hsv(215, 0.85f, 0.75f));
             symbol(c, "< >", 7, hex(0xC0E8FF));
         }},
        {"b_attract",
         [=](Canvas& c) {
             body(c, hsv(0, 0.85f, 0.75f));
             symbol(c, "> <", 7, hex(0xFFD0C0));
         }},
        {"b_ghost", [=](Canvas& c) { body(c, Rgb{0.75f, 0.8f, 0.9f}, 0.6f); symbol(c, "..", 6, hex(0x303848), 1.2f); }},
        {"b_ghost_slow",
         [=](Canvas& c) { body(c, Rgb{0.55f, 0.7f, 0.95f}, 0.6f); symbol(c, "<", 7, hex(0x203060)); }},
        {"b_ghost_fast",
         [=](Canvas& c) { body(c, Rgb{0.95f, 0.65f, 0.85f}, 0.6f); symbol(c, ">>", 7, hex(0x502040)); }},
        {"b_bounce_slow", [=](Canvas& c) { body(c, hsv(140, 0.7f, 0.65f), 0.2f); symbol(c, "-", 7, white); }},
        {"b_bounce_fast", [=](Canvas& c) { body(c, hsv(20, 0.85f, 0.9f), 0.2f); symbol(c, "+", 7, white); }},
        {"b_bounce_slow_metal",
         [=](Canvas& c) {
             paintBody(c, 0, 0, W, H, brickDist, BodyLook{hex(0x90A8B8), 2.5f, 0.7f, 0.5f});
             symbol(c, "-", 7, hex(0x20FF80));
         }},
        {"b_bounce_fast_metal",
         [=](Canvas& c) {
             paintBody(c, 0, 0, W, H, brickDist, BodyLook{hex(0x90A8B8), 2.5f, 0.7f, 0.5f});
             symbol(c, "+", 7, hex(0xFF8020));
         }},
    };
    for (const Symbol& s : symbols) {
        const std::string entry = plainName(s.stem);
        // Copying s copies its std::function too, so the job keeps its drawing when the local list
        // is destroyed.
        jobs.push_back({entry, [entry, s](ArtSink& sink) {
                            Canvas c(W, H);
                            s.draw(c);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
}

// Explosive bricks: hazard stripes around a warning core; the two-hit kinds have a damaged
// second frame.
void explosiveBricks(ArtJobs& jobs) {
    // Captures nothing from outside, so the jobs below can hold copies of it. The damaged look is
    // the whole one with cracks painted over the finished symbol.
    auto draw = [](Canvas& c, bool big, bool damaged) {
        const Rgb stripeA = big ? hex(0xFF6A10) : hex(0xFFD020);
        c.shape(brickDist, [&](float x, float y, float d) {
            // Diagonal stripes, 3 coloured and 3 dark in every 6 steps of x + y.
            Rgb col = std::fmod(x + y + 40, 6.0f) < 3.0f ? stripeA : hex(0x201810);
            const float b = bevelLight(brickDist, x, y, d, 2.0f);
            col = b > 0 ? mix(col, Rgb{1, 1, 1}, b * 0.4f) : col * (1 + b * 0.6f);
            return d > -1 ? col * 0.45f : col;
        });
        c.shape([](float x, float y) { return insetDist(x, y, 3.0f); },
                [&](float x, float y, float) {
                    return sphereShade(x - CX, y - CY, 9, big ? hex(0xD02010) : hex(0xB02818), 0.5f);
                });
        symbol(c, big ? "!!" : "!", 6, hex(0xFFF0B0), 0.8f);
        // Fixed seeds, one per kind, so the two kinds crack differently.
        if (damaged)
            cracks(c, big ? 77 : 78, 3, 1.0f);
    };
    for (bool big : {false, true}) {
        const char* stem = big ? "b_explodeBig" : "b_explode";
        // A kind gets three images: one without a number and frames 00 and 01. Frame 00 is drawn
        // with the same settings as the unnumbered one, and just frame 01 is damaged.
        const std::string single = plainName(stem);
        jobs.push_back({single, [single, big, draw](ArtSink& sink) {
                            Canvas c(W, H);
                            draw(c, big, false);
                            sink.bmp(single, c, Store::Keyed);
                        }});
        for (int f = 0; f < 2; ++f) {
            const std::string entry = frameName(stem, f);
            jobs.push_back({entry, [entry, big, f, draw](ArtSink& sink) {
                                Canvas c(W, H);
                                draw(c, big, f == 1);
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    }
}

// Mechanism bricks: slot reels, windows, sequence, keys, doors, switches.
void mechanismBricks(ArtJobs& jobs) {
    // Slot reel: six symbols on a white reel in a chrome frame.
    for (int f = 0; f < 6; ++f) {
        const std::string entry = frameName("b_slot", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(W, H);
                            paintBody(c, 0, 0, W, H, brickDist, BodyLook{hex(0xA0A8B8), 2.0f, 0.6f, 0.5f});
                            // The reel is brightest across the middle and greyer above and below,
                            // which makes it look curved: at its top edge, y = 2.5, about 0.36 of
                            // the white is left.
                            c.shape([](float x, float y) { return insetDist(x, y, 2.5f); },
                                    [](float, float y, float) {
                                        return mix(Rgb{0.75f, 0.75f, 0.8f}, Rgb{1, 1, 1}, 1 - std::fabs(y - CY) / CY);
                                    });
                            // Indexed by frame, so it must have as many colours as the loop has
                            // frames, and a further symbol needs its case in the switch as well.
                            const Rgb colours[6] = {hex(0xE01010), hex(0xF0B000), hex(0x1060F0),
                                                    hex(0x10A030), hex(0xB020D0), hex(0x202020)};
                            const Rgb col = colours[f];
                            switch (f) {
                            case 0: // cherry pair
                                for (float ox : {-2.5f, 2.5f})
                                    c.shape([&](float x, float y) { return sdCircle(x, y, CX + ox, CY + 1, 2.2f); },
                                            [&](float x, float y, float) {
                                                return sphereShade(x - CX - ox, y - CY - 1, 2.2f, col);
                                            });
                                break;
                            case 1:
                                c.shape([](float x, float y) { return sdStar(x, y, CX, CY + 0.5f, 5, 0.45f, 5, 0); },
                                        [&](float, float, float) { return col; });
                                break;
                            case 2:
                                c.shape([](float x, float y) { return sdPolygon(x, y, CX, CY, 4.5f, 4, 0); },
                                        [&](float, float, float) { return col; });
                                break;
                            case 3:
                                symbol(c, "7", 7, col, 1.0f);
                                break;
                            case 4:
                                c.shape([](float x, float y) { return sdCircle(x, y, CX, CY, 3.8f); },
                                        [&](float x, float y, float) { return sphereShade(x - CX, y - CY, 3.8f, col); });
                                break;
                            // Frame 5 lands here: a plain dark bar.
                            default:
                                c.shape([](float x, float y) { return sdRoundBox(x, y, CX, CY, 6, 2.2f, 0.8f); },
                                        [&](float, float, float) { return col; });
                                break;
                            }
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // Window: frame 0 closed shutters, opening until frame 5 shows the mascot.
    for (int f = 0; f < 6; ++f) {
        const std::string entry = frameName("b_window", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(W, H);
                            paintBody(c, 0, 0, W, H, brickDist, BodyLook{hex(0x707A8C), 2.0f, 0.4f, 0.5f});
                            c.shape([](float x, float y) { return insetDist(x, y, 2.5f); },
                                    [](float, float, float) { return Rgb{0.02f, 0.03f, 0.08f}; });
                            // Painted in all six frames and before the shutters, which then cover
                            // as much of it as the frame requires.
                            paintMascot(c, CX, CY + 0.5f, 4.2f, 0);
                            const float open = f / 5.0f;
                            // Width of one shutter: 10 at frame 0, where the two meet in the
                            // middle, 4 at frame 3 and 0 at frame 5.
                            const float half = (CX - 2.5f) * (1 - open);
                            for (int side = 0; side < 2; ++side) {
                                // The shutters stay against the outer sides and shrink towards
                                // them. At frame 3 the left one covers x = 2.5 to 6.5 and the
                                // right one 18.5 to 22.5.
                                const float x0 = side == 0 ? 2.5f : W - 2.5f - half;
                                // Leaves out a shutter with practically no width, as in frame 5.
                                if (half < 0.3f)
                                    continue;
                                c.shape([&](float x, float y) {
                                    return sdRoundBox(x, y, x0 + half * 0.5f, CY, half * 0.5f, CY - 2.5f, 0.3f);
                                },
                                        [](float, float y, float) {
                                            // Slats: one light and one dark pixel row in turn.
                                            return std::fmod(y, 2.0f) < 1.0f ? hex(0xB8C0D0) : hex(0x8890A0);
                                        });
                            }
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // Sequence: a panel with room for the number the game draws at its bottom.
    for (int f = 0; f < 3; ++f) {
        const std::string entry = frameName("b_seq", f);
        jobs.push_back({entry, [entry, f](ArtSink& sink) {
                            Canvas c(W, H);
                            // One hue per frame, so it has to grow with the loop's count.
                            const float hues[3] = {200, 45, 120};
                            body(c, hsv(hues[f], 0.6f, 0.85f), 0.35f);
                            // The pale panel is laid on at half strength, so the body's colour
                            // still shows through.
                            c.shape([](float x, float y) { return insetDist(x, y, 3.0f); },
                                    [&](float, float, float) { return hsv(hues[f], 0.3f, 1.0f); }, 0.5f);
                            sink.bmp(entry, c, Store::Keyed);
                        }});
    }
    // Keys: a key on a coloured plate; frame 1 is the flipped state (the key turned, lit).
    struct Key {
        const char* stem;
        float hue;
    };
    for (const Key& k : {Key{"b_keya", 50}, Key{"b_keyb", 190}, Key{"b_keyc", 320}})
        for (int f = 0; f < 2; ++f) {
            const std::string entry = frameName(k.stem, f);
            jobs.push_back({entry, [entry, k, f](ArtSink& sink) {
                                Canvas c(W, H);
                                body(c, hsv(k.hue, 0.5f, f == 0 ? 0.45f : 0.85f), 0.35f);
                                const Rgb gold = f == 0 ? hex(0xC8A040) : hex(0xFFF4B0);
                                std::vector<Segment> s;
                                // The first stroke is the shaft and the other two are the teeth.
                                // In frame 0 the shaft lies level; in frame 1 it starts from the
                                // same point (10, 7) but slants upwards.
                                if (f == 0)
                                    s = {{10, 7, 19, 7}, {17, 7, 17, 9.5f}, {19, 7, 19, 9.5f}};
                                else
                                    s = {{10, 7, 16, 2.5f}, {14.5f, 3.6f, 16.2f, 5.6f}, {16, 2.5f, 17.6f, 4.4f}};
                                paintStrokes(c, s, 0.9f, gold, 0.7f, 0.6f);
                                // The key's ring, the same in both frames. Around (7.5, 7) it
                                // reaches from radius 1.7 to 3.5, so it covers the start of the
                                // shaft at x = 10.
                                c.shape([](float x, float y) { return std::fabs(sdCircle(x, y, 7.5f, 7, 2.6f)) - 0.9f; },
                                        [&](float, float, float) { return gold; });
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    // Doors: solid plate with bolts when locked, a hollow lit frame when open. Doors A show
    // the locked look at frame 0, doors B at frame 1.
    struct Door {
        const char* stem;
        float hue;
        // Which of the two frames shows the bolts; the other one gets the open look.
        int lockedFrame;
    };
    constexpr Door DOORS[] = {{"b_door_green", 120, 0}, {"b_door_red", 0, 0},       {"b_door_blue", 220, 0},
                              {"b_door_yellow", 52, 1}, {"b_door_magenta", 300, 1}, {"b_door_cyan", 185, 1}};
    for (const Door& d : DOORS)
        for (int f = 0; f < 2; ++f) {
            const std::string entry = frameName(d.stem, f);
            jobs.push_back({entry, [entry, d, f](ArtSink& sink) {
                                Canvas c(W, H);
                                const Rgb col = hsv(d.hue, 0.85f, 0.85f);
                                // "b_door_red" has locked frame 0, so its frame 1 is open;
                                // "b_door_cyan" has locked frame 1, so its frame 0 is open.
                                if (f == d.lockedFrame) {
                                    body(c, col * 0.8f, 0.3f);
                                    // Two bolts across the plate. The pixel's own coordinate is
                                    // called yy because y is the bolt's height here.
                                    for (float y : {4.5f, 9.5f})
                                        c.shape([&](float x, float yy) { return sdCapsule(x, yy, 4, y, W - 4, y, 1.0f); },
                                                [](float, float, float) { return hex(0xC0C8D0); });
                                    c.shape([](float x, float y) { return sdRoundBox(x, y, CX, CY, 2.5f, 3.0f, 0.8f); },
                                            [](float, float, float) { return hex(0x303038); });
                                } else {
                                    // Cutting the inset box out of the brick leaves a frame 2.5
                                    // pixels wide.
                                    c.shape([](float x, float y) { return std::max(brickDist(x, y), -insetDist(x, y, 2.5f)); },
                                            [&](float, float, float) { return col; });
                                    // Fills the opening with a dark tint of the door's colour, so
                                    // the hollow still belongs to its door.
                                    c.shape([](float x, float y) { return insetDist(x, y, 2.5f); },
                                            [&](float, float, float) { return col * 0.22f; });
                                }
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
    // Switches: a lever and a lamp; the lever flips and the lamp lights between the frames.
    struct Switch {
        const char* stem;
        float hue;
    };
    for (const Switch& s : {Switch{"b_switcha", 120}, Switch{"b_switchb", 30}, Switch{"b_switchc", 200},
                            Switch{"b_switchd", 290}})
        for (int f = 0; f < 2; ++f) {
            const std::string entry = frameName(s.stem, f);
            jobs.push_back({entry, [entry, s, f](ArtSink& sink) {
                                Canvas c(W, H);
                                body(c, hex(0x5A6070), 0.3f);
                                // The lever's foot is at x = 10, so the tips at 7 and 13 lean
                                // equally far to either side.
                                const float tip = f == 0 ? 7.0f : 13.0f;
                                paintStrokes(c, {{10, 10, tip, 3.5f}}, 1.0f, hex(0xD0D8E0), 0.7f, 0.6f);
                                // Painted after the lever, so that the socket covers its foot.
                                c.shape([](float x, float y) { return sdRoundBox(x, y, 10, 10.5f, 3.5f, 1.5f, 0.8f); },
                                        [](float, float, float) { return hex(0x282C34); });
                                // The unlit lamp keeps its hue at 0.35 brightness, so the switches
                                // can be told apart in both frames.
                                const Rgb lamp = hsv(s.hue, 0.8f, f == 1 ? 1.0f : 0.35f);
                                c.shape([](float x, float y) { return sdCircle(x, y, 19, 7, 2.6f); },
                                        [&](float x, float y, float) { return sphereShade(x - 19, y - 7, 2.6f, lamp); });
                                sink.bmp(entry, c, Store::Keyed);
                            }});
        }
}

} // namespace

// Appends the brick jobs family by family. The order here is just their order in the list, as no
// job uses another's result.
void addBrickArt(ArtJobs& jobs) {
    plainBricks(jobs);
    metalBricks(jobs);
    liquidBricks(jobs);
    textureBricks(jobs);
    symbolBricks(jobs);
    explosiveBricks(jobs);
    mechanismBricks(jobs);
}

} // namespace art
